// The explosion of an order's bill of materials, with its lines and reservations, on a bill
// of 5× the link visits against 1×: the cost should grow with the links, no faster.
// The bill: the order's article holds made sub-assemblies without an order of their own,
// each holding ten bought components at two positions.
// Usage: bench_explosion [orders]   (default 40 per size)

#include "bench/famille.h"
#include "orders/matiere_of.h"
#include "shell/etat.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ComposantsParEnsemble = 10;

QString ensemble(const QString &produit, int i) { return QStringLiteral("%1-SE%2").arg(produit).arg(i, 4, 10, QLatin1Char('0')); }
QString composant(int i) { return QStringLiteral("QU%1").arg(i, 5, 10, QLatin1Char('0')); }

// A product whose bill the explosion visits through ensembles × (1 + 10) links.
void produit(const db::Database &stock, const QString &code, int ensembles, QList<db::Values> &articles)
{
    QList<db::Values> liens;
    articles.append({code, QStringLiteral("F"), false, 0.0, 0.0});
    for (int e = 0; e < ensembles; ++e) {
        const QString se = ensemble(code, e);
        articles.append({se, QStringLiteral("F"), true, 0.0, 0.0});
        liens.append({code, QStringLiteral("00"), se, 2.0, QString()});
        for (int c = 0; c < ComposantsParEnsemble; ++c)
            liens.append({se, QStringLiteral("00"), composant((e * 3 + c) % 500), 1.5,
                          c % 2 ? QStringLiteral("A") : QStringLiteral("B")});
    }
    stock.insertRows(QStringLiteral("TLIEN"),
                     {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_QteUni", "TLIEN_Poste"}, liens);
}

void creeFamille(const QString &plan, const QString &stockPath, int ensembles1x)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    QList<db::Values> articles;
    for (int i = 0; i < 500; ++i)
        articles.append({composant(i), QStringLiteral("A"), false, 1e6, 0.0});
    produit(s, QStringLiteral("P1"), ensembles1x, articles);
    produit(s, QStringLiteral("P5"), 5 * ensembles1x, articles);
    s.insertRows(QStringLiteral("TARTI"),
                 {"TARTI_CODART", "TARTI_TYPE", "TARTI_PasdOF", "TARTI_QTEDISP", "TARTI_QTERES"}, articles);
}

// Explodes n new orders of the product; the time of the explosions alone.
double explose(const QString &produit, int n, int &premier)
{
    const db::Database &plan = shell::Bases.Base_Plan;
    QList<db::Values> ordres;
    for (int i = 0; i < n; ++i)
        ordres.append({QString::number(premier + i).rightJustified(6, u'0'), produit, QStringLiteral("00"), 4.0,
                       QDate(2024, 5, 2)});
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Varnom", "TOFA_Qte", "TOFA_DebPrev"},
                    ordres);
    db::TableCursor curseur(plan, QStringLiteral("TOFA"));
    curseur.setIndex(QStringLiteral("PrimaryKey"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        curseur.seek(QStringLiteral("="), {QString::number(premier + i).rightJustified(6, u'0')});
        orders::P_matiere_OF(curseur);
    }
    const double ns = double(timer.nsecsElapsed());
    premier += n;
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 40;
    if (n <= 0)
        return 1;
    const bench::Famille famille;
    constexpr int Ensembles1x = 10; // 110 link visits; 5×: 550
    creeFamille(famille.planPath, famille.stockPath, Ensembles1x);

    if (!famille.ouvre())
        return 1;

    int numero = 1;
    explose(QStringLiteral("P1"), 3, numero); // warm-up: statements prepared, pages cached
    const double un = explose(QStringLiteral("P1"), n, numero);
    const double cinq = explose(QStringLiteral("P5"), n, numero);
    const double lignes = shell::Bases.Base_Plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT")).toDouble();

    std::printf("# %d orders per size: 1x %.2f ms, 5x %.2f ms per explosion; %.0f lines written\n", n, un / n / 1e6,
                cinq / n / 1e6, lignes);
    std::printf("RATIO bom_explosion_growth_5x %.2f target<=5.5\n", cinq / un);
    stock::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
