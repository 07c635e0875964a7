#pragma once
// The scheduling run as the planning window starts it, for the tests of the walks: on a
// fixture family's plan and stock, without purchasing, the planner confirming the run.

#include "requirements/simulation.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"

namespace planif_test {

struct Echelonnement {
    requirements::Fin_Simulation fin;
    QStringList textes; // the boxes shown after the question, when it was asked
};

// The run in that direction and capacity ("F": finite, anything else infinite), whose
// delays count from that day.
inline Echelonnement Echelonne(const fixture::FixtureFamily &famille, const db::Database &plan,
                               const fixture::PromptsScope &boites, scheduling::Type_Plan type, const QString &capa,
                               const QDate &aujourdhui)
{
    const scheduling::Capacite capacite =
        capa == QLatin1String("F") ? scheduling::Capacite::Finie : scheduling::Capacite::Infinie;
    boites.prompts->clear();
    boites.prompts->answer(ui::Answer::Ok);
    const requirements::Fin_Simulation fin = requirements::Cmd_Simu(
        {plan, famille.open(famille.family().stockPath), db::Database()}, {type, capacite}, aujourdhui);
    QStringList textes = boites.prompts->texts();
    if (!textes.isEmpty() && textes.constFirst() == requirements::Texte_Confirmation(type, capacite))
        textes.removeFirst();
    return {fin, textes};
}

} // namespace planif_test
