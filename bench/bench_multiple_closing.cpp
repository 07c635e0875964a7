// The multiple closing's growth on the demo family at scale 5 against scale 1: every open
// order ticked and closed in full, each as a unit of work of its own, in processor time
// with the files' syncs off (see chrono.h). Each run closes a fresh copy of the family.
// A batch that grows with its orders alone gives about 5.
// Usage: bench_multiple_closing [runs]   (default 5; the median run of each scale is kept)

#include "bench/chrono.h"
#include "bench/famille_demo.h"
#include "orders/cloture_multiple.h"
#include "platform/scriptedprompts.h"
#include "tests/support/basesof.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Mesure {
    QList<bench::Duree> durees;
    qsizetype ordres = 0; // closed per run
};

// A copy of the family, its open orders ticked and closed.
void ferme(const QString &modele, const QString &dossier, Mesure &m)
{
    if (!bench::Copie_Demo(modele, dossier) || !bench::Ouvre_Demo(dossier))
        std::exit(1);
    QStringList coches;
    db::Query q = shell::Bases.Base_Plan.query(QStringLiteral(
        "SELECT TOFA_NumOF FROM TOFA WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' ORDER BY TOFA_NumOF"));
    while (q.next())
        coches << q.value(0).toString();
    bench::syncs(shell::Bases.Base_Plan, false);
    const bench::Chrono chrono;
    const orders::Bilan_Cloture_Multiple b =
        orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, QString(), demo::dateBascule());
    m.durees << chrono.ecoule();
    if (b.closes.isEmpty())
        std::exit(1);
    m.ordres = b.closes.size();
    shell::Fin_Execution();
    QDir(dossier).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs <= 0)
        return 1;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>()); // the question answered OK
    QTemporaryDir dir;
    const QString un = dir.filePath(QStringLiteral("echelle1")), cinq = dir.filePath(QStringLiteral("echelle5"));
    if (!bench::Cree_Demo(un, 1) || !bench::Cree_Demo(cinq, 5))
        return 1;
    Mesure petit, grand;
    for (int i = 0; i < runs; ++i) {
        ferme(un, dir.filePath(QStringLiteral("run")), petit);
        ferme(cinq, dir.filePath(QStringLiteral("run")), grand);
    }
    const bench::Duree a = bench::median(petit.durees), b = bench::median(grand.durees);
    std::printf("# median of %d, without syncs: scale 1, %lld orders %.1f ms (processor %.1f ms); scale 5, %lld orders "
                "%.1f ms (processor %.1f ms)\n",
                runs, qint64(petit.ordres), a.mur / 1e6, a.cpu / 1e6, qint64(grand.ordres), b.mur / 1e6, b.cpu / 1e6);
    std::printf("RATIO multiple_closing_growth_5x %.2f target<=5.5\n", b.cpu / a.cpu);
    ui::setPrompts(nullptr);
    return 0;
}
