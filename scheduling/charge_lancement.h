#pragma once
// The scheduled load (TPLA_DETAIL) as the launch reads and removes it: the hours of each
// plan line on each section and day, and the rows of one launched line. The table's
// other statements are in charge_planifiee.cpp.

#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace scheduling {

// Hours of one plan line on one section and day, the rows of that day added up.
struct Charge_Ligne_Jour {
    QDate date;
    QString codSec;
    double heures = 0;
    bool operator==(const Charge_Ligne_Jour &) const = default;
};

// Whether any load is scheduled: a plan without it cannot be launched. Throws db::Error.
bool Charge_Existe(const db::Database &plan);

// The hours of every line that has some, by line counter, each line's days in date then
// section order; rows of 0 hours count nothing. Throws db::Error.
QHash<qint64, QList<Charge_Ligne_Jour>> Charges_Par_Ligne(const db::Database &plan);
// The hours of one line, as Charges_Par_Ligne gives them. Throws db::Error.
QList<Charge_Ligne_Jour> Charge_De_Ligne(const db::Database &plan, qint64 compteur);

// Removes the load rows of one line; returns how many. Throws db::Error.
int Supprime_Charge_Ligne(const db::Database &plan, qint64 compteur);

} // namespace scheduling
