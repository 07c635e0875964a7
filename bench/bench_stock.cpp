// The stock entry and the reservation against raw prepared SQLite statements doing the
// same row reads and writes, one transaction per call on each side, each side on its own
// copy of the same stock file.
// Entry: an article managed by lots with place rows, no earlier entry of the same
// references: earlier-entry search, article read and update, last lot, new lot and its
// quantity, movement, places read and a place row added.
// The calls run in rounds, each side in turn on its own articles; the best round of
// each side counts, so that a busy machine does not weigh on one side only.
// Usage: bench_stock [calls]   (default 2000)

#include "app/stock_run.h"
#include "platform/fixed4.h"
#include "platform/prompts.h"
#include "shell/etat.h"
#include "shell/schema_stock.h"
#include "stock/entree.h"
#include "stock/reservation.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include "bench/chrono.h"
#include "bench/rawsqlite.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

using bench::check;

// Codes are padded to six digits, so code(42) is ART000042. createStock, the program's calls and
// the raw bindings all build their keys here, which is what makes both sides hit the same
// articles.
QString code(int i)
{
    return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
}

// A stock file with n lot articles: two lots, their two entries and one place row each.
void createStock(const QString &path, int n)
{
    db::Database base = db::Database::create(path);
    for (const db::TableDef &t : schema::stockTables())
        base.createTable(t);
    base.insertRows(QStringLiteral("TPARA"), {QStringLiteral("TPARA_NBRDEC"), QStringLiteral("TPARA_GestLots"),
                                              QStringLiteral("TPARA_MultiEmpl")},
                    {{3, true, false}});
    base.insertRows(QStringLiteral("TSITE"), {QStringLiteral("TSITE_Code"), QStringLiteral("TSITE_LIBELLE")},
                    {{QStringLiteral("S1"), QStringLiteral("Usine")}});
    // Rows are gathered first so that each table is filled by a single insertRows call. The values
    // in each row must stay in the order of the column names given further down.
    QList<db::Values> articles, lots, mvts, places;
    for (int i = 0; i < n; ++i) {
        articles.append({code(i), QStringLiteral("Article"), QStringLiteral("F"), 10.0, 0.0, db::Value::currency(2.0),
                         30.0, true, 0.0, 0.0});
        // Lots 1 and 2 hold 4 and 6, which add up to the 10 available on the article. The next
        // free lot number is therefore 3.
        lots.append({code(i), 1, 4.0});
        lots.append({code(i), 2, 6.0});
        // The references OLD1 and OLD2 can't equal the OF references used by the timed entries, so
        // the search for an earlier entry comes back empty, as the bench intends.
        for (int lot = 1; lot <= 2; ++lot)
            mvts.append({code(i), QStringLiteral("E"), lot * 2.0, 2.0, QDate(2024, 1, lot), QStringLiteral("OLD%1").arg(lot),
                         QString(), lot, QString()});
        // Only lot 1 gets a place, at post 1. The timed entries go to post 2, so they add a place
        // row and don't hit this one.
        places.append({code(i), QStringLiteral("S1"), QStringLiteral("A"), QStringLiteral("1"), 1, 4.0});
    }
    base.insertRows(QStringLiteral("TARTI"),
                    {"TARTI_CODART", "TARTI_LIBART", "TARTI_TYPE", "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP",
                     "TARTI_COEFU1", "TARTI_GESTLOTS", "TARTI_PVU1", "TARTI_PVU2"},
                    articles);
    base.insertRows(QStringLiteral("TARTIS"), {"TARTIS_CODART", "TARTIS_LOT", "TARTIS_QTE"}, lots);
    base.insertRows(QStringLiteral("TMVTS"),
                    {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_QTE", "TMVTS_PU", "TMVTS_DATE", "TMVTS_IMP1", "TMVTS_IMP2",
                     "TMVTS_LOT", "TMVTS_Nature"},
                    mvts);
    base.insertRows(QStringLiteral("TARTI_LOC"),
                    {"TARTI_LOC_Codart", "TARTI_LOC_Site", "TARTI_LOC_Allee", "TARTI_LOC_Poste", "TARTI_LOC_lot",
                     "TARTI_LOC_QTE"},
                    places);
}

