#pragma once
// Opening of the stock data base of the family's stock product for the run: the stock
// parameters (TPARA) and the shared cursors on the stock tables (shell/startstate.h).

namespace stock {

// Prepares the stock data base once; later calls return true at once. Returns false
// after its message when the stock folder is not set or a data base or table needed
// cannot be opened. Any other error shows its description and number, and the opening
// goes on with its next step.
bool Ouvre_Stock();

} // namespace stock
