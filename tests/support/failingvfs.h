#pragma once
// A file system below the program's that makes a chosen write or sync fail, as a disk
// that fills or a share that drops would: an engine file system (VFS) wrapping the one
// the engine used by default, counting every write and sync of the files it opens.
//
// A test installs it once, before the first data base opens (initTestCase): it then sits
// below the program's journal buffer (platform/journalbuffer.cpp), which wraps whatever
// file system is the default when the first connection opens, so a failed write reaches
// the buffer as the real one would. Installed later, it sits above the buffer.
//
// The usual use: count a road's writes, then run it again once per k, failing the k-th:
//     failingvfs::install();                       // once
//     failingvfs::count();  runTheRoad();  const int n = failingvfs::writes();
//     for (int k = 1; k <= n; ++k) {
//         restoreTheFiles();
//         failingvfs::arm({failingvfs::Operation::Write, k, failingvfs::Outcome::Full, failingvfs::Span::Once});
//         runTheRoad();  checkFilesAndReport();
//     }
//     failingvfs::disarm();
// Only the files that `under` names are counted and failed: those of a folder, or for a
// file's path the file and its journal (whose path begins with it), or for a journal's path
// the journal alone; every file when it is empty. The others (a test's own scratch bases)
// go through.

#include <QString>

namespace failingvfs {

enum class Operation { Write, Sync };
enum class Outcome {
    Full,       // SQLITE_FULL: no space left
    IoError,    // SQLITE_IOERR_WRITE (a write) or SQLITE_IOERR_FSYNC (a sync)
    ShortWrite, // a write: its first half reaches the file, then SQLITE_FULL (as ENOSPC midway)
};
enum class Span {
    Once,   // the k-th operation fails, every other goes through ("space comes back")
    Lasting // the k-th and every later write and sync fail (a full disk, a failed device)
};

struct Fault {
    Operation operation = Operation::Write;
    int k = 1; // 1 for the first operation of that kind after `arm`
    Outcome outcome = Outcome::Full;
    Span span = Span::Once;
};

// Registers the file system (named "vestramo-failing") as the engine's default. Once per
// process; later calls do nothing.
void install();

// Counts from zero, failing nothing: the writes and syncs of the files `under` names.
void count(const QString &under = QString());
// Counts from zero, and fails as `fault` says the files `under` names.
void arm(const Fault &fault, const QString &under = QString());
// Fails nothing more; the counts go on.
void disarm();

// Writes and syncs counted since the last `count` or `arm` (those that failed included).
int writes();
int syncs();
// Operations failed since the last `arm`.
int failures();

} // namespace failingvfs
