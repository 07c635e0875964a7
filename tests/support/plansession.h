#pragma once
// What a window of the technical data needs from a started program: the family's plan
// base open as the run's planning data base, the full profile "*", no menu marks left by
// an earlier test, and scripted prompts. All of it is undone on destruction, before the family goes.

#include "fixturefamily.h"
#include "promptsscope.h"
#include "runstate.h"

namespace fixture {

class PlanSession : public PromptsScope, public RunState {
public:
    explicit PlanSession(const FixtureFamily &famille);

    const db::Database &base() const { return m_base; }

private:
    db::Database m_base;
};

} // namespace fixture
