#pragma once
// The macro editor that the menu opens, registered once at start-up.

namespace tools {

void Enregistrer_Fenetre_Macros();

} // namespace tools
