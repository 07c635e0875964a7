#pragma once
// Gives a planning data base made before a saved query was declared the queries it lacks.

namespace shell {

// Creates each declared view of the planning data base that the file does not hold.
// Silent. Throws db::Error.
void Patch_Vues();

} // namespace shell