// Enters 5 units once for each article in [from, to) and returns the total time, which the caller
// divides. A range should be entered only once per file: a second pass would meet its own
// references and no longer measure a first entry. A failed call ends the process, because a
// partial run would give a false time.
bench::Duree ourEntries(int from, int to)
{
    using namespace stock;
    const bench::Chrono timer;
    for (int i = from; i < to; ++i) {
        const Contexte &c = app::Stock_Run();
        Bloc_Stock p(c); // a record of its own per call, as the program makes it
        p.CodArt = code(i);
        p.Rs_Articles.seek(QStringLiteral("="), {p.CodArt});
        // These values have to agree with the constants in rawEntries: 5 units at 3.5, the date
        // 2024-06-10, the reference OF plus the unpadded index, and the place S1, A, 2. Change one
        // side and the two no longer write the same rows.
        p.Qte = 5;
        p.PU = num::Fixed4::fromDouble(3.5);
        p.DateMvt = QDate(2024, 6, 10);
        p.IMP1 = QStringLiteral("OF%1").arg(i);
        p.IMP2 = QString();
        p.Site = QStringLiteral("S1");
        p.Allee = QStringLiteral("A");
        p.Poste = QStringLiteral("2");
        if (!ST_IN(c, p)) {
            std::fprintf(stderr, "ST_IN failed\n");
            std::exit(1);
        }
    }
    return timer.ecoule();
}

// Reserves 1.5 on each article in [from, to). main runs it after ourEntries on the same range, so
// both sides reserve on articles that have already had their entry.
bench::Duree ourReservations(int from, int to)
{
    const bench::Chrono timer;
    for (int i = from; i < to; ++i) {
        // The three variables are made anew for each call, so a call starts from 1.5 and two zeros
        // whatever the call before left in them.
        db::Value quantite(1.5);
        double libre = 0, reserve = 0;
        if (!stock::ST_res0(app::Stock_Run(), code(i), quantite, libre, reserve)) {
            std::fprintf(stderr, "ST_res0 failed\n");
            std::exit(1);
        }
    }
    return timer.ecoule();
}

// The statements are prepared once, when the object is built and before a clock starts, so the raw
// times contain no SQL parsing. The pointers have no value until the constructor body has run.
struct Raw : bench::RawConnection {
    sqlite3_stmt *earlier, *article, *updateArticle, *lastLot, *insertLot, *updateLot, *insertMvt,
        *places, *insertPlace, *updateReservation;

    explicit Raw(const QString &path) : RawConnection(path)
    {
        earlier = prepare("SELECT TMVTS_LOT FROM TMVTS WHERE TMVTS_CODART = ? AND TMVTS_CODMVT = 'E' AND TMVTS_QTE > 0 "
                          "AND trim(coalesce(TMVTS_IMP1, '') || coalesce(TMVTS_IMP2, '')) <> '' "
                          "AND TMVTS_IMP1 = ? AND TMVTS_IMP2 = ? ORDER BY rowid LIMIT 1");
        // The rowid is fetched along with the row so that the updates can address it directly
        // without searching by code again. It takes column 0, so the table's own columns start at
        // 1, in their declared order.
        article = prepare("SELECT rowid, * FROM TARTI WHERE TARTI_CODART = ?");
        updateArticle = prepare("UPDATE TARTI SET TARTI_PMP = ?, TARTI_QTEDISP = ?, TARTI_PVU1 = ? WHERE rowid = ?");
        // Descending order with a limit of one gives the highest lot below 32000; numbers from
        // 32000 up don't count towards the next lot.
        lastLot = prepare("SELECT rowid, TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = ? AND TARTIS_LOT < 32000 "
                          "ORDER BY TARTIS_LOT DESC LIMIT 1");
        // The lot is created with quantity 0 and filled by updateLot, so a new lot costs two
        // writes, an insert and an update.
        insertLot = prepare("INSERT INTO TARTIS (TARTIS_CODART, TARTIS_LOT, TARTIS_QTE) VALUES (?, ?, 0)");
        updateLot = prepare("UPDATE TARTIS SET TARTIS_QTE = ? WHERE rowid = ?");
        // The placeholders run code, price, date, quantity, two references, lot. Price is
        // therefore parameter 2 and quantity parameter 4, not the order createStock uses for the
        // same table.
        insertMvt = prepare("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_PU, TMVTS_DATE, TMVTS_QTE, TMVTS_IMP1, "
                            "TMVTS_IMP2, TMVTS_LOT, TMVTS_Nature) VALUES (?, 'E', ?, ?, ?, ?, ?, ?, '')");
        places = prepare("SELECT rowid, * FROM TARTI_LOC WHERE TARTI_LOC_CODART = ?");
        insertPlace = prepare("INSERT INTO TARTI_LOC (TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_Allee, TARTI_LOC_Poste, "
                              "TARTI_LOC_lot, TARTI_LOC_QTE) VALUES (?, 'S1', 'A', '2', ?, ?)");
        updateReservation = prepare("UPDATE TARTI SET TARTI_QTERES = ?, TARTI_QTEDISP = ? WHERE rowid = ?");
    }
    // Steps a reading statement to its first row; the caller resets it.
    bool row(sqlite3_stmt *s)
    {
        // Having no row is a normal answer here: rawEntries counts on false both for the missing
        // earlier entry and for the end of its loop over the places.
        const int rc = sqlite3_step(s);
        check(rc, db, "read");
        return rc == SQLITE_ROW;
    }
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The bytes must stay alive
    // and unchanged until the statement has run, so callers pass arrays that outlast the loop and
    // bind again before each use.
    void text(sqlite3_stmt *s, int i, const QByteArray &t) { sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_STATIC); }
};

