#pragma once
// The profiles of the demo family: an administrator with every right and a reader who may
// look at everything and change nothing.
//   ADMIN   password ADMI: every menu entry at 2 (read and write)
//   LECTEUR password LIRE: every window entry at 1 (read-only); the utilities menu
//           (profiles, macros) and the recomputation of issued quantities hidden (0)

#include "platform/database.h"

namespace users {

// Writes the two profiles into TZPR and TZMN of the planning data base, in one transaction.
void Ecrire_Profils_Demo(const db::Database &base);

} // namespace users
