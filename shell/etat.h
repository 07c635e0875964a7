#pragma once
// Shared state of the run, set by the start-up and held until Fin_Execution: a few plain
// structs with one instance each. The end of a run puts each back as a whole, so that a
// member added later is reset with the others. The other code reads it through the view
// it is handed (VueEtat). The stock's parameters and shared cursors are in the stock's
// context (stock/contexte.h); the run's is opened by the program (app/stock_run.h).

#include "shell/vue_etat.h"

namespace shell {

inline EtatChemins Chemins;
inline EtatBases Bases;
inline EtatReglages Reglages;
inline EtatSession Session;
inline EtatParametres Parametres;

// The view handed to the windows and procedures that read the state.
inline VueEtat Vue_Etat()
{
    return {Chemins, Bases, Reglages, Session, Parametres};
}

} // namespace shell
