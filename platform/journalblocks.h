#pragma once
// The blocks of the journals the engine keeps in memory, kept for reuse. The save points
// of a unit of work and of its statements are journaled in memory (temp_store=MEMORY),
// each page image in blocks of 1 KB that the engine allocates one by one and frees all
// together when the outermost save point ends: some hundred and fifty blocks for a unit
// of a launch, a thousand units in a run. The C library keeps only a few freed blocks of
// a size at hand, so each unit paid again for finding and merging them. Freed blocks of
// that size are kept here instead (4 MB at most) and handed back to the next unit.

namespace db::sqlite {

// Puts the keeping in front of the engine's allocator; once per process, before the
// engine starts (refused after). False when the engine refused it.
bool keepJournalBlocks();

} // namespace db::sqlite
