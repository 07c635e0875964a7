#pragma once
// The indexes declared for the planning tables that an existing file lacks (a file made
// before they were declared, or by a sibling product without them) are added at start-up.

#include "platform/database.h"

namespace shell {

// Adds them in one write to the planning data base. Throws db::Error (nothing added).
void Index_Plan(const db::Database &plan);

} // namespace shell
