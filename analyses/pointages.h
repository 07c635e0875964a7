#pragma once
// The shop-floor clockings of TSAIHEU (planning data base), written by another product
// of the family and only read here: one row per clocking of an operator on an order in a
// section, or per marker "/S/" or "/E/" that opens or closes an interruption of the
// operator's work.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace analyses {

inline const QString Marque_Suspension = QStringLiteral("/S/");
inline const QString Marque_Reprise = QStringLiteral("/E/");

struct Pointage {
    QString affof; // as stored
    db::Value datdeb, heudeb;
    db::Value datfin, heufin; // Null while the clocking runs
    QString codsec;
    QString codope;
    db::Value qte;
};

// Whether the table holds no row at all. Throws db::Error.
bool Pointages_Vides(const db::Database &plan);

// The clockings of an order: the rows whose AFFOF is its number, blanks after it
// aside, by their end (running ones first). Throws db::Error.
QList<Pointage> Pointages_OF(const db::Database &plan, const QString &numOF);

// The operator's rows that start on the days from du to au, in order of their start.
// Throws db::Error.
QList<Pointage> Pointages_Operateur(const db::Database &plan, const QString &codope, const QDate &du, const QDate &au);

} // namespace analyses
