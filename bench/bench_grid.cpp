// Opening a bound grid on a 100,000-row table and drawing its first screen (one window
// of rows read; the list is counted right after), against Qt's own table view over a
// query model of the same query limited to the rows of that screen, made and painted in
// the same run, each timed once its first screen is painted; and the grid's own part, reading and
// formatting the cells of that screen, against raw SQLite stepping through the query for
// those rows alone, its statement prepared once as the grid's connection keeps its own.
// A program always has a window open before a grid opens: one view of each kind on
// another table is shown first, so that the one-off set-up of fonts and styles that the
// first view of a process pays is not counted against every grid.
#include "bench/median.h"
#include "bench/premierecran.h"
#include "bench/ordertable.h"
#include "bench/rawsqlite.h"
#include "platform/database.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int TableRows = 100000;
constexpr int Repeats = 7;
constexpr int CheapRepeats = 51;

using bench::median;

// Shows the view and runs the event loop until its cells are on screen.
bool showFirstScreen(QAbstractItemView &g) { return bench::firstScreen(g, g); }

// The rows of the first screen read raw: the statement prepared once (the grid's is kept
// by its connection), each cell read as the engine stores it, by the plainest means; their
// number. Kept apart, as gridPart, so that a profile names each.
[[gnu::noinline]] int queryAlone(bench::RawConnection &raw, sqlite3_stmt *screen, int rows)
{
    sqlite3_bind_int(screen, 1, rows);
    const bench::Cellules_Lues lu = bench::litCellules(screen);
    bench::check(sqlite3_reset(screen), raw.db, "screen");
    return lu.touched ? lu.rows : -1;
}

// The grid's own part: reading and formatting the cells of the first screen, the drawing
// left out.
[[gnu::noinline]] void gridPart(const db::Database &base, int rows)
{
    grid::GridModel m;
    m.setColumns(bench::orderColumns());
    m.setFetchSize(rows, 256);
    m.bind(std::make_shared<grid::RecordSource>(base, bench::ListQuery));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            m.data(m.index(r, c));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const db::Database base = db::Database::create(dir.filePath(QStringLiteral("plan.db")));
    bench::fillOrders(base, TableRows);

    // The window already open: a grid over a small table of another kind.
    base.createTable({QStringLiteral("TSEC"),
                      {db::text(QStringLiteral("TSEC_CodSec"), 3), db::text(QStringLiteral("TSEC_LibSec"), 20)},
                      {db::primaryKey({QStringLiteral("TSEC_CodSec")})}});
    for (int i = 0; i < 20; ++i)
        base.execute(QStringLiteral("INSERT INTO TSEC VALUES (?, ?)"),
                     {QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Section %1").arg(i)});
    grid::GridView open;
    open.setColumns({grid::textColumn(QStringLiteral("Code"), QStringLiteral("TSEC_CodSec"), 3),
                     grid::textColumn(QStringLiteral("Libellé"), QStringLiteral("TSEC_LibSec"), 20)});
    open.resize(400, 300);
    open.bind(std::make_shared<grid::RecordSource>(base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec")));
    if (!showFirstScreen(open))
        return 1;
    // Qt's own view reads the same file through its own connection.
    QSqlDatabase peerBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
    peerBase.setDatabaseName(base.path());
    if (!peerBase.open())
        return 1;
    QSqlQueryModel openPeerModel;
    openPeerModel.setQuery(QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec"), peerBase);
    QTableView openPeer;
    openPeer.setModel(&openPeerModel);
    openPeer.resize(400, 300);
    if (!showFirstScreen(openPeer))
        return 1;

    QList<double> query, shown, peer, data;
    int screenRows = 0;
    for (int k = 0; k < Repeats; ++k) {
        QElapsedTimer t;
        t.start();
        {
            grid::GridView g;
            bench::bindOrderList(g, base);
            if (!showFirstScreen(g))
                return 1;
            shown << t.nsecsElapsed() / 1e6;
            // The rows of the first screen, for the query alone below.
            screenRows = g.rowAt(g.viewport()->height() - 1) + 1;
            if (screenRows <= 0 || g.grid()->fetchedRows() >= TableRows)
                return 1;
            // The count of the list follows the first screen.
            QElapsedTimer limit;
            limit.start();
            while (g.grid()->rowCount() != TableRows && limit.elapsed() < 5000)
                QCoreApplication::processEvents();
            if (g.grid()->rowCount() != TableRows)
                return 1;
        }

        // The peer reads a screen of rows alone (its model would fetch 256), and its time
        // is read at the same point as the grid's: its first screen painted, before the
        // view and its model are destroyed.
        t.restart();
        {
            QSqlQueryModel model;
            model.setQuery(bench::ListQuery + QStringLiteral(" LIMIT %1").arg(screenRows), peerBase);
            QTableView v;
            v.setModel(&model);
            v.resize(1000, 600);
            if (!showFirstScreen(v) || model.rowCount() <= 0)
                return 1;
            peer << t.nsecsElapsed() / 1e6;
        }
    }
    // The grid's own part against the query alone: a fraction of a millisecond each, so
    // timed many times, in turn.
    bench::RawConnection raw(base.path());
    sqlite3_stmt *screen = raw.prepare((bench::ListQuery + QStringLiteral(" LIMIT ?")).toUtf8().constData());
    for (int k = 0; k < CheapRepeats; ++k) {
        QElapsedTimer t;
        t.start();
        if (queryAlone(raw, screen, screenRows) != screenRows)
            return 1;
        query << t.nsecsElapsed() / 1e6;
        t.restart();
        gridPart(base, screenRows);
        data << t.nsecsElapsed() / 1e6;
    }
    const double q = median(query), g = median(shown), p = median(peer), d = median(data);
    std::printf("first screen: %d rows; query %.3f ms, bound grid opened and painted %.3f ms, table view over a "
                "query model %.3f ms, grid's rows read and formatted %.3f ms (medians of %d, the last two of %d)\n",
                screenRows, q, g, p, d, Repeats, CheapRepeats);
    std::printf("RATIO grid_open_vs_qtableview %.2f target<=0.8\n", g / p);
    std::printf("RATIO grid_open_without_drawing %.2f target<=3\n", d / q);
    return 0;
}
