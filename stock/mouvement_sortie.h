#pragma once
// The earlier exits that an exit of a reference reads back (TMVTS): the price of the
// latest issue of the same references, and the exits of an order line by lot, which a
// return gives back; and the net exits of an order, which its display re-syncs its lines
// with.

#include "platform/database.h"
#include "platform/fixed4.h"

#include <QList>
#include <optional>

namespace stock {

// The price of the latest issue (an "S" movement of a positive quantity) of the article
// under both references; nothing when there is none. Throws db::Error.
std::optional<num::Fixed4> Prix_Derniere_Sortie(const db::Database &stock, const QString &codArt, const QString &imp1,
                                                const QString &imp2);

// One earlier exit (or return) of the article under a first reference.
struct Sortie_Anterieure {
    qint16 lot = 0;
    double qte = 0; // negative for a return
    num::Fixed4 pu;
    QString site; // "" when Null
    QString mag;  // store key, "" when Null
};

// The exits of the article under the first reference, by lot from the highest, and
// within a lot from the latest. Throws db::Error (a lot number beyond 16 bits, a Null
// quantity or price: invalid use of Null).
QList<Sortie_Anterieure> Sorties_Reference(const db::Database &stock, const QString &codArt, const QString &imp1);

// The net exit of an article under one first reference of an order.
struct Sortie_OF {
    QString codArt;
    QString imp1;
    double qte = 0; // the sum of the exits, returns counting negative, as a decimal value; 0 when all are Null
};

// The order's exits by article, then first reference, as stored (letter case counts):
// the "S" movements whose first reference is the number alone or the number, "-" and a
// position. Throws db::Error.
QList<Sortie_OF> Sorties_OF(const db::Database &stock, const QString &numOF);

} // namespace stock
