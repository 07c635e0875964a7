// The planning window's scheduling run: the options frame's choices handed to the run,
// then the plan shown as the run left it.

#include "workbench/fplan.h"

#include "platform/progress.h"
#include "requirements/simulation.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QRadioButton>

namespace workbench {

using shell::TRAD;

namespace {

// The option chosen in a pair: nothing when neither is.
template <typename Option>
std::optional<Option> choixPaire(const QList<QRadioButton *> &paire, Option option0, Option option1)
{
    if (paire.at(0)->isChecked())
        return option0;
    if (paire.at(1)->isChecked())
        return option1;
    return std::nullopt;
}

} // namespace

void FPLAN::Simu()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !ecritSaisie())
        return;
    using scheduling::Capacite;
    using scheduling::Type_Plan;
    const requirements::Choix_Simulation choix{
        choixPaire(BXO_typeplan, Type_Plan::AuPlusTot, Type_Plan::AuPlusTard),
        choixPaire(BXO_capa, Capacite::Finie, Capacite::Infinie)};
    // The busy pointer and the phases of the run until the plan is shown again; the boxes
    // of the run show the ordinary pointer meanwhile.
    ui::Progress avancement(TRAD(QStringLiteral("Echelonnement")), 0, false, this);
    const requirements::Fin_Simulation fin =
        requirements::Cmd_Simu({m_bases.plan, m_bases.stock, m_bases.achat}, choix, QDate::currentDate(), &avancement);
    if (fin == requirements::Fin_Simulation::Arretee)
        return;
    // The delays and perhaps the dates changed: the grid shows them.
    avancement.tell(1, TRAD(QStringLiteral("Affichage du planning")));
    Reaffich();
    Cache_Boutons();
    // Confirmed or not, a run that reached its question offers the launch to a user who
    // may write; the launch itself refuses a plan left without a scheduled load.
    if (fin != requirements::Fin_Simulation::Inconnu && Niveau_Acces == users::Niveau_Complet)
        Cmd_OF->setEnabled(true);
}

} // namespace workbench
