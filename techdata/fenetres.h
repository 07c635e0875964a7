#pragma once
// The technical-data windows that the main menu opens, registered under their entries
// (M_SECTION, M_OPER, M_CAL, M_PARAM). Called once before the menu bar is built, so that
// those entries are enabled.

namespace techdata {

void Enregistrer_Fenetres();

} // namespace techdata
