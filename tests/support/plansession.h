#pragma once
// What a window of the technical data needs from a started program: the family's plan
// base open in shell::Base_Plan, the full profile "*", no menu marks left by an earlier
// test, and scripted prompts. All of it is undone on destruction, before the family goes.

#include "fixturefamily.h"
#include "promptsscope.h"

namespace fixture {

class PlanSession : public PromptsScope {
public:
    explicit PlanSession(const FixtureFamily &famille);
    ~PlanSession();
};

} // namespace fixture
