#pragma once
// The raw SQLite side of the benchmarks: a connection that writes a file as the data layer
// writes a family file (same journal, same syncs, same page cache and temporary store,
// same busy wait), so that a ratio weighs our layers and not a cheaper journal or a
// smaller cache.

#include "platform/sqlitedialect.h"

#include <QString>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // The family's text indexes are ordered by the program's NOCASE: a program that reads
    // or writes them with the engine's ASCII one would seek and insert in another order.
    db::sqlite::registerTextRules(raw);
    for (const QString &pragma : db::sqlite::cachePragmas() + db::sqlite::openingPragmas())
        check(sqlite3_exec(raw, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), raw, "pragmas");
    sqlite3_busy_timeout(raw, 10000);
    return raw;
}

// A raw connection with its statements prepared once, finalised with it.
class RawConnection {
public:
    explicit RawConnection(const QString &path) : db(openRaw(path))
    {
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
    }
    ~RawConnection()
    {
        for (sqlite3_stmt *s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    // Attaches another family file under a schema name, kept with the same journal, syncs
    // and page cache, so that one transaction holds both files as the data layer's does.
    void attach(const QString &path, const QString &schema)
    {
        const QByteArray sql = "ATTACH DATABASE '" + path.toUtf8() + "' AS " + schema.toUtf8();
        check(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), db, "attach");
        for (const QString &pragma : db::sqlite::cachePragmas(schema) + db::sqlite::openingPragmas(schema))
            check(sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), db, "pragmas");
    }

    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db, sql);
        m_statements.push_back(s);
        return s;
    }
    // Steps a statement through all its rows (a write has none), then resets it.
    void run(sqlite3_stmt *s, const char *what)
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        check(rc, db, what);
        sqlite3_reset(s);
    }

    sqlite3 *db;
    sqlite3_stmt *begin, *commit;

private:
    std::vector<sqlite3_stmt *> m_statements;
};

// A text key looked up by the bytes of a column, without a copy.
struct Hache {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
};
template <typename T>
using Table = std::unordered_map<std::string, T, Hache, std::equal_to<>>;

inline std::string_view vue(sqlite3_stmt *s, int i)
{
    return {reinterpret_cast<const char *>(sqlite3_column_text(s, i)), size_t(sqlite3_column_bytes(s, i))};
}

// Steps a statement through all its rows, each cell read as the engine stores it (a text's
// first byte and size), as a plain program using them would; the rows, and whether any
// cell held something.
struct Cellules_Lues {
    int rows = 0;
    bool touched = false;
};
inline Cellules_Lues litCellules(sqlite3_stmt *s)
{
    Cellules_Lues lu;
    quint64 touched = 0; // wraps around rather than overflows
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(s);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                touched += quint64(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                touched += quint64(qint64(sqlite3_column_double(s, c)));
                break;
            case SQLITE_NULL:
                break;
            default:
                touched += *sqlite3_column_text(s, c) + sqlite3_column_bytes(s, c);
                break;
            }
        }
        ++lu.rows;
    }
    lu.touched = touched != 0;
    return lu;
}

} // namespace bench
