#pragma once
// Start-up parameters: the version check of the planning data base and the copies of the
// general parameters (TPAR of the planning data base, TPARA of the stock data base, TPAR
// of the purchasing data base) into shared state, read once per start.

namespace shell {

// Checks TPAR_Ver against the program's major.minor and loads the Par_ values. A version
// that differs shows its message and throws ArretProgramme, nothing loaded. An empty
// parameter table, or a field missing from it, leaves the defaults (empty text, false)
// and says so in a message; the start goes on.
void Init_Params_TPAR();

} // namespace shell
