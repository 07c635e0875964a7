#pragma once
// The windows of the program registered under their menu entries, and handed the run's
// state, before the menu is built: the program's start and the tests that open every
// window as the menu does.

namespace app {

void Enregistrer_Fenetres_Programme();

} // namespace app
