/*
 * Runs a scheduling walk and writes its load and dates in a single transaction.
 */
#include "scheduling/ecrit_planif.h"

#include "shell/traduction.h"

namespace scheduling {

void Ecrit_Planification(const db::Database &plan, const Marche_Planif &marche, Planification &planif)
{
    db::Transaction ecriture(plan);
    // Emptied before the walk, since the walk's rows go into the same table as they are placed.
    Vide_Charge(plan);
    {
        Ecrivain_Charge charge(plan);
        marche(charge, planif);
    }
    Ecrit_Dates_Prevues(plan, planif.dates);
    ecriture.commit();
}

QString Texte_Planning_Modifie()
{
    return shell::TRAD(QStringLiteral("Le planning a été modifié par un autre poste pendant l'échelonnement : rien "
                                      "n'a été enregistré. Relancez l'échelonnement."));
}

} // namespace scheduling
