#pragma once
// Article codes composed from the code layout of an article family (TFAM, TFAM_DETAIL of
// the stock data base): the family code followed by fixed-length texts, zero-padded
// numbers and constants. The article fields hand a family code to the composition window
// through Code_Compose and take the composed code back from it when they next get the
// focus.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace techdata {

// Hand-over between the article fields and the composition window; empty when idle.
inline QString Code_Compose;

// For an article field getting the focus: the code the composition window left, which
// the field takes; Code_Compose is emptied. Nothing when no code waits.
std::optional<QString> Prend_Code_Compose();

// The family's code as stored when the text names a family (letter case aside).
// Throws db::Error.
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

// Checks a segment's text as Enter in its field does. The text comes back completed
// (decimals and zeros added) as far as the checks went, with the message of the first
// check that failed; accepted is false then and the focus stays in the field.
struct ControleSegment {
    bool accepte = true;
    QString texte;
    QString message; // translated; empty when accepted
};
ControleSegment Controle_Segment(const Segment &segment, const QString &texte);

// The composed suffix: the trimmed texts of the segment fields joined in order.
QString Compose_Suite_Code(const QStringList &textes);

} // namespace techdata
