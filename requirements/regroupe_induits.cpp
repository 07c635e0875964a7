#include "requirements/regroupe_induits.h"

namespace requirements {

using scheduling::Induit_A_Regrouper;

namespace {

// Two lines fall in one group when both have a key and an article and these are the same,
// as the data base compares them: ignoring case.
bool memeGroupe(const Induit_A_Regrouper &a, const Induit_A_Regrouper &b)
{
    return a.cle && b.cle && a.codArt && b.codArt && db::Database::compareText(*a.cle, *b.cle) == 0
           && db::Database::compareText(*a.codArt, *b.codArt) == 0;
}

} // namespace

std::optional<scheduling::Cle_Regroupement> Regroupement_Choisi(bool parAffaire, bool parPriorite)
{
    if (parAffaire)
        return scheduling::Cle_Regroupement::Affaire;
    if (parPriorite)
        return scheduling::Cle_Regroupement::Priorite;
    return std::nullopt;
}

Fusion_Induits Calcule_Regroupement(const QList<Induit_A_Regrouper> &lignes)
{
    Fusion_Induits fusion;
    for (qsizetype debut = 0; debut < lignes.size();) {
        const Induit_A_Regrouper &premiere = lignes.at(debut);
        double total = premiere.qte;
        qsizetype suivante = debut + 1;
        for (; suivante < lignes.size() && memeGroupe(premiere, lignes.at(suivante)); ++suivante) {
            total += lignes.at(suivante).qte;
            fusion.supprimees.append(lignes.at(suivante).compteur);
        }
        if (suivante - debut > 1)
            fusion.quantites.append({premiere.compteur, total});
        debut = suivante;
    }
    return fusion;
}

void Regroupe_Induits(const db::Database &plan, scheduling::Cle_Regroupement cle)
{
    db::Transaction regroupement(plan);
    const Fusion_Induits fusion = Calcule_Regroupement(scheduling::Induits_A_Regrouper(plan, cle));
    scheduling::Ecrit_Regroupement(plan, fusion.quantites, fusion.supprimees);
    regroupement.commit();
}

} // namespace requirements
