#pragma once
// The run's stock as the program hands it to the order windows and procedures, and the
// data bases and parameters of the order procedures taken from the run's state as a test
// set it: made at each call, so that they follow the state.

#include "app/stock_run.h"
#include "orders/bases_of.h"
#include "shell/etat.h"

namespace fixture {

inline orders::Stock_OF Stock_OF_Run()
{
    return {app::Stock_Run(), [] { return app::Stock_Ouvert() || app::Ouvre_Stock(); }};
}

inline orders::Bases_OF Bases_OF_Run()
{
    return orders::Bases_Vue(shell::Vue_Etat(), Stock_OF_Run());
}

} // namespace fixture
