/*
 * Works out what lines without an order pass on to later, shallower lines, then carries the result
 * to lines in memory or to the plan table. Traite_PasdOF reads, computes and writes in one
 * transaction; the overload over plan lines reduces them to a few fields, and the one over
 * Ligne_PasdOF applies the rule without a data base. The result depends on the order of the list,
 * since a receiver is searched for after its giver.
 */
#include "requirements/traite_pasdof.h"

#include "stock/article.h"

#include <cmath>

namespace requirements {

Resultat_PasdOF Calcul_PasdOF(const QList<Ligne_PasdOF> &lignes)
{
    // Changes go into a working copy: a line that receives at level 3 must be read with its new
    // values when level 2 is handled.
    QList<Ligne_PasdOF> l = lignes;
    // With no line without an order, -1 keeps the level loop from running at all.
    int profond = -1;
    for (const Ligne_PasdOF &x : l)
        if (x.sansOF)
            profond = std::max(profond, x.niv);
    Resultat_PasdOF r;
    QHash<qint64, int> rangs; // of the lines changed, in r.reprises
    for (int n = profond; n >= 1; --n)
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (l.at(i).niv != n || !l.at(i).sansOF || !l.at(i).debPrev.isValid())
                continue;
            // From level 3, followers at levels 3, 4 and 1 give the third: those as deep or deeper
            // are passed over.
            qsizetype j = i + 1;
            while (j < l.size() && l.at(j).niv >= n)
                ++j;
            if (j == l.size())
                continue;
            Ligne_PasdOF &cible = l[j];
            // A delay of 3.9 against 2.5 gives 3, while 2.7 against 2.5 leaves 2.5.
            cible.delaiComp = std::max(cible.delaiComp, std::floor(l.at(i).delaiComp));
            // Not a maximum: with several givers, the last one handled sets the start.
            cible.debPrev = l.at(i).debPrev;
            r.transmis.insert(l.at(i).compteur, cible.compteur);
            const Reprise_PasdOF reprise{cible.compteur, cible.delaiComp, cible.debPrev};
            // A line reached again keeps its one entry and rank, with the latest values, so it is
            // written once.
            if (const auto rang = rangs.constFind(cible.compteur); rang != rangs.cend())
                r.reprises[*rang] = reprise;
            else {
                rangs.insert(cible.compteur, int(r.reprises.size()));
                r.reprises.append(reprise);
            }
        }
    return r;
}

Resultat_PasdOF Calcul_PasdOF(const QList<scheduling::Ligne_Plan> &lignes, const QSet<QString> &sansOF)
{
    QList<Ligne_PasdOF> vues;
    vues.reserve(lignes.size());
    // The set holds capitals and its lookup minds letter case.
    for (const scheduling::Ligne_Plan &x : lignes)
        vues.append({x.compteur, x.niv, sansOF.contains(x.codArt.toUpper()), x.delaiComp, x.debPrev});
    return Calcul_PasdOF(vues);
}

void Applique_PasdOF(QList<scheduling::Ligne_Plan> &lignes, const QList<Reprise_PasdOF> &reprises)
{
    if (reprises.isEmpty())
        return;
    QHash<qint64, const Reprise_PasdOF *> parCompteur;
    // The pointers stay good because the list of changes is not modified here.
    for (const Reprise_PasdOF &reprise : reprises)
        parCompteur.insert(reprise.compteur, &reprise);
    for (scheduling::Ligne_Plan &x : lignes)
        if (const Reprise_PasdOF *reprise = parCompteur.value(x.compteur)) {
            x.delaiComp = reprise->delaiComp;
            x.debPrev = reprise->debPrev;
        }
}

void Ecrit_PasdOF(const db::Database &plan, const QList<Reprise_PasdOF> &reprises)
{
    for (const Reprise_PasdOF &reprise : reprises)
        scheduling::Modifie_Debut_Ligne(plan, reprise.compteur, reprise.delaiComp, reprise.debPrev);
}

Resultat_PasdOF Traite_PasdOF(const db::Database &plan, const db::Database &stock,
                              const scheduling::Clause_Select &clause, scheduling::Ordre_Plan ordre)
{
    // Read inside the unit that writes: another station's change of a line meanwhile can
    // then neither be written over nor computed from a line as it no longer stands.
    db::Transaction ecriture(plan);
    const QSet<QString> sansOF = stock::Articles_Sans_OF(stock);
    const QList<scheduling::Ligne_Plan> lignes = scheduling::Lit_Lignes(plan, clause, ordre);
    const Resultat_PasdOF r = Calcul_PasdOF(lignes, sansOF);
    if (r.reprises.isEmpty())
        return r;
    Ecrit_PasdOF(plan, r.reprises);
    ecriture.commit();
    return r;
}

} // namespace requirements
