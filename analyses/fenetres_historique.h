#pragma once
// The time-history window that the menu opens, registered once at start-up.

namespace analyses {

void Enregistrer_Fenetre_Historique();

} // namespace analyses
