#pragma once
// Stock entries (the product entries of order closings): the article's free quantity,
// weighted average cost and sale prices, its lots, its stock by place and an "E"
// movement, all in one stock call: all of it or nothing.

#include "platform/fixed4.h"
#include "stock/contexte.h"
#include "stock/st_param.h"

namespace stock {

// The entry of the record on the stock of the context: by lots (ST_IN0) when the article on
// which Rs_Articles stands and the stock manage lots, else ST_IN0_SIMPLE. True once
// booked; false after the messages, nothing written, PU as it was and QteDisp the free
// quantity before the entry. Reading the lot flag of Rs_Articles throws db::Error to
// the caller, as does a call inside the caller's unit of work that fails (Echec_Stock).
// Each of them first refuses a quantity or date no rule could book (Refus_Saisie).
bool ST_IN(const Contexte &c, Bloc_Stock &p);
bool ST_IN0(const Contexte &c, Bloc_Stock &p);
bool ST_IN0_SIMPLE(const Contexte &c, Bloc_Stock &p);
// ST_IN for a caller that gives up its whole unit of work on any failure of the entry, as a
// closing does: inside that unit the entry takes no save point of its own, which the
// caller's rollback makes useless. Outside a caller's unit it is ST_IN.
bool ST_IN_Sans_Point(const Contexte &c, Bloc_Stock &p);

// The article update of an entry: free quantity (rounded to Par_NbrDec, halves away
// from zero), average cost, sale prices; PU becomes the new cost and QteDisp the new
// free quantity. False after its message when the article is missing or its physical
// stock may not go negative.
bool ST_MAJIN_TARTI(const Contexte &c, Bloc_Stock &p);

// The new average cost rounded to `decPrix` decimals, halves up: 2 decimals in currency
// arithmetic (whole hundredths not above 100 x cost + 0.5), any other count by Arrondi.
num::Fixed4 Arrondi_PMP(num::Fixed4 cout, short decPrix);

} // namespace stock
