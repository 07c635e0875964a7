// The open job lines that wait for the planner, and the ready plan that the generator
// writes on request for the benchmarks and the window tests.
//
// The default family leaves the plan empty: the planner's road starts with the import.
// The ready plan holds one line per open job line (neither launched nor on hold), gross of
// stock, and one per made article below its minimum stock; once the family is written,
// the explosion of the sub-assembly command adds their dependent lines, netted against
// stock and open orders.

#include "demo/demodata_modele.h"
#include "requirements/besoins_induits.h"

#include <algorithm>
#include <tuple>

namespace demo::donnees {

namespace {

// A made article that gets plan lines of its own.
bool planifiable(const Article &a) { return a.type == u"F" && a.sousType != u"STT"; }

} // namespace

void ajouterLignesOuvertes(Modele &m)
{
    // A draw of its own, so that the rows drawn before stay what they were.
    Tirage t(20270301u);
    QStringList vendus, fabriques;
    for (const Article &a : m.articles) {
        if (a.genre == Genre::ProduitFini)
            vendus.append(a.code);
        else if ((a.genre == Genre::PieceUsinee || a.genre == Genre::EnsembleBas) && !a.kit)
            fabriques.append(a.code);
    }
    for (Affaire &a : m.affaires) {
        const int nombre = t.entre(1, 2);
        for (int n = 0; n < nombre; ++n) {
            LigneAffaire l;
            l.numLig = a.lignes.isEmpty() ? 1 : a.lignes.constLast().numLig + 1;
            l.article = t.chance(80) ? t.choix(vendus) : t.choix(fabriques);
            l.qte = m.article(l.article).genre == Genre::ProduitFini ? t.entre(1, 12) : 5 * t.entre(1, 10);
            l.livraison = dateBascule().addDays(t.entre(30, 200));
            l.numCmde = a.lignes.isEmpty() ? QString() : a.lignes.constFirst().numCmde;
            l.datCmde = a.datCmde;
            l.attente = t.chance(15);
            a.lignes.append(l);
        }
    }
}

void construirePlan(Modele &m)
{
    QList<LignePlan> directes;
    for (const Affaire &a : m.affaires)
        for (const LigneAffaire &l : a.lignes) {
            const Article &article = m.article(l.article);
            if (l.lance || l.attente || !planifiable(article))
                continue;
            LignePlan d;
            d.article = l.article;
            d.numaff = a.numero;
            d.affNumLig = l.numLig;
            d.idProd = l.numCmde;
            d.qte = l.qte;
            d.qteEco = article.qteEco;
            d.livraison = l.livraison;
            directes.append(d);
        }
    // The job lines take the priorities 1, 2, 3 ... by article, delivery date and job.
    std::sort(directes.begin(), directes.end(), [](const LignePlan &a, const LignePlan &b) {
        return std::tie(a.article, a.livraison, a.numaff, a.affNumLig)
               < std::tie(b.article, b.livraison, b.numaff, b.affNumLig);
    });
    for (qsizetype i = 0; i < directes.size(); ++i)
        directes[i].priorite = int(i + 1);
    for (const Article &a : m.articles) {
        if (!planifiable(a) || a.stkMin <= 0 || a.stock >= a.stkMin)
            continue;
        LignePlan r;
        r.article = a.code;
        r.numaff = QStringLiteral("STOCK");
        r.priorite = 999;
        r.qte = std::max(a.qteEco, a.stkMin - a.stock);
        r.qteEco = a.qteEco;
        r.livraison = dateBascule().addDays(a.delai);
        r.secDestin = QString();
        directes.append(r);
    }
    m.plan = directes;
}

void ecrireInduits(const Family &famille, DemoResume &resume)
{
    // The planning data base with the stock attached, as the program opens them.
    const db::Database plan = db::Database::open(famille.planPath);
    const db::Database stock = plan.attachedFile(famille.stockPath, QStringLiteral("stock"));
    db::Transaction transaction(plan);
    // The bills of the demo loop on purpose: the warnings are the planner's, not the generator's.
    const requirements::Resultat_Explosion explosion =
        requirements::explose_net(requirements::Lit_Donnees_Explosion(plan, stock));
    requirements::Ecrit_Explosion(plan, explosion);
    transaction.commit();
    resume.lignes[QStringLiteral("PLAN.TPLA")] += int(explosion.lignes.size());
    resume.lignes[QStringLiteral("PLAN.TPLA_DISP")] += int(explosion.disponibilites.size());
}

void ecrirePlan(Ecrivain &plan, const Modele &m)
{
    for (const LignePlan &l : m.plan)
        plan.ligne(QStringLiteral("TPLA"),
                   {"TPLA_CodArt", "TPLA_VarNom", "TPLA_VarGam", "TPLA_Numaff", "TPLA_AffNumlig", "TPLA_Qte",
                    "TPLA_QteEco", "TPLA_DelaiComp", "TPLA_DatLivr", "TPLA_Niv", "TPLA_PRIOR", "TPLA_ORIG",
                    "TPLA_IDPROD", "TPLA_Sec_Destin"},
                   {l.article, "00", "00", l.numaff, l.affNumLig, l.qte, l.qteEco, 0.0, l.livraison, l.niveau,
                    l.priorite, l.niveau == 0 ? "I" : "C", l.idProd,
                    db::textOrNull(l.secDestin)});
}

} // namespace demo::donnees
