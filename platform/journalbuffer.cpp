#include "platform/journalbuffer.h"

#include "platform/journalblocks.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace db::sqlite {

namespace {

// Sixteen records of a 4 KB page or so per write; the engine's Unix file system writes
// at most 128 KB in one call.
constexpr int JournalRun = 64 * 1024;

// The shim and the engine's file system behind it, for the whole process: the engine
// holds the shim's address once it is registered.
struct Shim {
    sqlite3_vfs *engine = nullptr;
    sqlite3_vfs vfs{};
};
Shim shim;

// A journal opened through the shim: the engine's file follows it in the same allocation.
struct JournalFile {
    sqlite3_file base;
    sqlite3_file *real;
    char *run; // appends not yet handed on, from runStart; null until the first
    sqlite3_int64 runStart;
    int runLength;
    sqlite3_int64 end; // the end of what was written to the file, kept or not
};

JournalFile *journal(sqlite3_file *f) { return reinterpret_cast<JournalFile *>(f); }
sqlite3_file *realOf(sqlite3_file *f) { return journal(f)->real; }

// Hands the appends kept on. The engine was told each of them is written: they stay kept
// until a write of them succeeds, and every later use of the journal tries again first and
// fails as long as they cannot be written (a full disk), so no sync makes durable a journal
// with a hole in it, and no roll-back reads one.
int flushRun(sqlite3_file *f)
{
    JournalFile *j = journal(f);
    if (j->runLength == 0)
        return SQLITE_OK;
    if (const int rc = j->real->pMethods->xWrite(j->real, j->run, j->runLength, j->runStart); rc != SQLITE_OK)
        return rc;
    j->runLength = 0;
    return SQLITE_OK;
}

// Appends are kept; a write over what was written before (the header's count of records,
// written once the records are synced) goes to the file at once, after those kept. A write
// that fails leaves the journal's end as it was.
int journalWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    JournalFile *j = journal(f);
    const bool appends = offset >= j->end;
    if (appends && j->runLength > 0 && offset == j->runStart + j->runLength && j->runLength + amount <= JournalRun) {
        std::memcpy(j->run + j->runLength, data, size_t(amount));
        j->runLength += amount;
        j->end = offset + amount;
        return SQLITE_OK;
    }
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    if (!appends || amount >= JournalRun || (!j->run && !(j->run = static_cast<char *>(sqlite3_malloc(JournalRun))))) {
        const int rc = j->real->pMethods->xWrite(j->real, data, amount, offset);
        if (rc == SQLITE_OK)
            j->end = std::max(j->end, offset + amount);
        return rc;
    }
    std::memcpy(j->run, data, size_t(amount));
    j->runStart = offset;
    j->runLength = amount;
    j->end = offset + amount;
    return SQLITE_OK;
}

int journalClose(sqlite3_file *f)
{
    const int flushed = flushRun(f);
    const int closed = realOf(f)->pMethods->xClose(realOf(f));
    sqlite3_free(journal(f)->run);
    journal(f)->run = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int journalRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}

int journalTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    journal(f)->end = std::min(journal(f)->end, size);
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

int journalSync(sqlite3_file *f, int flags)
{
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}

int journalSize(sqlite3_file *f, sqlite3_int64 *size)
{
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}

int journalLock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int journalUnlock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int journalReserved(sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }

int journalControl(sqlite3_file *f, int op, void *arg)
{
    if (const int rc = flushRun(f); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}

int journalSector(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int journalDevice(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// A journal is neither shared memory nor mapped: version 1 methods.
const sqlite3_io_methods journalMethods{1,           journalClose,  journalRead,   journalWrite,    journalTruncate,
                                        journalSync, journalSize,   journalLock,   journalUnlock,   journalReserved,
                                        journalControl, journalSector, journalDevice, nullptr,       nullptr,
                                        nullptr,     nullptr,       nullptr,       nullptr};

// Rollback journals go through the shim; every other file is the engine's own, opened in
// place, its methods called directly.
int openFile(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return shim.engine->xOpen(shim.engine, name, f, flags, outFlags);
    JournalFile *j = journal(f);
    j->base.pMethods = nullptr;
    j->real = reinterpret_cast<sqlite3_file *>(j + 1);
    j->run = nullptr;
    j->runStart = 0;
    j->runLength = 0;
    j->end = 0;
    const int rc = shim.engine->xOpen(shim.engine, name, j->real, flags, outFlags);
    // A file the engine could not open has no methods: nothing is closed then.
    if (!j->real->pMethods)
        return rc;
    j->base.pMethods = &journalMethods;
    // A journal left by a stopped writer is read back: what it holds is not appended to.
    sqlite3_int64 size = 0;
    if (rc == SQLITE_OK && j->real->pMethods->xFileSize(j->real, &size) == SQLITE_OK)
        j->end = size;
    return rc;
}

} // namespace

namespace {

// The engine counts the memory it holds under a lock taken around each of its many small
// allocations; nothing here reads the count. Set as the program loads, before anything
// can start the engine (the option is refused once it has started).
[[maybe_unused]] const bool memoryUncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
// So are the blocks of the journals held in memory kept, for the same reason.
[[maybe_unused]] const bool blocksKept = keepJournalBlocks();

} // namespace

void bufferJournals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        shim.engine = sqlite3_vfs_find(nullptr);
        if (!shim.engine)
            return;
        shim.vfs = *shim.engine;
        shim.vfs.zName = "vestramo-journal";
        shim.vfs.pNext = nullptr;
        shim.vfs.szOsFile = int(sizeof(JournalFile)) + shim.engine->szOsFile;
        shim.vfs.xOpen = openFile;
        sqlite3_vfs_register(&shim.vfs, 1);
    });
}

} // namespace db::sqlite
