// The explosion of orders' bills of materials, with their lines and reservations, on the
// demo family at scale 5 against scale 1: a new order of every made article with a bill,
// each exploded as the order window explodes it, in processor time with the files' syncs
// off (see chrono.h). The scale multiplies the bills, not their depth: the cost should
// grow with the scale, no faster.
// Usage: bench_explosion [rounds]   (default 7; the median round of each scale is kept)

#include "bench/chrono.h"
#include "bench/famille_demo.h"
#include "orders/matiere_of.h"
#include "platform/scriptedprompts.h"
#include "tests/support/basesof.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// One scale's family, and what its rounds measured.
struct Echelle {
    QString dossier;
    int echelle = 1;
    QList<std::pair<QString, QString>> bills; // made articles with a bill, per bill index
    int premier = 1;                          // the number of the next order made
    QList<bench::Duree> durees;               // one per round
    qint64 lignes = 0;                        // written by a round
};

// The made articles with a bill of materials, under each of their bill indexes.
QList<std::pair<QString, QString>> nomenclatures(const db::Database &stock)
{
    QList<std::pair<QString, QString>> n;
    db::Query q = stock.query(QStringLiteral("SELECT DISTINCT TLIEN_PERE, TLIEN_VARPERE FROM TLIEN JOIN TARTI ON "
                                             "TARTI_CODART = TLIEN_PERE WHERE TARTI_TYPE = 'F' ORDER BY 1, 2"));
    while (q.next())
        n.append({q.value(0).toString(), q.value(1).toString()});
    return n;
}

// One new order of each bill, then their explosions, timed alone.
bench::Duree explose(const QList<std::pair<QString, QString>> &bills, int &premier)
{
    const db::Database &plan = shell::Bases.Base_Plan;
    QStringList numeros;
    QList<db::Values> ordres;
    for (const auto &[article, indice] : bills) {
        numeros << QStringLiteral("X%1").arg(premier++, 5, 10, QLatin1Char('0'));
        ordres.append({numeros.last(), article, indice, 4.0, demo::dateBascule()});
    }
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Varnom", "TOFA_Qte", "TOFA_DebPrev"},
                    ordres);
    db::TableCursor curseur(plan, QStringLiteral("TOFA"));
    curseur.setIndex(QStringLiteral("PrimaryKey"));
    const bench::Chrono chrono;
    for (const QString &numero : std::as_const(numeros)) {
        curseur.seek(QStringLiteral("="), {numero});
        orders::P_matiere_OF(fixture::Bases_OF_Run(), curseur);
    }
    return chrono.ecoule();
}

// One round on the scale's family, opened for it and closed after. An untimed explosion
// of its first bill comes first, so that the one-off costs of a fresh opening (statements
// prepared, pages read) weigh on no reading: they would lower the growth.
void ronde(Echelle &e)
{
    if (!bench::Ouvre_Demo(e.dossier))
        std::exit(1);
    const auto lignes = [] {
        return shell::Bases.Base_Plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT")).toLong();
    };
    if (e.bills.isEmpty())
        e.bills = nomenclatures(shell::Bases.Base_Stock);
    bench::syncs(shell::Bases.Base_Plan, false);
    explose(e.bills.mid(0, 1), e.premier);
    const qint64 avant = lignes();
    e.durees << explose(e.bills, e.premier);
    e.lignes = lignes() - avant;
    shell::Fin_Execution();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds <= 0)
        return 1;
    // A component missing from the article table is told: answered as the user pressing Enter.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    QTemporaryDir dossier;
    Echelle un{dossier.filePath(QStringLiteral("echelle1")), 1, {}, 1, {}, 0},
        cinq{dossier.filePath(QStringLiteral("echelle5")), 5, {}, 1, {}, 0};
    for (const Echelle *e : {&un, &cinq})
        if (!bench::Cree_Demo(e->dossier, e->echelle))
            return 1;
    // The scales by turns, the first one changing at each round, so that a slow spell of
    // the machine weighs on both alike.
    for (int r = 0; r < rounds; ++r) {
        ronde(r % 2 ? cinq : un);
        ronde(r % 2 ? un : cinq);
    }
    if (un.lignes == 0 || cinq.lignes == 0)
        return 1;
    const bench::Duree d1 = bench::median(un.durees), d5 = bench::median(cinq.durees);
    std::printf("# demo scale 1: %lld orders, %.1f ms (processor %.1f ms), %lld lines written; scale 5: %lld "
                "orders, %.1f ms (processor %.1f ms), %lld lines (a round; median of %d rounds by turns, without syncs)\n",
                qint64(un.bills.size()), d1.mur / 1e6, d1.cpu / 1e6, un.lignes, qint64(cinq.bills.size()),
                d5.mur / 1e6, d5.cpu / 1e6, cinq.lignes, rounds);
    std::printf("RATIO bom_explosion_growth_5x %.2f target<=5.5\n", d5.cpu / d1.cpu);
    return 0;
}
