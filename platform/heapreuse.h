#pragma once
// How the program's heap gives freed memory back to the system.

namespace rt {

// Called once at start, before any large list is made. A planning run builds lists of
// several megabytes (its lines, their needs, the load rows) and frees them at its end;
// left to itself the C library maps each such list afresh and hands it back at once, so
// that every run pays again for touching each page, which costs more than filling it.
// The freed memory is kept for the next run instead. Does nothing on other C libraries.
void keepFreedMemory();

} // namespace rt
