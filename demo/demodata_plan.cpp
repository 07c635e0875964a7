// The open job lines that wait for the planner, and the ready plan that the generator
// writes on request for the benchmarks and the window tests.
//
// The default family leaves the plan empty: the planner's road starts with the import.
// The ready plan holds what the import and the sub-assembly command would have made, gross
// of stock: one line per open job line (neither launched nor on hold), one per made
// article below its minimum stock, and the dependent lines of each down the bills of
// materials (made articles that are not subcontracted), with the job, job line, priority
// and delivery date of their direct need.

#include "demo/demodata_modele.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace demo::donnees {

namespace {

// Deepest level a dependent line may have.
constexpr int Niveau_Max_Plan = 32;

// A made article that gets plan lines of its own.
bool planifiable(const Article &a) { return a.type == u"F" && a.sousType != u"STT"; }

using LiensParPere = QHash<QString, QList<const Lien *>>;

// The dependent lines of a need, depth first, the links of a parent in their key order;
// a bill that loops stops where it comes back to an article above.
void deplier(const Modele &m, const LiensParPere &liens, const LignePlan &besoin, const QString &pere, double qtePere,
             int niveau, QStringList &chemin, QList<LignePlan> &plan)
{
    if (niveau > Niveau_Max_Plan || chemin.contains(pere))
        return;
    chemin.append(pere);
    for (const Lien *l : liens.value(pere)) {
        if ((l->debut.isValid() && l->debut > besoin.livraison) || (l->fin.isValid() && l->fin < besoin.livraison))
            continue;
        const Article &fils = m.articles.at(m.indexArticles.value(l->fils));
        if (!planifiable(fils))
            continue;
        LignePlan induite = besoin;
        induite.article = fils.code;
        induite.niveau = niveau;
        induite.qte = qtePere * l->qteUni;
        induite.qteEco = fils.qteEco;
        induite.secDestin = fils.allee.isEmpty() ? l->poste : QStringLiteral("***");
        plan.append(induite);
        deplier(m, liens, besoin, fils.code, induite.qte, niveau + 1, chemin, plan);
    }
    chemin.removeLast();
}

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
    LiensParPere liens;
    for (const Lien &l : m.liens)
        if (l.varPere == u"00")
            liens[l.pere].append(&l);
    for (QList<const Lien *> &fils : liens)
        std::sort(fils.begin(), fils.end(),
                  [](const Lien *a, const Lien *b) { return std::pair(a->fils, a->poste) < std::pair(b->fils, b->poste); });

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
        return std::tie(a.article, a.livraison, a.numaff, a.affNumLig) < std::tie(b.article, b.livraison, b.numaff, b.affNumLig);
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
    QStringList chemin;
    for (const LignePlan &d : std::as_const(directes)) {
        m.plan.append(d);
        deplier(m, liens, d, d.article, d.qte, 1, chemin, m.plan);
    }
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
                    l.secDestin ? db::Value(*l.secDestin) : db::Value()});
}

} // namespace demo::donnees
