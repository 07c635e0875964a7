/*
 * Builds the set of enabled commands by starting from nothing and adding one group of flags for
 * each fact that holds about the lines in view.
 */
#include "scheduling/cache_boutons.h"

namespace scheduling {

Commandes_Plan Commandes_Cache_boutons()
{
    using C = Commande_Plan;
    // Must hold every flag that Cache_boutons can set, so a command added there belongs here too.
    return Commandes_Plan(C::Cmd_Simu) | C::Cmd_AnnulSimu | C::Cmd_Charges | C::Cmd_Manque | C::Cmd_OF
           | C::Cmd_Reaffich | C::Cmd_Efface_Induits | C::Cmd_AddInduit | C::CHK_REGR_AFS | C::CHK_REGR_PRIOR;
}

Commandes_Plan Cache_boutons(bool aLignes, bool premiereLignePlanifiee, bool ligneInduite, int niveauAcces)
{
    using C = Commande_Plan;
    Commandes_Plan actives;
    if (!aLignes)
        return actives;
    actives |= Commandes_Plan(C::Cmd_Simu) | C::Cmd_Reaffich;
    if (premiereLignePlanifiee) {
        actives |= Commandes_Plan(C::Cmd_AnnulSimu) | C::Cmd_Charges | C::Cmd_Manque;
        // The launch belongs to full access alone: read-only access never gets it here.
        if (niveauAcces == 2)
            actives |= C::Cmd_OF;
    }
    // Exactly one branch applies once lines are in view, so clearing dependent lines and adding
    // them are never offered together.
    if (ligneInduite)
        actives |= C::Cmd_Efface_Induits;
    else
        actives |= Commandes_Plan(C::Cmd_AddInduit) | C::CHK_REGR_AFS | C::CHK_REGR_PRIOR;
    return actives;
}

} // namespace scheduling
