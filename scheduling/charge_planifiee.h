#pragma once
// The scheduled load (TPLA_DETAIL of the planning data base): the hours of each operation
// of a plan line placed on the days of its section, one row per placement, joined to
// the line by its counter. This file is the table's home.

#include "platform/database.h"
#include "scheduling/ecrit_planif.h"

namespace scheduling {

// Empties the scheduled load of every line. Throws db::Error.
void Vide_Charge(const db::Database &plan);

// Adds rows of scheduled load through one prepared insert, in the caller's transaction.
// Throws db::Error.
void Ajoute_Charge(const db::Database &plan, const QList<Ligne_Detail> &lignes);

// --- Load analysis

// The scheduled hours of one section (letter case aside) from debut to fin included,
// summed per day: only days with load, in day order. Throws db::Error.
struct Charge_Jour {
    QDate date;
    double heures = 0;
};
QList<Charge_Jour> Charge_Section_Periode(const db::Database &plan, const QString &codSec, const QDate &debut,
                                          const QDate &fin);

} // namespace scheduling
