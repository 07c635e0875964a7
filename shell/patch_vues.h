#pragma once
// Gives a planning data base made before a saved query was declared the queries it lacks.

#include "platform/database.h"

namespace shell {

// Creates each declared view of the planning data base that the file does not hold.
// Silent. Throws db::Error.
void Patch_Vues(const db::Database &plan);

} // namespace shell
