#pragma once
// Insertion of another routing in front of the current operation, numbered into the free
// numbers just before it, and renumbering of a routing by a step. Both are worked out and
// checked before anything changes: no number is ever left negative or met twice.

#include "techdata/gamme.h"

#include <optional>

namespace techdata {

// The numbers that the n operations of an inserted routing take, in front of the current
// row: courant the current row's number (0 for the empty entry row), precedent the number
// of the row above it (0 for the first row). Nothing, after the message on the free
// numbers, when they do not fit between the two rows or past the last number.
struct Insertion {
    int premier = 0; // the copied operations take premier .. premier + n - 1
};
std::optional<Insertion> Numeros_Insertion(int courant, int precedent, int n, const QString &article);

// The step typed in the step field: a whole number from 1 to 32767. Nothing otherwise.
std::optional<int> Pas_Renumerotation(const QString &texte);

// One row of the editor as the renumbering sees it.
struct LigneNumero {
    int numero = 0;
    bool numerotee = true; // visible and with a section: it takes step x position
};
// The new numbers, row by row: step x position (from 1) for the rows that are renumbered,
// their own number for the others. Nothing, after a message, when a number would exceed
// 32767 or meet another row's.
std::optional<QList<int>> Numeros_Renumerotation(const QList<LigneNumero> &lignes, int pas);

} // namespace techdata
