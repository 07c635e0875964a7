#pragma once
// The run's state that a window reads besides the data bases it is given, set for a test
// as the start-up and the log-in set it: this program's application code, the profile
// logged in ("*" unless changed) and, for a family, the folder and file of its stock data
// base, from which Ouvre_Stock opens the stock. The destructor ends the run as the
// program does.

#include "shell/vue_etat.h"

#include <QString>

namespace fixture {

class FixtureFamily;

class RunState {
public:
    RunState();
    explicit RunState(const FixtureFamily &famille);
    ~RunState();
    RunState(const RunState &) = delete;
    RunState &operator=(const RunState &) = delete;

    // Another profile logged in.
    void setProfile(const QString &profil);

    // The state as the windows are handed it.
    shell::VueEtat vue() const;
};

} // namespace fixture
