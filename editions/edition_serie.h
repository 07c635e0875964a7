#pragma once
// The edition of manufacturing orders in series without its window: the selected orders
// prepared for the order sheet, numbered in the order of the selection, and marked
// printed once their sheets have really been printed.

#include "editions/prepa_tmp.h"
#include "orders/selection_edition.h"

namespace editions {

// How the preparation of a series ended.
enum class Fin_Serie {
    Preparee, // the work tables hold the series (perhaps no order: all printed already)
    Vide,     // the selection holds no order: "Sélection vide..." told, tables empty
    Echec,    // a step failed: told, the tables as they were before, nothing to print
};

// Empties both work tables, then goes through the selection in its order. An order is
// taken for a preview (mode 0) or when it is not printed yet; each order taken uses up one
// running number, from 0. An order taken is prepared with its number unless its article
// is never printed in series (left out without a word) or no longer in the stock (left
// out, and "L'article … n'existe plus !" told once the series is prepared). All of it is
// one unit of work on the work data base, and no message is shown while it is open.
Fin_Serie Prepare_Serie_OF(const Bases_Edition &bases, const shell::EtatParametres &parametres,
                           const orders::Requete_Edition_OF &requete, short mode);

// Marks printed every order the work table holds; a failure is told and the orders stay
// unmarked. False then.
bool Marque_Serie_OF(const Bases_Edition &bases);

} // namespace editions
