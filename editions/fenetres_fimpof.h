#pragma once
// The menu's windows of the order prints in series: the order sheets and the travellers.
// The order sheets are handed `stock`, which must outlive them (the run's, which stays
// current as it is opened).

namespace stock {
struct Contexte;
}

namespace editions {

void Enregistrer_Fenetres_Fimpof(const stock::Contexte &stock);

} // namespace editions
