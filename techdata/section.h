#pragma once
// The sections (work centres) of the table TSEC: the grid that keeps them and the rules
// of its rows.

#include "platform/gridtypes.h"

#include <QList>
#include <QString>

namespace techdata {

// The section that the Delete key never removes and whose code cannot be changed.
inline const QString Section_Protegee = QStringLiteral("*");

// The columns of the sections grid, in order, bound to the fields of TSEC.
QList<grid::Column> Colonnes_TSEC();

// The columns that a new code fills with "0" when they are empty: cost and sale rates,
// capacity, largest share per order.
inline const QList<int> Colonnes_Zero_TSEC = {3, 4, 5, 6};

} // namespace techdata
