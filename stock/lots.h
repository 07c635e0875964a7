#pragma once
// The lots of the articles (TARTIS, key article and lot): the last lot of an article and
// the purge of its empty lots. Lot numbers are 16-bit: 32767 is the largest, and a lot
// numbered 32000 or more is never an article's last lot.

#include "platform/dbvalue.h"
#include "platform/tablecursor.h"
#include "stock/contexte.h"

#include <optional>

namespace stock {

constexpr qint16 Lot_Plafond = 32000;

// A lot number read from a field; a Null or a number beyond 16 bits throws rt::Error.
qint16 Numero_Lot(const db::Value &valeur);

// The article's last lot, below 32000, with the lots cursor left on it; 0 when the lots
// table is empty; -1 after its message when the article has no lot. Errors of the cursor
// go to the caller.
qint16 Dernier_Lot(const QString &codArt, db::TableCursor &lots);

// The lot after this one; beyond 32767 the overflow error.
qint16 Lot_Suivant(qint16 lot);
// Adds a lot of the article holding qte, through the lots cursor.
void Ajoute_Lot(db::TableCursor &lots, const QString &codArt, qint16 lot, double qte);
// The quantity of the article's lot, the cursor left on it; nothing when the article has
// no such lot. A Null quantity throws rt::Error, errors of the cursor go to the caller.
std::optional<double> Qte_Lot(db::TableCursor &lots, const QString &codArt, qint16 lot);
// Rewrites the quantity of the lot the cursor stands on.
void Ecrit_Qte_Lot(db::TableCursor &lots, double qte);

// Deletes the article's empty lots, except its last one up to the ceiling (those above it
// stay). Inside a stock call a failure fails the call; alone it is its own transaction and
// shows "Procedure DELETE_LOT0    Err. ..." on failure.
void DELETE_LOT0(const Contexte &c, const QString &codArt);

} // namespace stock
