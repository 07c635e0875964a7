#pragma once
// The analysis windows that the menu opens, registered once at start-up, handed `stock`,
// which must outlive them (the run's, which stays current as it is opened).

namespace stock {
struct Contexte;
}

namespace analyses {

void Enregistrer_Fenetres_Analyses(const stock::Contexte &stock);

} // namespace analyses
