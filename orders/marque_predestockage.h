#pragma once
// The order's mark of a confirmed issue preparation (TOFA_PREDSTK), which the closing
// reads to take the material cost from the exits.

#include "platform/database.h"

#include <QString>

namespace orders {

// Sets the mark on the order. Throws db::Error.
void Marque_Pre_Destockage(const db::Database &plan, const QString &numOF);

} // namespace orders
