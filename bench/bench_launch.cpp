// The launch of a scheduled plan: 500 plan lines against 100 of the same shape, in one
// run. Each line makes an order with its material lines and reservations, its planned
// hours, its job line marked and its plan line and load deleted, in a unit of work of its
// own: the cost should grow with the lines, no faster. Processor time, the syncs that the
// units of work ask for counted and not made (compteur_syncs.h): what is held is the
// program's work, not the disk's wait.
// Usage: bench_launch [rounds]   (default 7: a round of 100 lines lasts a few tens of
// milliseconds of processor, which a busy machine moves by a fifth; the median is kept)

#include "app/stock_run.h"
#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/famille.h"
#include "bench/median.h"
#include "requirements/lancement.h"
#include "shell/schema_commune.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Articles = 50;
constexpr int Composants = 5;

QString fabrique(int i) { return QStringLiteral("FAB%1").arg(i % Articles, 3, 10, QLatin1Char('0')); }

void creeFamille(const QString &plan, const QString &stockPath, const QString &communePath)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    const db::Database commune = db::Database::create(communePath);
    for (const db::TableDef &t : schema::commonTables())
        commune.createTable(t);
    QList<db::Values> articles, liens, gammes;
    for (int c = 0; c < 200; ++c)
        articles.append({QStringLiteral("ACH%1").arg(c, 3, 10, QLatin1Char('0')), QStringLiteral("A"), false, 1e7, 0.0});
    for (int a = 0; a < Articles; ++a) {
        articles.append({fabrique(a), QStringLiteral("F"), false, 1e7, 0.0});
        gammes.append({fabrique(a), QStringLiteral("00"), 10, QStringLiteral("S1")});
        for (int c = 0; c < Composants; ++c)
            liens.append({fabrique(a), QStringLiteral("00"), QStringLiteral("ACH%1").arg((a * 7 + c) % 200, 3, 10, QLatin1Char('0')),
                          1.5, QString()});
    }
    s.insertRows(QStringLiteral("TARTI"), {"TARTI_CODART", "TARTI_TYPE", "TARTI_PasdOF", "TARTI_QTEDISP", "TARTI_QTERES"},
                 articles);
    s.insertRows(QStringLiteral("TLIEN"), {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_QteUni", "TLIEN_Poste"},
                 liens);
    p.insertRows(QStringLiteral("TGAM"), {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec"}, gammes);
}

// n scheduled lines of direct needs of jobs, each with three load rows (two on one day)
// and its job line.
void planifie(int n, int &premier)
{
    const db::Database &plan = shell::Bases.Base_Plan;
    QList<db::Values> lignes, affaires;
    for (int i = premier; i < premier + n; ++i) {
        const QString job = QStringLiteral("J%1").arg(i, 4, 10, QLatin1Char('0'));
        lignes.append({fabrique(i), QStringLiteral("00"), QStringLiteral("00"), job, 1, 2.0, 0.0, QDate(2026, 6, 8),
                       QDate(2026, 6, 12), QDate(2026, 6, 15), 0, 1, i % 2 ? QStringLiteral("A") : QStringLiteral("I")});
        affaires.append({job, 1, fabrique(i), QDate(2026, 6, 15), false});
    }
    plan.insertRows(QStringLiteral("TPLA"),
                    {"TPLA_CodArt", "TPLA_VarNom", "TPLA_VarGam", "TPLA_Numaff", "TPLA_AffNumlig", "TPLA_Qte",
                     "TPLA_DelaiComp", "TPLA_DebPrev", "TPLA_FinPrev", "TPLA_DatLivr", "TPLA_Niv", "TPLA_PRIOR",
                     "TPLA_ORIG"},
                    lignes);
    shell::Bases.Base_Commune.insertRows(
        QStringLiteral("TAFS_DETAIL"),
        {"TAFS_DETAIL_NUMAFF", "TAFS_DETAIL_NUMLIG", "TAFS_DETAIL_CODART", "TAFS_DETAIL_DATLIVR", "TAFS_DETAIL_LANCE"},
        affaires);
    QList<db::Values> charge;
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_COMPTEUR FROM TPLA"));
    while (q.next())
        for (const auto &[jour, heures] : {std::pair{8, 1.5}, {8, 2.5}, {9, 3.0}})
            charge.append({q.value(0), QStringLiteral("S1"), QDate(2026, 6, jour), heures});
    plan.insertRows(QStringLiteral("TPLA_DETAIL"),
                    {"TPLA_DETAIL_NUMLIG", "TPLA_DETAIL_CODSEC", "TPLA_DETAIL_DATE", "TPLA_DETAIL_DUREE"}, charge);
    premier += n;
}

// Schedules n lines and launches them; the processor time of the launch alone.
double lance(int n, int &premier)
{
    planifie(n, premier);
    requirements::Options_Lancement options;
    options.aujourdhui = QDate(2026, 6, 1);
    options.reservManu = true; // the purchase requests are a run of their own, once per launch
    const requirements::Bases_Lancement bases{shell::Bases.Base_Plan, shell::Bases.Base_Stock, shell::Bases.Base_Commune,
                                              {}, {}};
    const bench::Chrono chrono;
    const requirements::Resultat_Lancement r = requirements::Lance_Plan(bases, app::Stock_Run(), options);
    const double ns = chrono.ecoule().cpu;
    if (!r.echec.isEmpty() || r.ordres != n) {
        std::fprintf(stderr, "launch failed: %s\n", qPrintable(r.echec));
        std::exit(1);
    }
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    bench::compteSyncs(false); // before any data base opens
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds <= 0)
        return 1;
    const bench::Famille famille;
    const QString communePath = famille.dir.filePath(QStringLiteral("COMMUNE.MDB"));
    creeFamille(famille.planPath, famille.stockPath, communePath);
    if (!famille.ouvre())
        return 1;
    shell::Bases.Base_Commune = shell::Bases.Base_Plan.attachedFile(communePath, QStringLiteral("commune"));

    int premier = 1;
    lance(10, premier); // warm-up: statements prepared, pages cached
    QList<double> un, cinq;
    for (int r = 0; r < rounds; ++r) {
        un.append(lance(100, premier));
        cinq.append(lance(500, premier));
    }
    const double m1 = bench::median(un), m5 = bench::median(cinq);
    std::printf("# %d rounds, processor: 100 lines %.1f ms, 500 lines %.1f ms (%.2f ms per line)\n", rounds, m1 / 1e6, m5 / 1e6,
                m5 / 500 / 1e6);
    std::printf("RATIO launch_growth_5x %.2f target<=5.5\n", m5 / m1);
    shell::Bases.Base_Commune = {};
    app::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
