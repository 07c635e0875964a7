#pragma once
// The stock exit: ST_OUTO takes the quantity of ST_Param out of stock (an issue) or puts
// it back (a return, a negative quantity), with the exit cost, the new free quantity and
// the movements, and hands back the exit price and the free quantity.

#include "stock/st_param.h"

namespace stock {

// Attempts allowed to an exit whose article another station changes or locks.
constexpr int Essais_Sortie = 5;

// True when the exit is booked. Its checks run first, in this order, each refusal with
// its message (an unknown article with none): the warning of a physical stock below the
// quantity, which refuses nothing; lots managed without a lots cursor; an article by lots
// without any lot; several sites without the exit's site; a negative physical stock the
// article does not allow. Then, with sites, locations or lots, the lines of an issue are
// settled (the lot choice when there are several), and only then does one transaction
// write the article, the movements, the lots and the places: all of them or none. A
// conflict with another station runs that transaction again, up to Essais_Sortie times.
// A quantity of 0 books nothing and succeeds. p.PU gets the exit price and p.QteDisp the
// new free quantity.
bool ST_OUTO(Bloc_Stock &p = ST_Param);

} // namespace stock
