#pragma once
// The result of a scheduling run and its writing: the scheduled load replaces the whole
// of TPLA_DETAIL, row by row as the walk places it, and the lines reached get their
// planned dates, in one transaction.

#include "platform/database.h"
#include "scheduling/charge_planifiee.h"
#include "scheduling/plan_lignes.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace scheduling {

// What a run produced besides its rows of load, up to its end or to the message that
// stopped it; gathered as the walk goes, so that a failure of the writing leaves here what
// was met before it.
struct Planification {
    QList<Dates_Prevues> dates;  // the lines finished, in the order finished
    QStringList avertissements;  // messages that let the run go on, in the order met
    QString arret;               // the message that stopped the run; empty when it ran to the end
};

// A walk: hands its rows to the output as it places them, the rest to the result.
using Marche_Planif = std::function<void(Sortie_Charge &, Planification &)>;

// Empties TPLA_DETAIL, walks writing each row as it is placed, then writes the lines'
// dates, in one transaction (the caller's when one is open). Throws db::Error, and nothing
// is written.
void Ecrit_Planification(const db::Database &plan, const Marche_Planif &marche, Planification &planif);

// What the planner is told when another station changed the plan lines of a run before it
// wrote: nothing was written.
QString Texte_Planning_Modifie();

} // namespace scheduling
