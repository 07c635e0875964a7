#pragma once
// The scheduled load (TPLA_DETAIL of the planning data base): the hours of each operation
// of a plan line placed on the days of its section, one row per placement, joined to
// the line by its counter. This file is the table's home.

#include "platform/database.h"
#include "scheduling/plan_lignes.h"

#include <QHash>

namespace scheduling {

// Empties the scheduled load of every line; the needs requested (besoins_demandes.h) stay
// marked. Throws db::Error.
void Vide_Charge(const db::Database &plan);

// Where a scheduling walk hands the rows of load as it places them: each line, then the
// placements of its operations, in the order placed.
class Sortie_Charge {
public:
    virtual ~Sortie_Charge() = default;
    // The rows that follow are this line's: its counter, article, job and both variants.
    virtual void ligne(const Ligne_Plan &ligne) = 0;
    // One placement on a day of the section: the hours, cut to four decimals, and the
    // part of the day it covers.
    virtual void ajoute(const QString &codSec, const QDate &jour, double duree, double fracDeb, double fracFin) = 0;
};

// Adds each row handed to the scheduled load at once, through one insert prepared for the
// run, in the caller's transaction: a large plan's rows are never held. Throws db::Error.
class Ecrivain_Charge : public Sortie_Charge {
public:
    explicit Ecrivain_Charge(const db::Database &plan);
    void ligne(const Ligne_Plan &ligne) override;
    void ajoute(const QString &codSec, const QDate &jour, double duree, double fracDeb, double fracFin) override;

private:
    db::PreparedStatement m_insertion;
};

// --- Load analysis

// The scheduled hours of one section (letter case aside) from debut to fin included,
// summed per day: only days with load, in day order. Throws db::Error.
struct Charge_Jour {
    QDate date;
    double heures = 0;
};
QList<Charge_Jour> Charge_Section_Periode(const db::Database &plan, const QString &codSec, const QDate &debut,
                                          const QDate &fin);
// --- Load chart, line detail and overloads: what they read of the scheduled load.

// One placement as the load chart draws it.
struct Placement_Graphe {
    QString codSec;
    QDate date;
    double fracDeb = 0;
    double fracFin = 0;
};
// Every placement, read at once in the order of line counter, day and start, in one
// list; each line's placements follow each other from their first index.
struct Placements_Graphe {
    QList<Placement_Graphe> liste;
    QHash<qint64, std::pair<qsizetype, qsizetype>> lignes; // line counter: first index, count
};
// Throws db::Error.
Placements_Graphe Placements_Par_Ligne(const db::Database &plan);

// The placements of one line on one day that touch the share of the day from fracDeb to
// fracFin, limits included, in stored order. Throws db::Error.
struct Placement_Cellule {
    QString codSec;
    double duree = 0;
};
QList<Placement_Cellule> Placements_Cellule(const db::Database &plan, qint64 numLig, const QDate &jour, double fracDeb,
                                            double fracFin);

// The source of the line detail grid: the line's placements by day, with the label of
// their section (Date, Section, label, hours).
struct Requete_Detail {
    QString sql;
    db::Values valeurs;
};
Requete_Detail Requete_Detail_Ligne(qint64 numLig);

// The scheduled hours of each section and day from a day on, summed, by section then day.
// Throws db::Error.
struct Charge_Planifiee_Jour {
    QString codSec;
    QDate date;
    double heures = 0;
};
QList<Charge_Planifiee_Jour> Charge_Par_Section_Jour(const db::Database &plan, const QDate &depuis);

} // namespace scheduling
