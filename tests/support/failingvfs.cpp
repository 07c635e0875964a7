/*
 * Wraps SQLite's default file system so that a chosen write or sync returns an error while the
 * others go through to the real file. openFile puts a File record in front of the real one, and
 * the engine then calls the functions here, which pass each call down. Only fileWrite and fileSync
 * first ask strikes, which counts the operation and compares it with the fault that restart
 * stored. Counters, fault and watched paths sit in one shared State, so a new count or arm
 * replaces the previous one.
 */
#include "support/failingvfs.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <string>

namespace failingvfs {

namespace {

struct State {
    std::mutex mutex;
    sqlite3_vfs *below = nullptr;
    // Registered by its address, so it has to outlive the engine's use of it; the static state
    // below gives it that.
    sqlite3_vfs vfs{};
    std::string prefix, canonical; // files whose path begins with either are watched; all when empty
    bool armed = false;
    bool failing = false; // a lasting fault has struck
    Fault fault;
    int writes = 0;
    int syncs = 0;
    int failures = 0;
};
State state;

// One block from the engine holds this record and, right behind it, the record of the real file.
// base must stay the first member: the engine only knows a sqlite3_file pointer, which file()
// casts back.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
    const char *name; // the engine's, kept until the file closes; null for a temporary file
};

File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
sqlite3_file *realOf(sqlite3_file *f) { return file(f)->real; }

// Counts the operation and tells whether it is to fail.
bool strikes(sqlite3_file *f, Operation operation)
{
    std::lock_guard lock(state.mutex);
    const char *name = file(f)->name;
    const auto under = [name](const std::string &folder) {
        return name && std::strncmp(name, folder.c_str(), folder.size()) == 0;
    };
    // A file without a name matches neither path, so it counts only when the watched path is
    // empty. Unwatched files leave before the counters move, so k numbers the watched operations
    // alone.
    if (!state.prefix.empty() && !under(state.prefix) && !under(state.canonical))
        return false;
    // Counted before the armed check, so that a run after count() or disarm() still adds up.
    const int n = operation == Operation::Write ? ++state.writes : ++state.syncs;
    if (!state.armed)
        return false;
    // With a write fault at k = 3, writes 1 and 2 pass and the third strikes. If the span is Once,
    // write 4 passes, as 4 is not 3; if it is Lasting, failing is now set and later syncs fail as
    // well as writes.
    if (!state.failing && (state.fault.operation != operation || state.fault.k != n))
        return false;
    ++state.failures;
    state.failing = state.fault.span == Span::Lasting;
    return true;
}

int fileWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    if (!strikes(f, Operation::Write))
        return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
    switch (state.fault.outcome) {
    case Outcome::IoError:
        return SQLITE_IOERR_WRITE;
    case Outcome::ShortWrite:
        // A write of 4096 bytes leaves its first 2048 in the file; a write of one byte has no half
        // and leaves nothing.
        if (amount > 1)
            realOf(f)->pMethods->xWrite(realOf(f), data, amount / 2, offset);
        return SQLITE_FULL;
    case Outcome::Full:
        break;
    }
    return SQLITE_FULL;
}

int fileSync(sqlite3_file *f, int flags)
{
    if (!strikes(f, Operation::Sync))
        return realOf(f)->pMethods->xSync(realOf(f), flags);
    // A sync has no data to cut in half, so ShortWrite gives the same code as Full here.
    return state.fault.outcome == Outcome::IoError ? SQLITE_IOERR_FSYNC : SQLITE_FULL;
}

// Closes the real file only; there is no memory to free, since both records lie in the engine's
// block.
int fileClose(sqlite3_file *f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fileRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileReserved(sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSector(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int shmLock(sqlite3_file *f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
void shmBarrier(sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shmUnmap(sqlite3_file *f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) { return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page); }

// Filled by position, in the member order of sqlite3_io_methods; the leading 3 is the version that
// includes fetch and unfetch.
const sqlite3_io_methods methods{3,         fileClose,    fileRead,   fileWrite,  fileTruncate, fileSync,   fileSize,
                                 fileLock,  fileUnlock,   fileReserved, fileControl, fileSector, fileDevice, shmMap,
                                 shmLock,   shmBarrier,   shmUnmap,   fetch,      unfetch};

int openFile(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    File *w = file(f);
    // SQLite calls xClose after a failed open too, unless pMethods is null, so it stays null until
    // there is a real file to close.
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file *>(w + 1);
    w->name = name;
    const int rc = state.below->xOpen(state.below, name, w->real, flags, outFlags);
    if (!w->real->pMethods)
        return rc;
    // The methods the engine may call are those the file below offers.
    static const sqlite3_io_methods version1 = [] {
        sqlite3_io_methods m = methods;
        m.iVersion = 1;
        return m;
    }();
    // A file below version 3 gets the version 1 table, which keeps the engine from calling shared
    // memory or fetch methods that may not exist there.
    w->base.pMethods = w->real->pMethods->iVersion >= 3 ? &methods : &version1;
    return rc;
}

void restart(const QString &under, bool armed, const Fault &fault)
{
    std::lock_guard lock(state.mutex);
    // The engine names a file by its full path, its links resolved or not by its version.
    const QFileInfo info(QDir::cleanPath(under));
    // The slash keeps /tmp/a from matching /tmp/ab/x. A file's path gets none, so base.db also
    // covers base.db-journal.
    const QString tail = info.isDir() ? QStringLiteral("/") : QString();
    state.prefix = under.isEmpty() ? std::string() : (info.absoluteFilePath() + tail).toStdString();
    // Only the parent is resolved, because canonicalFilePath returns an empty string for a file
    // that does not exist yet.
    state.canonical = under.isEmpty() ? std::string()
                                      : (QFileInfo(info.absolutePath()).canonicalFilePath() + u'/' + info.fileName() + tail)
                                            .toStdString();
    state.armed = armed;
    state.failing = false;
    state.fault = fault;
    state.writes = 0;
    state.syncs = 0;
    state.failures = 0;
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Must come before the registration below, or the search would return this wrapper and its
        // opens would call themselves.
        state.below = sqlite3_vfs_find(nullptr);
        state.vfs = *state.below;
        state.vfs.zName = "vestramo-failing";
        state.vfs.pNext = nullptr;
        // Room for both records; openFile relies on it when it places the real one at w + 1.
        state.vfs.szOsFile = int(sizeof(File)) + state.below->szOsFile;
        state.vfs.xOpen = openFile;
        sqlite3_vfs_register(&state.vfs, 1);
    });
}

void count(const QString &under) { restart(under, false, Fault{}); }

void arm(const Fault &fault, const QString &under) { restart(under, true, fault); }

void disarm()
{
    std::lock_guard lock(state.mutex);
    // The watched paths and counters are left alone, so writes() and syncs() keep growing until
    // the next restart.
    state.armed = false;
    state.failing = false;
}

int writes()
{
    std::lock_guard lock(state.mutex);
    return state.writes;
}

int syncs()
{
    std::lock_guard lock(state.mutex);
    return state.syncs;
}

int failures()
{
    std::lock_guard lock(state.mutex);
    return state.failures;
}

} // namespace failingvfs