bench::Duree rawEntries(Raw &raw, int from, int to)
{
    // Codes and references are converted to UTF-8 before the clock starts. The hashes also own the
    // bytes that the statements point to during the loop.
    QHash<int, QByteArray> codes, refs;
    for (int i = from; i < to; ++i) {
        codes.insert(i, code(i).toUtf8());
        refs.insert(i, QStringLiteral("OF%1").arg(i).toUtf8());
    }
    const QByteArray date = QByteArrayLiteral("2024-06-10"), empty;
    const bench::Chrono timer;
    for (int i = from; i < to; ++i) {
        raw.run(raw.begin, "begin");
        raw.text(raw.earlier, 1, codes[i]);
        raw.text(raw.earlier, 2, refs[i]);
        raw.text(raw.earlier, 3, empty);
        // A hit would mean that the reference had already been entered and that the case measured
        // is no longer the one intended, so the run stops.
        if (raw.row(raw.earlier))
            std::exit(1);
        // A statement that has been stepped refuses new bindings until it is reset. Each read here
        // is reset before the next article binds it again.
        sqlite3_reset(raw.earlier);

        raw.text(raw.article, 1, codes[i]);
        raw.row(raw.article);
        // Column values must be taken before the reset, which ends access to the current row.
        const qint64 articleId = sqlite3_column_int64(raw.article, 0);
        const double libre = sqlite3_column_double(raw.article, 7);
        sqlite3_reset(raw.article);
        // The constants are worked out beforehand: 10 units at 2.0 and 5 at 3.5 average 37.5 / 15
        // = 2.5, written as 25000 with four implied decimals. The 3.25 below is 2.5 raised by the
        // article's 30 percent.
        sqlite3_bind_int64(raw.updateArticle, 1, 25000);
        sqlite3_bind_double(raw.updateArticle, 2, libre + 5);
        sqlite3_bind_double(raw.updateArticle, 3, 3.25);
        sqlite3_bind_int64(raw.updateArticle, 4, articleId);
        raw.run(raw.updateArticle, "article");

        raw.text(raw.lastLot, 1, codes[i]);
        raw.row(raw.lastLot);
        // For a freshly made article the last lot is 2, so this gives 3.
        const int lot = sqlite3_column_int(raw.lastLot, 1) + 1;
        sqlite3_reset(raw.lastLot);
        raw.text(raw.insertLot, 1, codes[i]);
        sqlite3_bind_int(raw.insertLot, 2, lot);
        raw.run(raw.insertLot, "lot");
        sqlite3_bind_double(raw.updateLot, 1, 5);
        // The rowid must be read before the movement or place is inserted, since each insert on
        // this connection replaces it.
        sqlite3_bind_int64(raw.updateLot, 2, sqlite3_last_insert_rowid(raw.db));
        raw.run(raw.updateLot, "lot quantity");

        raw.text(raw.insertMvt, 1, codes[i]);
        sqlite3_bind_double(raw.insertMvt, 2, 3.5);
        raw.text(raw.insertMvt, 3, date);
        sqlite3_bind_double(raw.insertMvt, 4, 5);
        raw.text(raw.insertMvt, 5, refs[i]);
        raw.text(raw.insertMvt, 6, empty);
        sqlite3_bind_int(raw.insertMvt, 7, lot);
        raw.run(raw.insertMvt, "movement");

        raw.text(raw.places, 1, codes[i]);
        // The body is empty on purpose: stepping over the rows is the work being measured, and no
        // column is needed.
        while (raw.row(raw.places)) {
        }
        sqlite3_reset(raw.places);
        raw.text(raw.insertPlace, 1, codes[i]);
        sqlite3_bind_int(raw.insertPlace, 2, lot);
        sqlite3_bind_double(raw.insertPlace, 3, 5);
        raw.run(raw.insertPlace, "place");
        raw.run(raw.commit, "commit");
    }
    return timer.ecoule();
}

