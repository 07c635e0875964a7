/*
 * Rebuilds the dependent lines of the plan in one transaction: clear the old ones, explode, merge
 * if asked, write, commit. An error before the commit leaves by the catch, with the result not
 * marked as written and without messages.
 */
#include "requirements/besoins_induits.h"

#include "scheduling/efface_planif.h"

namespace requirements {

void Ecrit_Explosion(const db::Database &plan, const Resultat_Explosion &explosion)
{
    db::Transaction ecriture(plan);
    scheduling::Ajoute_Lignes(plan, explosion.lignes);
    scheduling::Remplace_Disponibilites(plan, explosion.disponibilites);
    ecriture.commit();
}

Resultat_Induits Calcul_Induits(const db::Database &plan, const db::Database &stock,
                                std::optional<Cle_Regroupement> regroupement)
{
    Resultat_Induits r;
    // Names the step under way for the catch below, which also adds the error number once the
    // explosion has begun.
    QString etape = QStringLiteral("Proc. add induits : ");
    try {
        db::Transaction commande(plan);
        scheduling::Supprime_Induits(plan);
        scheduling::Remplace_Disponibilites(plan, {});
        scheduling::Efface_planif(plan);
        etape = QStringLiteral("FPLAN Proc. explose_net : ");
        // The plan is read after the clearing above, so the previous run's dependent lines are not
        // exploded again.
        Resultat_Explosion explosion = explose_net(Lit_Donnees_Explosion(plan, stock));
        if (regroupement)
            explosion.lignes = Regroupe_Lignes(explosion.lignes, *regroupement);
        Ecrit_Explosion(plan, explosion);
        commande.commit();
        r.ecrit = true;
        r.messages = explosion.messages;
    } catch (const db::Error &e) {
        r.erreur = etape + e.userMessage();
        if (etape.startsWith(QLatin1String("FPLAN")))
            r.erreur += QStringLiteral(" (") + QString::number(e.number()) + u')';
    }
    return r;
}

} // namespace requirements
