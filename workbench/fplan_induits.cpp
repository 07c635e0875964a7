// The planning window's sub-assembly command: the dependent needs of the direct needs,
// merged by job or by priority as the options frame says.

#include "workbench/fplan.h"

#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/besoins_induits.h"
#include "requirements/regroupe_induits.h"
#include "users/droits.h"

#include <QCheckBox>

namespace workbench {

void FPLAN::AddInduit()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !ecritSaisie())
        return;
    requirements::Resultat_Induits resultat;
    {
        const ui::BusyPointer attente;
        resultat = requirements::Calcul_Induits(
            m_bases.plan, m_bases.stock,
            requirements::Regroupement_Choisi(CHK_REGR_AFS->isChecked(), CHK_REGR_PRIOR->isChecked()));
    }
    // Told once the command's transaction is over: nobody waits on the plan meanwhile.
    if (!resultat.ecrit) {
        ui::msg(resultat.erreur);
        return;
    }
    requirements::Annonce_Messages(resultat.messages);
    // The schedule went with the old dependent lines: the window shows it cleared.
    apresEffacement();
    Cache_Boutons();
}

} // namespace workbench
