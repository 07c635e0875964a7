// The sub-assembly needs of a plan (dependent lines cleared, direct needs exploded and
// netted, dependent lines written and merged by job) on a plan and bills of materials five
// times larger, direct lines and links alike, against the base size, in one run: the cost
// should grow with them, no faster. Processor time, the syncs counted and not made
// (compteur_syncs.h).
// Each product's bill: four made sub-assemblies, each of three made components and two
// bought ones; a little stock and a few open orders so that the netting has work to do.
// Usage: bench_explose_net [runs]   (default 5 per size, taken in turn, the median kept)

#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/famille.h"
#include "bench/median.h"
#include "requirements/besoins_induits.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Produits1x = 60;
constexpr int LignesParProduit = 5; // direct needs of each product, all of one job

QString code(const QString &prefixe, int i) { return prefixe + QString::number(i).rightJustified(5, u'0'); }

struct Taille {
    int lignes = 0;
    int liens = 0;
};

// A family of produits products with their bills, routings, calendar and direct needs.
Taille creeFamille(const bench::Famille &f, int produits)
{
    const auto [plan, stock] = bench::Cree_Fichiers(f.planPath, f.stockPath);
    QList<db::Values> articles, liens, gammes, ordres, lignes, jours;
    for (int a = 0; a < 50; ++a)
        articles.append({code(QStringLiteral("ACH"), a), QStringLiteral("A"), QString(), 100.0});
    for (int p = 0; p < produits; ++p) {
        const QString produit = code(QStringLiteral("P"), p);
        articles.append({produit, QStringLiteral("F"), QStringLiteral("FAB"), 0.0});
        gammes.append({produit, QStringLiteral("00"), 10, QStringLiteral("S1"), 2.0});
        for (int e = 0; e < 4; ++e) {
            const QString ensemble = code(QStringLiteral("E"), p * 4 + e);
            articles.append({ensemble, QStringLiteral("F"), QStringLiteral("FAB"), 3.0});
            liens.append({produit, QStringLiteral("00"), ensemble, QStringLiteral("00"), 2.0, QStringLiteral("P1")});
            if (e == 0)
                ordres.append({code(QStringLiteral("O"), p).right(6), ensemble, QStringLiteral("00"), 10.0, 4.0});
            for (int c = 0; c < 3; ++c) {
                const QString composant = code(QStringLiteral("C"), (p * 4 + e) * 3 + c);
                articles.append({composant, QStringLiteral("F"), QStringLiteral("FAB"), 10.0});
                liens.append({ensemble, QStringLiteral("00"), composant, QStringLiteral("00"), 1.5, QStringLiteral("P2")});
            }
            for (int b = 0; b < 2; ++b)
                liens.append({ensemble, QStringLiteral("00"), code(QStringLiteral("ACH"), (p + e + b) % 50),
                              QStringLiteral("00"), 1.0, QStringLiteral("P3")});
        }
        for (int n = 0; n < LignesParProduit; ++n)
            lignes.append({produit, QStringLiteral("00"), QStringLiteral("00"),
                           QStringLiteral("J%1").arg(p, 4, 10, QLatin1Char(u'0')), n + 1, 4.0, 0,
                           p * LignesParProduit + n + 1, QDate(2026, 9, 1).addDays(n * 7), QStringLiteral("I")});
    }
    for (QDate d(2026, 1, 1); d <= QDate(2027, 12, 31); d = d.addDays(1))
        if (d.dayOfWeek() < 6)
            jours.append({d, QStringLiteral("Xxx"), 1.0});
    stock.insertRows(QStringLiteral("TARTI"), {"TARTI_CODART", "TARTI_TYPE", "TARTI_SOUS_TYPE", "TARTI_QTEDISP"},
                     articles);
    stock.insertRows(QStringLiteral("TLIEN"),
                     {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_VARFILS", "TLIEN_QteUni", "TLIEN_Poste"},
                     liens);
    plan.insertRows(QStringLiteral("TGAM"),
                    {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_DureeCycle"}, gammes);
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Varnom", "TOFA_Qte", "TOFA_QteReel"},
                    ordres);
    plan.insertRows(QStringLiteral("TCAL"), {"TCAL_DATE", "TCAL_LIB", "TCAL_TxACTIV"}, jours);
    plan.insertRows(QStringLiteral("TPLA"),
                    {"TPLA_CodArt", "TPLA_VarNom", "TPLA_VarGam", "TPLA_Numaff", "TPLA_AffNumlig", "TPLA_Qte",
                     "TPLA_Niv", "TPLA_PRIOR", "TPLA_DatLivr", "TPLA_ORIG"},
                    lignes);
    return {int(lignes.size()), int(liens.size())};
}

// The command once on the family, in nanoseconds; the lines it leaves.
double commande(const db::Database &plan, const db::Database &stock, qint64 &induits)
{
    const bench::Chrono chrono;
    const requirements::Resultat_Induits resultat =
        requirements::Calcul_Induits(plan, stock, requirements::Cle_Regroupement::Affaire);
    const double ns = chrono.ecoule().cpu;
    if (!resultat.ecrit) {
        std::fprintf(stderr, "%s\n", qPrintable(resultat.erreur));
        std::exit(1);
    }
    induits = plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV <> 0")).toLong();
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    bench::compteSyncs(false); // before any data base opens
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs <= 0)
        return 1;
    const bench::Famille un, cinq;
    const Taille t1 = creeFamille(un, Produits1x);
    const Taille t5 = creeFamille(cinq, 5 * Produits1x);
    const db::Database plan1 = db::Database::open(un.planPath);
    const db::Database stock1 = plan1.attachedFile(un.stockPath, QStringLiteral("stock"));
    const db::Database plan5 = db::Database::open(cinq.planPath);
    const db::Database stock5 = plan5.attachedFile(cinq.stockPath, QStringLiteral("stock"));
    qint64 induits1 = 0, induits5 = 0;
    commande(plan1, stock1, induits1); // warm-up: statements prepared, pages cached
    commande(plan5, stock5, induits5);
    // The two sizes in turn, so that a load that comes and goes weighs on both alike.
    QList<double> temps1, temps5;
    for (int r = 0; r < runs; ++r) {
        temps1.append(commande(plan1, stock1, induits1));
        temps5.append(commande(plan5, stock5, induits5));
    }
    const double d1 = bench::median(temps1);
    const double d5 = bench::median(temps5);
    std::printf("# 1x: %d direct lines, %d links, %lld dependent lines in %.2f ms; "
                "5x: %d direct lines, %d links, %lld dependent lines in %.2f ms\n",
                t1.lignes, t1.liens, induits1, d1 / 1e6, t5.lignes, t5.liens, induits5, d5 / 1e6);
    std::printf("RATIO explosion_growth_5x %.2f target<=5.5\n", d5 / d1);
    return 0;
}
