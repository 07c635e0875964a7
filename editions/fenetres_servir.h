#pragma once
// The pick-list window that the menu opens, registered once at start-up.

namespace editions {

void Enregistrer_Fenetre_Servir();

} // namespace editions
