#pragma once
// The component lines of a new manufacturing order, exploded from the bill of materials of
// its article, with a reservation in stock for each line.

#include "orders/bases_of.h"
#include "platform/tablecursor.h"

#include <QDate>
#include <QStringList>

namespace orders {

// Deepest level of a bill of materials: a component passed through at level 32 would be
// read at level 33, which is refused.
inline constexpr int Niveau_Max_Nomenclature = 32;

// Explodes the bill of materials of the order on which the cursor on TOFA stands (its
// article, under its bill index, with the links valid on its planned start) into its
// lines of TOFA_MAT, and reserves each line's quantity unless the article is issued by
// hand. A component made without an order of its own (marked so, or made without a
// routing) is passed through: its components are taken in its place. Lines already held
// by the order add up with the new quantities.
//
// The whole bill is read and checked first: without links, with a loop, deeper than 32
// levels, or for an order without planned start, bill index or quantity, the message is
// shown and nothing is written. A component missing from the article table is reported
// and its line written without reservation. The lines and their reservations are then
// written as one unit of work on the planning data base (the stock file attached to it):
// a refused reservation leaves its line unreserved and is reported afterwards; an engine
// failure writes nothing at all. The cursor does not move; nothing reaches the caller.
void P_matiere_OF(const Bases_OF &bases, const db::TableCursor &ordre);

// What the explosion reads of an order.
struct Ordre_Matiere {
    QString numOF, codArt, varnom;
    db::Value qte;
    QDate debPrev;
};
// What the explosion did inside a caller's unit of work.
struct Matiere_Ecrite {
    QString arret;    // not empty: the bill could not be exploded, and nothing was written
    bool bip = false; // the stop is told with a beep (a loop in the bill)
    QStringList avis; // what is to be told once the unit has ended, in order
};
// The same explosion and reservations, written in the transaction the caller holds open
// on the planning data base (the stock data base attached to it, its context opened),
// telling nothing: the messages are
// returned, a stop with its own. The notices of the stock calls wait for the caller
// (stock::Avis_Unite). An engine failure throws db::Error, so that the caller's whole
// unit rolls back.
Matiere_Ecrite Matiere_OF_Unite(const db::Database &plan, const db::Database &stock, const stock::Contexte &contexte,
                                const Ordre_Matiere &ordre);

} // namespace orders
