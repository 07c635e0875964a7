#pragma once
// Stopping the program from inside a start-up procedure: the procedure shows its message
// and throws ArretProgramme; the start-up sequence catches it and reports a stop, so
// that no further step runs and the caller ends the program (tests just look at it).

namespace shell {

struct ArretProgramme {};

[[noreturn]] inline void Arreter_Programme()
{
    throw ArretProgramme{};
}

} // namespace shell
