// The issue preparation of an order, its proposals and its confirmed issue of every line,
// on an order of 5× the lines against 1×: the cost should grow with the lines, no faster.
// Usage: bench_issue_preparation [orders]   (default 9 per size)

#include "app/stock_run.h"
#include "bench/famille.h"
#include "chrono.h"
#include "tests/support/basesof.h"

#include "orders/destockage.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The larger order has 5 × 40 = 200 lines, which stays below the 500 articles, so no order names
// the same component twice.
constexpr int Lignes1x = 40;
constexpr int Articles = 500;

QString composant(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }

void creeFamille(const QString &plan, const QString &stockPath)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    QList<db::Values> articles;
    // The free and reserved quantities dwarf the 12 a line asks for, so repeated orders over the
    // same articles do not run the stock down.
    for (int i = 0; i < Articles; ++i)
        articles.append({composant(i), QStringLiteral("A"), false, 1e7, 1e6, db::Value::currency(1.5), 0.0, 0.0});
    s.insertRows(QStringLiteral("TARTI"),
                 {"TARTI_CODART", "TARTI_TYPE", "TARTI_stkneg", "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP",
                  "TARTI_STKTAMP", "TARTI_CoefFRG"},
                 articles);
}

// A new order of that many lines, each partly issued; its number.
QString ordre(int numero, int lignes)
{
    // The number is padded to six digits: 7 becomes 000007.
    const QString numOF = QString::number(numero).rightJustified(6, u'0');
    QList<db::Values> rangs;
    // Each order starts seven articles further on and wraps at 500: the lines of order 1 run from
    // C00007 to C00046, those of order 2 from C00014.
    for (int i = 0; i < lignes; ++i)
        rangs.append({numOF, composant((numero * 7 + i) % Articles), QString::number(i), 12.0, 8.0, 4.0, 4.0});
    shell::Bases.Base_Plan.insertRows(QStringLiteral("TOFA_MAT"),
                                      {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE",
                                       "TOFA_MAT_QTERES", "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                                      rangs);
    shell::Bases.Base_Plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Qte"},
                                      {{numOF, QStringLiteral("P"), 1.0}});
    return numOF;
}

// One preparation as the window runs it: the lines read, proposed, confirmed and booked.
bench::Duree prepare(int &numero, int lignes, ui::ScriptedPrompts &prompts)
{
    // The order is created before the clock starts, and numero moves on by reference, so each call
    // works on an order not yet issued.
    const QString numOF = ordre(numero++, lignes);
    prompts.answer(ui::Answer::Ok);
    const bench::Chrono t;
    // The same list feeds the proposals and the booking; aDestocker takes its quantities in the
    // order the proposals come.
    const QList<orders::Ligne_Matiere> stockees = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, numOF);
    QList<double> aDestocker;
    for (const orders::Proposition_Destockage &p : orders::Propose_Destockage(shell::Bases.Base_Stock, stockees))
        aDestocker.append(p.aDestocker);
    const orders::Destockage d = orders::Effectue_Destockage(
        fixture::Bases_OF_Run(), {numOF, QDate(2024, 6, 10), QStringLiteral("AFF"), QString()}, stockees, aDestocker);
    // The time is taken before the outcome is checked. A booking that was not made ends the
    // program, so it cannot pass for a fast one.
    const bench::Duree duree = t.ecoule();
    if (d.issue != orders::Issue_Destockage::Faite)
        std::exit(1);
    return duree;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number gives 0 and is refused below.
    const int n = argc > 1 ? std::atoi(argv[1]) : 9;
    if (n <= 0)
        return 1;
    const bench::Famille famille;
    creeFamille(famille.planPath, famille.stockPath);

    if (!famille.ouvre())
        return 1;
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);

    int numero = 1;
    prepare(numero, Lignes1x, *prompts); // warm-up: statements prepared, pages cached
    std::printf("# medians of %d orders per size: %d lines against %d\n", n, 5 * Lignes1x, Lignes1x);
    // No raw connection is passed, as both sides run the program's own code. Linear growth gives
    // 5; the bound of 5.5 leaves a tenth for noise.
    bench::compare("issue_preparation_growth_5x", n, shell::Bases.Base_Plan, nullptr,
                   [&] { return prepare(numero, 5 * Lignes1x, *prompts); },
                   [&] { return prepare(numero, Lignes1x, *prompts); }, 5.5);
    // The prompts and the open bases are let go before famille is destroyed at the end of main.
    ui::setPrompts(nullptr);
    app::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
