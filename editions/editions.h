#pragma once
// What the order editions give the subsystems below them, set once at start-up by the
// program (and by the tests that print as it does).

#include "shell/vue_etat.h"

namespace editions {

// The order window's sheet print prepares its tables through Prepa_TMP, on the data bases
// and parameters of the run's view, its one order numbered 1.
void Enregistrer_Editions(const shell::VueEtat &etat);

} // namespace editions
