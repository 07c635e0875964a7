#pragma once
// The run's stock: opened from the stock folder and file of the run's state into the
// run's stock data base, by the start-up and again by whoever needs it while its opening
// is not complete. The windows and procedures are handed its context.

#include "stock/contexte.h"

namespace app {

// The run's opening: once complete, later calls return true at once; after a failure the
// next call opens what is still missing, with its message when it still fails. The end of
// the run (shell::Fin_Execution) closes it again through Ferme_Stock.
bool Ouvre_Stock();

// Whether the run's opening is complete.
bool Stock_Ouvert();

// The run's stock as far as it was opened (default parameters before any opening); the
// stock calls on it complete its opening first.
const stock::Contexte &Stock_Run();

// Forgets the run's opening and puts the stock parameters back to their defaults; the
// next Ouvre_Stock prepares the stock afresh.
void Ferme_Stock();

} // namespace app
