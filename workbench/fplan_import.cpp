// The planning window's import command: the job lines or the stock replenishment needs,
// as the options frame says, into an empty plan.

#include "workbench/fplan.h"

#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/import_afs.h"
#include "requirements/import_reapp.h"
#include "users/droits.h"

#include <QPushButton>
#include <QRadioButton>

namespace workbench {

namespace {

ui::Icon icone(requirements::Message_Import::Genre genre)
{
    using Genre = requirements::Message_Import::Genre;
    switch (genre) {
    case Genre::Avertissement:
        return ui::Icon::Warning;
    case Genre::Critique:
        return ui::Icon::Critical;
    case Genre::Information:
        break;
    }
    return ui::Icon::Information;
}

} // namespace

void FPLAN::Import()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !ecritSaisie())
        return;
    requirements::Resultat_Import resultat;
    {
        const ui::BusyPointer attente;
        resultat = BXO_IMPORT.value(0)->isChecked()
                       ? requirements::Import_AFS(m_bases.plan, m_bases.commune, m_bases.stock)
                       : requirements::Import_Reapp(m_bases.plan, m_bases.stock, m_stock.Parametres.Par_NbrDec);
    }
    // Told once the import's transaction is over: nobody waits on the plan meanwhile.
    for (const requirements::Message_Import &m : resultat.messages)
        ui::msg(m.texte, icone(m.genre));
    Reaffich();
    Cache_Boutons();
}

} // namespace workbench
