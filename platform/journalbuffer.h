#pragma once
// Rollback journals written in runs rather than record by record. The engine appends each
// page it journals as three writes (its number, its image, its checksum). A group of units
// of work over a big family journals thousands of pages, and so many small writes cost the
// kernel more than the engine's own work on them. A shim in front of the engine's default
// file system keeps a journal's appends in memory and hands them on as one write before
// anything else reaches the journal: a sync, a read, a size, a truncation, a close, or a
// write over what it held already (the header's count of records), which goes straight on.
// The engine writes a page of a data base only after syncing its journal (the family's
// files are synced in full, see sqlitedialect.cpp), so the file on disk never holds a page
// whose prior image is missing from the journal on disk, as without the shim. A process
// killed meanwhile leaves a journal short of its last records over a file they had not
// changed yet, which the next opening rolls back as it would have done anyway.
// That holds only while a file journal is synced (synchronous NORMAL or FULL); a file
// written with its syncs off keeps no promise after a crash, shim or not.

namespace db::sqlite {

// Puts the shim in front of the engine's default file system; once per process, before
// the first connection opens (later calls do nothing).
void bufferJournals();

} // namespace db::sqlite
