#pragma once
// The article families of the stock data base (TFAM) and the code layout of each family
// (TFAM_DETAIL), from which article codes are composed.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace stock {

// The family's code as stored when the text names a family (letter case aside);
// nothing when it does not or when the stock data base is not open. Throws db::Error.
std::optional<QString> Code_Famille(const db::Database &stock, const QString &texte);

// One segment of a family's code layout, its numbers kept as the texts the window shows.
struct Segment {
    QString type;    // "C" fixed-length text, "N" number, "K" constant, other: free
    QString longueur; // exact length ("C"), maximum and padded width ("N")
    QString nbrDec;  // decimals of an "N" segment; empty when not set
    QString titre;   // title beside the field; for "K" the constant itself
};

// The segments of the family from rank 1 upwards (at most as many as are stored).
// Empty when the family has no layout. Throws db::Error.
QList<Segment> Definition_Code(const db::Database &stock, const QString &famille);

} // namespace stock
