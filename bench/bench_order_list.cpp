// The order window's list tab on 20,000 orders read again from its query (as the refresh
// and the grid tools do) until its first screen is painted, against Qt's own table view
// over a query model, already shown, given the same query again and painting the same
// first screen, in the same run. The whole window's opening (its record tab, panels,
// rights and parameters besides the list) is printed beside a table view and its model
// made and painted, for information. One window of
// each kind is opened and closed first, so that the one-off set-up of fonts and styles of
// the first window of a process is not counted against either.
#include "app/stock_run.h"
#include "bench/median.h"
#include "bench/premierecran.h"
#include "demo/familybuilder.h"
#include "orders/forfa.h"
#include "platform/gridview.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "tests/support/basesof.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Orders = 20000;
constexpr int Repeats = 7;
const QString ListQuery = QStringLiteral("select * from TOFA order by TOFA_NUMOF DESC");

void fillOrders(const db::Database &plan)
{
    QList<db::Values> rows;
    const QDate first(2024, 1, 1);
    for (int i = 1; i <= Orders; ++i)
        rows.append({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), first.addDays(i % 700),
                     QStringLiteral("ART%1").arg(i % 997), QStringLiteral("00"), QStringLiteral("00"),
                     QStringLiteral("A%1").arg(i % 5000, 4, 10, QLatin1Char('0')), double(i % 50) + 0.5, i % 3 == 0,
                     i % 7 == 0 ? db::Value(QStringLiteral("T")) : db::Value()});
    plan.insertRows(QStringLiteral("TOFA"),
                    {"TOFA_NumOF", "TOFA_Date", "TOFA_CodArt", "TOFA_VarGam", "TOFA_Varnom", "TOFA_IMPUT", "TOFA_Qte",
                     "TOFA_EDITE", "TOFA_EtatCloture"},
                    rows);
}

// The order window, from its construction to its list painted; -1 on failure.
double openWindow(QSize *listSize = nullptr)
{
    QElapsedTimer t;
    t.start();
    auto *w = new orders::FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
    const bool ok = bench::firstScreen(*w, *w->DBG_Liste);
    const double ms = t.nsecsElapsed() / 1e6;
    if (listSize)
        *listSize = w->DBG_Liste->size();
    delete w;
    return ok ? ms : -1;
}

// The list of an open order window read again and painted; -1 on failure.
double openList(orders::FORFA &w)
{
    QElapsedTimer t;
    t.start();
    const bool painted = bench::paintedAfter(*w.DBG_Liste, [&] { w.Actualiser(); });
    const double ms = t.nsecsElapsed() / 1e6;
    return painted && w.DBG_Liste->grid()->rowCount() > 0 ? ms : -1;
}

// The query given again to a shown view's model and painted; -1 on failure.
double refreshPeer(const QSqlDatabase &peer, QSqlQueryModel &model, QTableView &v)
{
    QElapsedTimer t;
    t.start();
    const bool painted = bench::paintedAfter(v, [&] { model.setQuery(ListQuery, peer); });
    const double ms = t.nsecsElapsed() / 1e6;
    return painted && model.rowCount() > 0 ? ms : -1;
}

double openPeer(const QSqlDatabase &peer, const QSize &size)
{
    QElapsedTimer t;
    t.start();
    QSqlQueryModel model;
    model.setQuery(ListQuery, peer);
    QTableView v;
    v.setModel(&model);
    v.resize(size);
    const bool ok = bench::firstScreen(v, v) && model.rowCount() > 0;
    return ok ? t.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const demo::Family family = demo::createFamily(dir.path() + QStringLiteral("/"));
    shell::Bases.Base_Plan = db::Database::open(family.planPath);
    shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(family.stockPath, QStringLiteral("stock"));
    const QFileInfo stockFile(family.stockPath);
    shell::Chemins.Chemin_Stock = stockFile.absolutePath() + QLatin1Char('/');
    shell::Chemins.Fichier_Stock = stockFile.fileName();
    shell::Session.Profil_Courant = QStringLiteral("*");
    if (!app::Ouvre_Stock())
        return 1;
    fillOrders(shell::Bases.Base_Plan);

    QSqlDatabase peer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
    peer.setDatabaseName(family.planPath);
    if (!peer.open())
        return 1;
    QSize size;
    if (openWindow(&size) < 0 || openPeer(peer, size) < 0) // the first window of each kind
        return 1;

    QList<double> window, list, stock, refreshed;
    {
        orders::FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        if (!bench::firstScreen(w, *w.DBG_Liste))
            return 1;
        QSqlQueryModel model;
        model.setQuery(ListQuery, peer);
        QTableView v;
        v.setModel(&model);
        v.resize(size);
        if (!bench::firstScreen(v, v))
            return 1;
        for (int k = 0; k < Repeats; ++k) {
            list << openList(w);
            refreshed << refreshPeer(peer, model, v);
            stock << openPeer(peer, size);
            window << openWindow();
            if (list.last() < 0 || refreshed.last() < 0 || stock.last() < 0 || window.last() < 0)
                return 1;
        }
    }
    const double l = bench::median(list), r = bench::median(refreshed), p = bench::median(stock),
                 w = bench::median(window);
    std::printf("%d orders; list tab read again and painted %.3f ms, shown table view given its query again and "
                "painted %.3f ms; whole order window opened with its list painted %.3f ms, table view over a query "
                "model made and painted %.3f ms (%.2f x; medians of %d)\n",
                Orders, l, r, w, p, w / p, Repeats);
    std::printf("RATIO order_list_open %.2f target<=1\n", l / r);
    std::fflush(stdout);
    peer.close();
    shell::Fin_Execution(); // the data bases closed as the program closes them
    return 0;
}
