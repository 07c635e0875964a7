#pragma once
// Routings (TGAM of the planning data base): one row per operation of an article's
// routing under a routing index. Reading, checking and writing a whole routing, and
// blanking it. A routing is always written as one transaction: it is stored complete
// or not at all.

#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace techdata {

// Operation numbers are 16-bit; the routing's own numbers start at 1.
inline constexpr int NumOpe_Min = 1;
inline constexpr int NumOpe_Max = 32767;

struct OperationGamme {
    int numOpe = 0;
    QString codSec;
    QString libOpe;
    double tmpPrep = 0;
    double tmpPie = 0;
    QString note;
    std::optional<double> dureeCycle; // none or 0: no cycle
    QString joursCycle;
    QString codFourn; // empty: done in house
    bool operator==(const OperationGamme &) const = default;
};
using Gamme = QList<OperationGamme>;

// The data bases a routing is checked against: the planning base (TGAM, TSEC), the stock
// base (TARTI) and the purchasing base (TFOU; not open when purchasing is not configured).
struct BasesGamme {
    db::Database plan;
    db::Database stock;
    db::Database achat;
};
// The family's data bases opened at start; the purchasing base only when purchasing is
// configured.
BasesGamme Bases_Courantes(const shell::VueEtat &etat);

// A routing as a window read it, for its save: the save writes only over the rows read.
// When another station has changed them since, nothing is written, the user is told
// and asked whether to reload the stored routing.
struct LectureGamme {
    db::RowVersion version; // the stored rows when read, or when this station last wrote them
    bool recharger = false; // a save found them changed and the user chose to reload them
};

// The routing in ascending operation number, and the version of its rows read with them
// when lecture is given. Throws db::Error.
Gamme Charge_Gamme(const db::Database &plan, const QString &article, const QString &indice,
                   LectureGamme *lecture = nullptr);

// The operations of the routing that name a supplier, in ascending operation number: all
// those Charge_Gamme gives with a supplier not blank (a supplier of spaces may come too).
// Throws db::Error.
Gamme Operations_Sous_Traitees(const db::Database &plan, const QString &article, const QString &indice);

// The operations of every routing index of the article, in operation-number order (what
// an order sheet prints). Throws db::Error.
Gamme Operations_Article(const db::Database &plan, const QString &article);
// The same in key order: routing index, then operation number (what the progress of an
// article's orders walks). Throws db::Error.
Gamme Operations_Par_Indice(const db::Database &plan, const QString &article);

// The number typed in an operation-number cell read as the routing reads it: "." as
// decimal separator, 0 when empty or not a number, rounded to a whole number.
double Valeur_Cellule(const QString &texte);

// Whether the whole number fits an operation number; otherwise the message shown.
bool NumOpe_Valide(double numero);
QString Message_NumOpe_Hors_Limites();

// The greatest times that the grid's cells take: hours, and days of cycle.
inline constexpr double Temps_Max = 99999999;
inline constexpr double Cycle_Max = 99999999.99;

// Checks made before a routing is written; shows the first refusal and returns false.
//  - article filled, index not blank;
//  - with one operation or more, the article exists; with two or more, it is not a flat
//    rate ("FOR");
//  - every number within 1..32767 and used once;
//  - every section given known in TSEC (an operation may have none: it costs nothing),
//    times neither negative nor beyond the cells' range, subcontractors known in TFOU
//    (when purchasing is configured).
bool Controle_Gamme(const BasesGamme &bases, const QString &article, const QString &indice, const Gamme &gamme);

// Checks, then replaces the stored routing of the article and index by these operations
// in one transaction, in ascending number. With lecture, the stored rows must still be
// those it read: else nothing is written, the user is told that another station changed
// the routing and asked whether to reload it (lecture->recharger); once written, lecture
// holds the version of the rows written. A data base failure is shown and leaves the
// stored routing as it was. Returns whether the routing was written.
bool Enregistre_Gamme(const BasesGamme &bases, const QString &article, const QString &indice,
                      const Gamme &gamme, LectureGamme *lecture = nullptr);

// Removes the routing of the article and index; the article's other indexes stay.
// Returns the rows removed. Throws db::Error; RecordChanged, and nothing removed, when
// lecture is given and another station changed the rows since they were read.
int Efface_Gamme(const db::Database &plan, const QString &article, const QString &indice,
                 const LectureGamme *lecture = nullptr);

// The articles that have a routing under any index, their codes in capitals. Throws
// db::Error.
QSet<QString> Articles_Avec_Gamme(const db::Database &plan);

// The first routing (article, index) with an operation done in that section, the codes
// compared regardless of case; nothing when no routing names it. Throws db::Error.
struct Gamme_Cle {
    QString article;
    QString indice;
};
std::optional<Gamme_Cle> Gamme_De_Section(const db::Database &plan, const QString &section);

// Whether the article has a routing under any index. Throws db::Error.
bool A_Une_Gamme(const db::Database &plan, const QString &article);
// Whether it has one under that index: Charge_Gamme would give an operation. Throws db::Error.
bool A_La_Gamme(const db::Database &plan, const QString &article, const QString &indice);

// Every operation of every routing, by article, routing index and operation number: the
// routings of a scheduling run, read at once. Throws db::Error.
struct Operation_Routage {
    QString codArt;
    QString varGam;
    OperationGamme operation;
};
QList<Operation_Routage> Toutes_Operations(const db::Database &plan);

} // namespace techdata
