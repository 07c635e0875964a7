#pragma once
// The yearly numbers of purchase orders, given out by the counter of the year (TSEQ).

#include "platform/database.h"

#include <QDate>
#include <QString>

namespace purchase {

struct Numero_Commande {
    QString numero;  // four digits; empty when none was given out
    QString message; // why none was: the year has no counter, or the data base failed
};

// The four-digit number that the counter of the date's year gives out ("0000" followed by
// the counter, its last four characters: 7 gives 0007, 12345 gives 2345), and the counter
// advanced by one. Runs in the caller's transaction when there is one: a number whose
// order is then not written comes back with its roll-back. A year without a counter row
// gives no number, "N° de séquence non défini pour l'année " and the year, and nothing is
// written; a data base failure gives none either, "Proc. Calcul_NumCmde : " and what
// happened.
Numero_Commande Calcul_NumCmde(const db::Database &achat, const QDate &date);

// The number of a year's counter value, as above.
QString Numero_Sur_Quatre(qint64 compteur);

} // namespace purchase
