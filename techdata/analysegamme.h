#pragma once
// Routing analysis: the hours recorded on an article's closed orders of a period, per
// section and per order, set against the routing's time per piece. Reads TOFA, THEU and
// TSEC of the planning data base; writes nothing.

#include "platform/database.h"
#include "techdata/gamme.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace techdata {

// Days of the period, both included.
struct PeriodeAnalyse {
    QDate debut;
    QDate fin;
};

// The period fields as the window shows them after the reading, and the period.
// ok is false when a field's text is not a date: the period then keeps, for that
// field, the default bound (01/01/1900 or today).
struct LecturePeriode {
    QString texteDebut;
    QString texteFin;
    PeriodeAnalyse periode;
    bool ok = true;
};

// Both fields empty: every date up to today counts and the fields stay empty. Otherwise
// an empty end field receives today and an empty start field debutParDefaut, and the
// two texts are read as dates (dd/mm/yyyy and the other forms the grids accept).
LecturePeriode Lit_Periode(const QString &debut, const QString &fin, const QDate &aujourdhui,
                           const QDate &debutParDefaut);

// The text a period field receives for a date.
QString Texte_Date(const QDate &date);

// One closed order's hours on one section.
struct HeuresOrdre {
    QString numOF;
    QDate date;
    double qte = 0;     // the order quantity; an empty quantity counts 0
    double heures = 0;  // sum of its non-zero THEU_NbrHRea on the section
};

// One section's recorded hours: the orders that recorded non-zero hours on it, in the
// order of their numbers; each order's quantity counts once.
struct HeuresSection {
    QString codSec;
    QList<HeuresOrdre> ordres;
    double heures() const;
    double qte() const;
};

// The article's closed orders (TOFA_Cloture set) dated within the period, and their
// recorded hours per section, sections in code order. The orders are read through the
// article index, the hours in one forward pass over THEU matched against those orders.
// Throws db::Error.
QList<HeuresSection> Heures_Relevees(const db::Database &plan, const QString &article,
                                     const PeriodeAnalyse &periode);

// Hours per piece; nothing for a zero quantity, where the cell stays empty.
std::optional<double> Temps_Par_Piece(double heures, double qte);

// A row of the recorded-hours grid.
struct LigneReleve {
    bool dansGamme = false;  // the section is an operation of the routing
    QString codSec;          // empty: a routing operation without recorded hours
    QString libelle;         // TSEC label, or "Section inconnue !!"
    std::optional<double> tempsMoyen; // recorded hours per piece, to 4 decimals
    std::optional<double> ecart;      // gap in percent against the routing's time per piece
};

// The recorded-hours grid: one row per routing operation, in the routing's order, so the
// two grids read across; a section recorded on two operations fills the first only.
// Then one row per recorded section that the routing lacks. The gap compares the times
// as the grids show them (4 decimals) and is left out when the routing's time is 0 or
// no time per piece could be computed. Throws db::Error.
QList<LigneReleve> Compare_Gamme(const db::Database &plan, const Gamme &gamme,
                                 const QList<HeuresSection> &heures);

// What the window shows for an article: its routing of index "00" and, beside it, the
// recorded-hours rows. An article without that routing shows neither, even when hours
// were recorded on its orders. Throws db::Error.
struct AnalyseGamme {
    Gamme gamme;
    LectureGamme lecture; // the stored rows of the routing, for its save
    QList<HeuresSection> heures;
    QList<LigneReleve> lignes;
};
inline const QString Indice_Analyse = QStringLiteral("00");
AnalyseGamme Analyse_Gamme(const db::Database &plan, const QString &article, const PeriodeAnalyse &periode);

// The totals under the detail of one section.
struct TotauxDetail {
    double qte = 0;
    double heures = 0; // rounded to 2 decimals, as shown
};
TotauxDetail Totaux_Detail(const HeuresSection &section);

} // namespace techdata
