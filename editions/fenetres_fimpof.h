#pragma once
// The menu's windows of the order prints in series: the order sheets and the travellers.

namespace editions {

void Enregistrer_Fenetres_Fimpof();

} // namespace editions
