#pragma once
// The analysis windows that the menu opens, registered once at start-up.

namespace analyses {

void Enregistrer_Fenetres_Analyses();

} // namespace analyses
