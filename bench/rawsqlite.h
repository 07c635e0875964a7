#pragma once
// The raw SQLite side of the benchmarks: a connection that writes a file as the data layer
// writes a family file (same journal, same syncs, same busy wait), so that a ratio weighs
// our layers and not a cheaper journal.

#include "platform/sqlitedialect.h"

#include <QString>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline void check(int rc, sqlite3 *raw, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(raw));
        std::exit(1);
    }
}

inline sqlite3 *openRaw(const QString &path)
{
    sqlite3 *raw = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), raw, "open");
    for (const QString &pragma : db::sqlite::openingPragmas())
        check(sqlite3_exec(raw, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), raw, "pragmas");
    sqlite3_busy_timeout(raw, 10000);
    return raw;
}

} // namespace bench
