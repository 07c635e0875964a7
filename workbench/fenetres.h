#pragma once
// The planning windows that the main menu opens, registered under their entries
// (M_PLANN_PREV, also opened by the shortcut button CMD_M_PLANN; the load analysis
// M_PLANN_CHAR; the material search M_LANC_RECHMAT). Called once before the menu bar is
// built, so that those entries are enabled. The windows that work on the stock are handed
// `stock`, which must outlive them (the run's, which stays current as it is opened).

namespace stock {
struct Contexte;
}

namespace workbench {

void Enregistrer_Fenetres(const stock::Contexte &stock);

} // namespace workbench
