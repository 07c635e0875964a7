// Opening the plan grid on 50,000 plan lines and drawing its first screen (columns and
// looks, one window of rows read, each row's colours and lateness marker from its cells,
// the articles on screen read once each), against the platform grid's plain first screen
// on a 50,000-row table in the same run: the plan grid's own work should add at most half
// of what every other window's grid costs. Then a jump to the end of the plan, which
// must read only the rows drawn there.
#include "bench/median.h"
#include "bench/ordertable.h"
#include "bench/premierecran.h"
#include "platform/database.h"
#include "platform/gridview.h"
#include "scheduling/plan_lignes.h"
#include "shell/schema_plan.h"
#include "shell/schema_stock.h"
#include "stock/contexte.h"
#include "workbench/vuegrilleplan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Lignes = 50000;
constexpr int Articles = 800;
constexpr int Repeats = 7;

QString article(int i) { return QStringLiteral("ART%1").arg(i % Articles, 5, 10, QLatin1Char('0')); }

void creePlan(const db::Database &plan, const db::Database &stock)
{
    for (const db::TableDef &t : schema::planTables())
        plan.createTable(t);
    for (const db::TableDef &t : schema::stockTables())
        stock.createTable(t);
    QList<db::Values> articles;
    for (int i = 0; i < Articles; ++i)
        articles.append({article(i), QStringLiteral("Article %1").arg(i), QStringLiteral("F"), i % 7 == 0});
    stock.insertRows(QStringLiteral("TARTI"), {"TARTI_CODART", "TARTI_LIBART", "TARTI_TYPE", "TARTI_PasdOF"}, articles);
    QList<db::Values> lignes;
    const QDate base = QDate::currentDate();
    for (int i = 0; i < Lignes; ++i) {
        const bool planifiee = i % 3 != 0;
        lignes.append({article(i * 7), QStringLiteral("00"), QStringLiteral("00"),
                       QStringLiteral("B%1").arg(i / 10 % 10000, 4, 10, QLatin1Char('0')), i % 4 == 0 ? 0.0 : 5.0,
                       10.0, double(i % 5), planifiee ? db::Value(base.addDays(i % 9 - 2)) : db::Value(),
                       planifiee ? db::Value(base.addDays(i % 9 + 3)) : db::Value(), base.addDays(i % 11),
                       i % 3, i / 4 + 1, QStringLiteral("I")});
    }
    plan.insertRows(QStringLiteral("TPLA"),
                    {"TPLA_CodArt", "TPLA_VarNom", "TPLA_VarGam", "TPLA_Numaff", "TPLA_Qte", "TPLA_QteEco",
                     "TPLA_DelaiComp", "TPLA_DebPrev", "TPLA_FinPrev", "TPLA_DatLivr", "TPLA_Niv", "TPLA_PRIOR",
                     "TPLA_ORIG"},
                    lignes);
}

bool premierEcran(grid::GridView &g) { return bench::firstScreen(g, g); }

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const db::Database plan = db::Database::create(dir.filePath(QStringLiteral("PLAN.MDB")));
    {
        const db::Database stock = db::Database::create(dir.filePath(QStringLiteral("STOCK.MDB")));
        creePlan(plan, stock);
    }
    const db::Database stock = plan.attachedFile(dir.filePath(QStringLiteral("STOCK.MDB")), QStringLiteral("stock"));
    // The stock parameters are not read: their default decimals.
    const int decimales = stock::ParametresStock().Par_NbrDec;
    const db::Database ordres = db::Database::create(dir.filePath(QStringLiteral("ordres.db")));
    bench::fillOrders(ordres, Lignes);
    const scheduling::Requete_Plan requete = scheduling::Requete_Lignes({}, scheduling::Ordre_Plan::Chargement);
    // The job filter on: the rows of one job among the 50,000.
    const scheduling::Requete_Plan filtree =
        scheduling::Requete_Lignes(scheduling::Clause_Affaire({}, QStringLiteral("B0042")), scheduling::Ordre_Plan::Chargement);

    // A window is already open before any grid: the one-off set-up of fonts and styles is
    // paid before the runs.
    {
        grid::GridView ouverte;
        bench::bindOrderList(ouverte, ordres, 400, 300);
        if (!premierEcran(ouverte))
            return 1;
    }

    QList<double> plain, pla, fin, filtre;
    int lusFin = 0;
    for (int k = 0; k < Repeats; ++k) {
        QElapsedTimer t;
        t.start();
        {
            grid::GridView g;
            bench::bindOrderList(g, ordres);
            if (!premierEcran(g))
                return 1;
        }
        plain << t.nsecsElapsed() / 1e6;

        t.restart();
        {
            grid::GridView g;
            workbench::VueGrillePlan vue(&g, stock, decimales);
            g.resize(1000, 600);
            g.bind(std::make_shared<grid::RecordSource>(plan, requete.sql, requete.valeurs));
            if (!premierEcran(g))
                return 1;
            pla << t.nsecsElapsed() / 1e6;
            // The list is counted after its first screen; then the end of the plan.
            QElapsedTimer limite;
            limite.start();
            while (g.grid()->rowCount() != Lignes && limite.elapsed() < 5000)
                QCoreApplication::processEvents();
            if (g.grid()->rowCount() != Lignes)
                return 1;
            t.restart();
            if (!bench::paintedAfter(g, [&] { g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum()); }))
                return 1;
            fin << t.nsecsElapsed() / 1e6;
            lusFin = g.grid()->fetchedRows();
        }

        t.restart();
        {
            grid::GridView g;
            workbench::VueGrillePlan vue(&g, stock, decimales);
            g.resize(1000, 600);
            g.bind(std::make_shared<grid::RecordSource>(plan, filtree.sql, filtree.valeurs));
            if (!premierEcran(g))
                return 1;
            filtre << t.nsecsElapsed() / 1e6;
        }
    }
    const double p = bench::median(plain), q = bench::median(pla), f = bench::median(fin);
    std::printf("first screen on %d rows: platform grid %.3f ms, plan grid %.3f ms; end of the plan drawn in %.3f ms "
                "with %d rows read in order (medians of %d)\n",
                Lignes, p, q, f, lusFin, Repeats);
    if (lusFin >= Lignes)
        return 1;
    std::printf("RATIO plan_grid_open %.2f target<=1.5\n", q / p);
    std::printf("plan grid filtered on one job: first screen %.3f ms\n", bench::median(filtre));
    std::printf("RATIO plan_grid_open_job_filter %.2f target<=1.5\n", bench::median(filtre) / p);
    return 0;
}
