#pragma once
// The ready plan opens scheduled, as the planner's default run leaves it: backward, finite
// capacity.

#include <QString>

namespace demo {

// Schedules the plan of the planning data base at that path and writes its load, the
// lines' dates and the options of the run, in one transaction. Throws db::Error, also
// when the run stops on a message (its text then).
void echelonnerPlan(const QString &planPath);

} // namespace demo
