#pragma once
// The indexes declared for the planning tables that an existing file lacks (a file made
// before they were declared, or by a sibling product without them) are added at start-up.

#include "platform/database.h"
#include "platform/dbschema.h"

namespace shell {

// Adds them in one write to the planning data base. declarees: the planning tables as this
// program declares them. Throws db::Error (nothing added).
void Index_Plan(const db::Database &plan, const QList<db::TableDef> &declarees);

} // namespace shell
