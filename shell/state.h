#pragma once
// Shared state set at start-up and read by every subsystem.

namespace shell {

// Number of decimals of stock quantities (TPARA), loaded when the stock data base opens.
inline short Par_NbrDec = 3;

} // namespace shell
