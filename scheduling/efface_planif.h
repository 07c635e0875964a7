#pragma once
// The clearing commands of the planning window and the reset of its scheduling options.
// Each clearing is one transaction on the planning data base: all of it or nothing.

#include "platform/database.h"
#include "scheduling/options_plan.h"

#include <QString>
#include <optional>

namespace scheduling {

// Clears the schedule: the planned dates of every line, whatever the grid shows, and the
// scheduled load. Throws db::Error, nothing cleared.
void Efface_planif(const db::Database &plan);

// The commands. Each returns "" when done, else the message to show: the command's
// prefix and what went wrong; nothing is then cleared.
// "Effacement complet": every line and the schedule ("Cmd_Vider : ").
QString Vide_Plan(const db::Database &plan);
// "Effacement des besoins en sous ensembles": the dependent lines when the planner
// confirmed, and the schedule whatever the answer ("(Efface induits): ").
QString Efface_Induits(const db::Database &plan, bool confirme);
// "Effacer l'échelonnement": the schedule ("Proc. Efface_planif. : ").
QString Annule_Simu(const db::Database &plan);

// The scheduling options after an activation or a clearing: nothing when a schedule exists
// (lines in view and the current one has a planned end), else the stored defaults.
std::optional<Ordo_Plan> Init_TypeCapa(bool aLignes, bool ligneCourantePlanifiee, const QString &typeplanDef,
                                       const QString &capaDef);

} // namespace scheduling
