// The load chart's first drawing on a schedule covering 100 sections over 365 days (its
// placements read once and grouped by line, the bars made, the screen in view painted),
// against the bare query that reads those placements through SQLite in the same run: the
// chart should cost at most three times the reading of its rows.
#include "bench/median.h"
#include "bench/rawsqlite.h"
#include "platform/database.h"
#include "scheduling/graphe_charge.h"
#include "shell/schema_plan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Sections = 100;
constexpr int Jours = 365;
constexpr int Lignes = 2000;
constexpr int Repeats = 7;

// Each section works every day of the year, one placement a day, for the lines in turn:
// a line runs through a few sections on consecutive days.
void creeCharge(const db::Database &plan, const QDate &debut)
{
    for (const db::TableDef &t : schema::planTables())
        plan.createTable(t);
    QList<db::Values> lignes;
    for (int s = 0; s < Sections; ++s)
        for (int j = 0; j < Jours; ++j) {
            const int ligne = (s * 37 + j / 4) % Lignes + 1;
            lignes.append({ligne, QStringLiteral("S%1").arg(s, 2, 10, QLatin1Char('0')), debut.addDays(j),
                           j % 2 ? 0.0 : 0.25, j % 3 ? 1.0 : 0.75, 6.5});
        }
    plan.insertRows(QStringLiteral("TPLA_DETAIL"),
                    {"TPLA_DETAIL_NUMLIG", "TPLA_DETAIL_CODSEC", "TPLA_DETAIL_DATE", "TPLA_DETAIL_FRACDEB",
                     "TPLA_DETAIL_FRACFIN", "TPLA_DETAIL_DUREE"},
                    lignes);
}

// The placements read as the chart reads them, through SQLite alone.
qint64 lectureBrute(bench::RawConnection &raw, sqlite3_stmt *s)
{
    qint64 total = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        total += sqlite3_column_int64(s, 0);
        total += sqlite3_column_bytes(s, 1) + sqlite3_column_bytes(s, 2);
        total += qint64(sqlite3_column_double(s, 3) + sqlite3_column_double(s, 4));
    }
    sqlite3_reset(s);
    (void)raw;
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("PLAN.MDB"));
    const QDate debut(2026, 1, 5);
    const db::Database plan = db::Database::create(chemin);
    creeCharge(plan, debut);
    QList<scheduling::Ligne_Vue> vues;
    for (int i = 1; i <= Lignes; ++i)
        vues.append({QStringLiteral("ART%1").arg(i), QStringLiteral("J%1").arg(i % 900, 4, 10, QLatin1Char('0')), i,
                     debut.addDays(i % 30)});
    const scheduling::Reglages_Graphe reglages{Jours, 4, 240};

    bench::RawConnection raw(chemin);
    sqlite3_stmt *requete = raw.prepare("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                                        "TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN FROM TPLA_DETAIL "
                                        "ORDER BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_FRACDEB");
    scheduling::GrapheCharge graphe;
    graphe.resize(1200, 700);
    graphe.show();
    QCoreApplication::processEvents();
    // The first drawing pays the one-off set-up of fonts and statements.
    graphe.Affiche_Graph(plan, vues, reglages);
    graphe.viewport()->repaint();

    QList<double> brut, chart;
    qint64 controle = 0;
    for (int k = 0; k < Repeats; ++k) {
        QElapsedTimer t;
        t.start();
        controle += lectureBrute(raw, requete);
        brut << t.nsecsElapsed() / 1e6;
        t.restart();
        if (!graphe.Affiche_Graph(plan, vues, reglages))
            return 1;
        graphe.viewport()->repaint();
        chart << t.nsecsElapsed() / 1e6;
    }
    if (controle == 0 || graphe.lignes() != Lignes)
        return 1;
    const double b = bench::median(brut), c = bench::median(chart);
    std::printf("load chart on %d sections x %d days (%d lines): placements read bare %.3f ms, chart drawn %.3f ms "
                "(medians of %d)\n",
                Sections, Jours, Lignes, b, c, Repeats);
    std::printf("RATIO load_chart_first_paint %.2f target<=3\n", c / b);
    return 0;
}
