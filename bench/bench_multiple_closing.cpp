// The multiple closing's growth: 500 ticked orders against 100, each order with 3
// component lines and hours, closed in full, one unit of work per order. A batch that
// grows with its orders alone gives 5.
// Usage: bench_multiple_closing [runs]   (default 3)

#include "bench/famille.h"
#include "median.h"

#include "orders/cloture_multiple.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {

constexpr int Ordres = 600; // in the family, whatever the batch
constexpr int Composants = 50;
const QDate Jour(2024, 6, 10);

QString numero(int i) { return QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

void creeFamille(const QString &plan, const QString &stockPath)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    QList<db::Values> articles{{QStringLiteral("PROD"), QStringLiteral("F"), false, 0.0, 0.0,
                                db::Value::currency(10), 0.0, 5.0}};
    for (int i = 0; i < Composants; ++i)
        articles.append({QStringLiteral("C%1").arg(i), QStringLiteral("A"), false, 1e7, 1e6, db::Value::currency(1.5),
                         0.0, 5.0});
    s.insertRows(QStringLiteral("TARTI"),
                 {"TARTI_CODART", "TARTI_TYPE", "TARTI_stkneg", "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP",
                  "TARTI_STKTAMP", "TARTI_CoefFRG"},
                 articles);
    QList<db::Values> ordres, lignes, heures;
    for (int i = 0; i < Ordres; ++i) {
        ordres.append({numero(i), QStringLiteral("PROD"), 10.0, 0.0, QStringLiteral("AFF"), QString()});
        for (int j = 0; j < 3; ++j)
            lignes.append({numero(i), QStringLiteral("C%1").arg((i + j) % Composants), QString(), 10.0, 10.0, 0.0, 0.0});
        for (int j = 0; j < 3; ++j)
            heures.append({Jour.addDays(-j), QStringLiteral("O1"), numero(i), QStringLiteral("S1"), 1.0});
    }
    p.insertRows(QStringLiteral("TOFA"),
                 {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Qte", "TOFA_QteReel", "TOFA_IMPUT", "TOFA_EtatCloture"}, ordres);
    p.insertRows(QStringLiteral("TOFA_MAT"),
                 {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                  "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                 lignes);
    p.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_CoutHRevient"}, {{QStringLiteral("S1"), 30.0}});
    p.insertRows(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_CoutHRevient"}, {{QStringLiteral("O1"), 40.0}});
    p.insertRows(QStringLiteral("THEU"), {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHRea"},
                 heures);
}

// The process's processor time, user and system, in nanoseconds.
double processeur()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// A fresh family, the first n orders ticked and closed; the batch's time, and its
// processor time in `cpu`.
double batch(int n, double &cpu)
{
    const bench::Famille famille;
    creeFamille(famille.planPath, famille.stockPath);
    if (!famille.ouvre())
        std::exit(1);
    QStringList coches;
    for (int i = n - 1; i >= 0; --i)
        coches << numero(i);
    QElapsedTimer t;
    t.start();
    const double debut = processeur();
    const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(coches, QString(), Jour);
    const double ns = double(t.nsecsElapsed());
    cpu = processeur() - debut;
    if (b.closes.size() != n)
        std::exit(1);
    stock::Ferme_Stock();
    shell::Bases = {};
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    if (runs <= 0)
        return 1;
    shell::Parametres.Par_EntreeAuPDR = true;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>()); // the question answered OK
    QList<double> petit, grand, cpuPetit, cpuGrand;
    double cpu = 0;
    batch(20, cpu); // warm-up
    for (int i = 0; i < runs; ++i) {
        petit.append(batch(100, cpu));
        cpuPetit.append(cpu);
        grand.append(batch(500, cpu));
        cpuGrand.append(cpu);
    }
    const double a = bench::median(grand), b = bench::median(petit);
    std::printf("# median of %d: 500 orders %.1f ms, 100 orders %.1f ms; processor %.1f ms and %.1f ms (ratio %.2f)\n",
                runs, a / 1e6, b / 1e6, bench::median(cpuGrand) / 1e6, bench::median(cpuPetit) / 1e6,
                bench::median(cpuGrand) / bench::median(cpuPetit));
    std::printf("RATIO multiple_closing_growth_5x %.2f target<=5.5\n", a / b);
    ui::setPrompts(nullptr);
    return 0;
}
