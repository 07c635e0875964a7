#pragma once
// A family to start the program on, with scripted prompts. On destruction whatever the
// start left open is ended as the program ends it, before the prompts and the family go.

#include "fixturefamily.h"
#include "promptsscope.h"

namespace fixture {

class StartSession : public FixtureFamily, public PromptsScope {
public:
    StartSession() = default;
    ~StartSession();
};

} // namespace fixture
