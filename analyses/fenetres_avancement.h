#pragma once
// The progress window, registered under the main menu entry that opens it
// (M_LANC_AVANC, also opened by the shortcut button CMD_M_LANC_AVANC). Called once before
// the menu bar is built, so that the entry is enabled.

namespace analyses {

void Enregistrer_Fenetre_Avancement();

} // namespace analyses
