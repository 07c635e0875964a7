#pragma once
// Roundings of stock quantities and amounts held as doubles. They work on the decimal
// value (a sum such as 0.1 + 0.2 is first brought back to its decimals), so that the
// stock never depends on binary artefacts: 1.005 rounds to 1.01 at 2 decimals.

#include "platform/fixed4.h"

namespace stock {

// Computed quantities carry at most this many meaningful decimals.
constexpr int Decimales_Significatives = 9;

// A computed quantity brought back to its decimals, for comparisons.
inline double Qte_Nette(double value)
{
    return num::roundDecimal(value, Decimales_Significatives, num::Rounding::HalfAwayFromZero);
}

// The rounding of the free and reserved quantities that the stock writes: halves go
// away from zero (7.5 gives 8, -7.5 gives -8 with 0 decimals).
inline double Arrondi_Qte(double value, int decimals)
{
    return num::roundDecimal(Qte_Nette(value), decimals, num::Rounding::HalfAwayFromZero);
}

// Every other rounding of the stock (sale prices): halves go up.
inline double Arrondi_Montant(double value, int decimals)
{
    return num::roundDecimal(Qte_Nette(value), decimals, num::Rounding::HalfUp);
}

} // namespace stock
