#pragma once
// Roundings of stock quantities and amounts held as doubles. They work on the decimal
// value (a sum such as 0.1 + 0.2 is first brought back to its decimals), so that the
// stock never depends on binary artefacts: 1.005 rounds to 1.01 at 2 decimals.

#include "platform/dbvalue.h"
#include "platform/fixed4.h"
#include "platform/runerror.h"
#include "platform/tablecursor.h"

#include <QString>

#include <cmath>

namespace stock {

// Quantities the stock procedures take are below this in size. The stock rounds them to
// its decimals, compares them at nine (Qte_Nette) and sums and values them as four-decimal
// amounts (num::Fixed4, about 9.2e14 at most): below 1e9 a quantity keeps its four decimals
// exact in the 15 significant digits of a double, and its value at a price up to 900 000
// still fits an amount. Decimals beyond the stock's are not refused: the stock rounds them
// where it writes.
constexpr double Qte_Limite = 1e9;
// A finite quantity below Qte_Limite in size; NaN and the infinities are not.
inline bool Qte_Admise(double qte)
{
    return std::isfinite(qte) && std::fabs(qte) < Qte_Limite;
}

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

// A number the stock reads that must hold a value: a Null one is the run-time error of a
// Null used as a number, which the call's handler reports.
inline double Nombre_Exige(const db::Value &valeur)
{
    if (valeur.isNull())
        rt::invalidUseOfNull();
    return valeur.toDouble();
}
inline double Nombre_Exige(const db::TableCursor &curseur, const QString &champ)
{
    return Nombre_Exige(curseur.field(champ));
}

// A text the stock writes (references, places): never Null, an empty one is "", as the
// searches that compare them expect.
inline db::Value Texte_Ecrit(const QString &texte)
{
    return texte.isNull() ? db::Value(QStringLiteral("")) : db::Value(texte);
}

} // namespace stock