bench::Duree rawReservations(Raw &raw, int from, int to)
{
    QHash<int, QByteArray> codes;
    for (int i = from; i < to; ++i)
        codes.insert(i, code(i).toUtf8());
    const bench::Chrono timer;
    for (int i = from; i < to; ++i) {
        raw.run(raw.begin, "begin");
        raw.text(raw.article, 1, codes[i]);
        raw.row(raw.article);
        const qint64 id = sqlite3_column_int64(raw.article, 0);
        const double libre = sqlite3_column_double(raw.article, 7);
        const double reserve = sqlite3_column_double(raw.article, 8);
        sqlite3_reset(raw.article);
        // What is added to the reserved quantity is taken from the free one, so the sum of the two
        // values written equals the sum read.
        sqlite3_bind_double(raw.updateReservation, 1, reserve + 1.5);
        sqlite3_bind_double(raw.updateReservation, 2, libre - 1.5);
        sqlite3_bind_int64(raw.updateReservation, 3, id);
        raw.run(raw.updateReservation, "reservation");
        raw.run(raw.commit, "commit");
    }
    return timer.ecoule();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    // With fewer than 5 calls perRound would be 0 and the divisions per call would fail. Text that
    // isn't a number gives 0 and stops here too.
    if (n < 5)
        return 1;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("ours"));
    const QString ours = dir.filePath(QStringLiteral("ours/BRUNELDA.MDB"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
    // With 2000 calls the first pass uses articles 0 to 1999 and the second 2000 to 3999.
    createStock(ours, 2 * n); // the articles of the second pass are fresh ones
    createStock(rawPath, 2 * n);

    // The paths must be set before Ouvre_Stock, which takes no argument.
    shell::Chemins.Chemin_Stock = dir.filePath(QStringLiteral("ours/"));
    shell::Chemins.Fichier_Stock = QStringLiteral("BRUNELDA.MDB");
    // The raw statements always write lots and places, so the comparison only holds if the program
    // has both switched on.
    if (!app::Ouvre_Stock() || !app::Stock_Run().Parametres.Par_GestLots || !app::Stock_Run().Parametres.Multi_Site)
        return 1;
    Raw raw(rawPath);

    constexpr int Rounds = 5;
    // 2000 calls give 400 per round. A remainder is dropped: 2003 also gives 400.
    const int perRound = n / Rounds;
    // The best round per call of each side: entry, raw entry, reservation, raw reservation.
    const auto rounds = [&](int first) {
        // A start value far above any real time, so the first round always replaces it.
        constexpr bench::Duree Never{1e300, 1e300};
        std::array<bench::Duree, 4> best{Never, Never, Never, Never};
        for (int r = 0; r < Rounds; ++r) {
            // With first = 0 and 400 per round, round 2 covers articles 800 to 1199. Ranges never
            // overlap, so each article sees one entry and then one reservation on each side.
            const int from = first + r * perRound, to = from + perRound;
            best[0] = bench::meilleure(best[0], ourEntries(from, to) / perRound);
            best[1] = bench::meilleure(best[1], rawEntries(raw, from, to) / perRound);
            best[2] = bench::meilleure(best[2], ourReservations(from, to) / perRound);
            best[3] = bench::meilleure(best[3], rawReservations(raw, from, to) / perRound);
        }
        return best;
    };
    const std::array<bench::Duree, 4> durable = rounds(0);
    // Syncs are turned off on both connections only after the durable pass, and stay off for the
    // second.
    bench::syncs(shell::Bases.Base_Stock, false);
    bench::syncs(raw.db, false);
    const std::array<bench::Duree, 4> sansSync = rounds(n);

    std::printf("# %d calls in %d rounds, then again without syncs, best round per call\n", n, Rounds);
    bench::ratios("stock_entry", durable[0], durable[1], sansSync[0], sansSync[1], 3);
    bench::ratios("stock_reservation", durable[2], durable[3], sansSync[2], sansSync[3], 3);
    // The stock is closed and the global handles are dropped while the temporary folder still
    // exists; as globals they would otherwise outlive main's locals.
    app::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
