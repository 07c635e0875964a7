// The table cursor against raw prepared SQLite statements, on one file in one run:
// N rows written one commit per row (as the stock procedures write; then N more without
// syncs, for the processor time), then N seeks on the
// primary key, each reading the whole record.
// Usage: bench_cursor [N]   (default 20000)

#include "platform/tablecursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/chrono.h"
#include "bench/rawsqlite.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Times the table cursor and SQLite's C API on the same work, then prints the cost of each and
// their ratios. Four tables of one shape share a file: the first cursor and raw pair is filled
// with syncs on, then syncs are turned off on both connections and the second pair is filled. The
// seeks read the first pair, so they need its writes to have run with the same keys. Opening a
// cursor or preparing a statement stays outside the clocks.
db::TableDef table(const QString &name)
{
    // rawWrites inserts without a column list, so this column order is also its binding order:
    // code, lot, quantity, label.
    return {name,
            {db::text(name + "_CODE", 20), db::longField(name + "_LOT"), db::dbl(name + "_QTE"),
             db::text(name + "_LIB", 40)},
            {db::primaryKey({name + "_CODE"})}};
}

// The keys are made before the clocks start: both sides get them ready-made.
struct Keys {
    QStringList written;      // in order of writing
    QStringList sought;       // every key once, in a scattered order
    // The raw side binds pointers into these arrays without copying, so they must stay unchanged
    // while its loops run.
    QByteArrayList writtenUtf8;
    QByteArrayList soughtUtf8;
};

Keys makeKeys(int n)
{
    Keys keys;
    for (int i = 0; i < n; ++i) {
        // Seven padded digits: 42 gives ART0000042, and text order follows number order below ten
        // million.
        keys.written.append(QStringLiteral("ART%1").arg(i, 7, 10, QLatin1Char('0')));
        keys.writtenUtf8.append(keys.written.last().toUtf8());
    }
    for (int i = 0; i < n; ++i) {
        // 7919 is prime, so the stride visits each index once unless n is a multiple of it: with n
        // = 20000 the indexes go 0, 7919, 15838, 3757. The 64-bit product avoids an int overflow
        // that would start at i = 271182.
        keys.sought.append(keys.written.at(int((qint64(i) * 7919) % n)));
        keys.soughtUtf8.append(keys.sought.last().toUtf8());
    }
    return keys;
}

using bench::check;

bench::Duree cursorWrites(const db::Database &base, const QString &table, const Keys &keys, int n)
{
    db::TableCursor cursor(base, table);
    const bench::Chrono timer;
    for (int i = 0; i < n; ++i) {
        cursor.addNew();
        cursor.setField(table + QStringLiteral("_CODE"), keys.written.at(i));
        cursor.setField(table + QStringLiteral("_LOT"), i);
        cursor.setField(table + QStringLiteral("_QTE"), i * 0.5);
        cursor.setField(table + QStringLiteral("_LIB"), QStringLiteral("Article de test"));
        cursor.update();
    }
    return timer.ecoule();
}

double cursorSeeks(const db::Database &base, const Keys &keys, int n, double &sum)
{
    db::TableCursor cursor(base, QStringLiteral("TCUR"));
    cursor.setIndex(QStringLiteral("PrimaryKey"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        cursor.seek(QStringLiteral("="), {keys.sought.at(i)});
        // The field is read without testing for a match: each sought key was written to TCUR
        // earlier.
        sum += cursor.field(QStringLiteral("TCUR_QTE")).toDouble();
    }
    return double(timer.nsecsElapsed());
}

bench::Duree rawWrites(sqlite3 *raw, const char *table, const Keys &keys, int n)
{
    sqlite3_stmt *insert = nullptr;
    const QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES (?, ?, ?, ?)";
    check(sqlite3_prepare_v2(raw, sql.constData(), -1, &insert, nullptr), raw, "prepare insert");
    const QByteArray label = QByteArrayLiteral("Article de test");
    const bench::Chrono timer;
    for (int i = 0; i < n; ++i) {
        const QByteArray &code = keys.writtenUtf8.at(i);
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, i);
        sqlite3_bind_double(insert, 3, i * 0.5);
        sqlite3_bind_text(insert, 4, label.constData(), int(label.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), raw, "insert");
        // A stepped statement must be reset before it accepts new bindings; the next row then
        // rebinds all four.
        sqlite3_reset(insert);
    }
    const bench::Duree elapsed = timer.ecoule();
    sqlite3_finalize(insert);
    return elapsed;
}

double rawSeeks(sqlite3 *raw, const Keys &keys, int n, double &sum)
{
    sqlite3_stmt *select = nullptr;
    // The rowid takes column 0, so code, lot, quantity and label are read at 1 to 4.
    check(sqlite3_prepare_v2(raw, "SELECT rowid, TRAW_CODE, TRAW_LOT, TRAW_QTE, TRAW_LIB FROM TRAW WHERE TRAW_CODE = ?",
                             -1, &select, nullptr),
          raw, "prepare select");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        const QByteArray &code = keys.soughtUtf8.at(i);
        sqlite3_bind_text(select, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) {
            // The whole record, as the cursor reads it.
            sum += sqlite3_column_double(select, 3) + double(sqlite3_column_int64(select, 0) + sqlite3_column_int64(select, 2));
            sum += sqlite3_column_bytes(select, 1) + sqlite3_column_bytes(select, 4);
            sum += sqlite3_column_text(select, 1)[0] + sqlite3_column_text(select, 4)[0];
        }
        sqlite3_reset(select);
    }
    const double elapsed = double(timer.nsecsElapsed());
    sqlite3_finalize(select);
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Text that is not a number gives 0 from atoi and stops here too; n later serves as a modulus
    // and a divisor.
    if (n <= 0)
        return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));

    db::Database base = db::Database::create(path);
    // Written as the program writes, then again, into tables of their own, without syncs.
    for (const char *name : {"TCUR", "TRAW", "TCURS", "TRAWS"})
        base.createTable(table(QString::fromLatin1(name)));

    sqlite3 *raw = bench::openRaw(path);

    const Keys keys = makeKeys(n);
    const bench::Duree cursorWrite = cursorWrites(base, QStringLiteral("TCUR"), keys, n);
    const bench::Duree rawWrite = rawWrites(raw, "TRAW", keys, n);
    bench::syncs(base, false);
    bench::syncs(raw, false);
    // The same keys come again, which the primary key would refuse in TCUR and TRAW, hence the
    // second pair of tables.
    const bench::Duree cursorWriteSansSync = cursorWrites(base, QStringLiteral("TCURS"), keys, n);
    const bench::Duree rawWriteSansSync = rawWrites(raw, "TRAWS", keys, n);
    // The two sums are not comparable: the cursor side adds the quantity alone, the raw side
    // something from each column.
    double cursorSum = 0, rawSum = 0;
    const double cursorSeek = cursorSeeks(base, keys, n, cursorSum);
    const double rawSeek = rawSeeks(raw, keys, n, rawSum);
    sqlite3_close(raw);

    // Nanoseconds over n, then over 1000, give microseconds per seek: 40,000,000 ns for 20000
    // seeks is 2.00.
    std::printf("# N=%d  cursor seek %.2f us, raw %.2f\n", n, cursorSeek / n / 1000, rawSeek / n / 1000);
    bench::ratios("cursor_write", cursorWrite / n, rawWrite / n, cursorWriteSansSync / n, rawWriteSansSync / n, 2);
    std::printf("RATIO cursor_seek %.2f target<=3\n", cursorSeek / rawSeek);
    return 0;
}
