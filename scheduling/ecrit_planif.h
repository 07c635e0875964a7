#pragma once
// The result of a scheduling run and its writing: the scheduled load replaces the whole
// of TPLA_DETAIL, row by row as the walk places it, and the lines reached get their
// planned dates, in one transaction.

#include "platform/database.h"
#include "scheduling/charge_planifiee.h"
#include "scheduling/donnees_planif.h"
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
// dates, in one transaction (the caller's when one is open). With lues, the version of the
// lines the walk was made of, checked first inside the transaction: Error RecordChanged
// when another station launched, changed or added a line since. Throws db::Error, and
// nothing is written.
void Ecrit_Planification(const db::Database &plan, const Marche_Planif &marche, Planification &planif,
                         const db::RowVersion &lues = {});

// What the planner is told when another station changed the plan lines of a run before it
// wrote: nothing was written.
QString Texte_Planning_Modifie();

// The end of a run: walks and writes its result, then shows its warnings, then the
// message that stopped it. A data base failure writes nothing and shows, after the
// warnings met until then, the prefix ("Proc. Calcul_tot : ") with its description; lines
// changed since lues was taken, Texte_Planning_Modifie(). Returns whether the run reached
// its end and was written.
bool Termine_Planification(const db::Database &plan, const Marche_Planif &marche, const QString &prefixe,
                           const db::RowVersion &lues = {});

// A whole run of either scheduler: reads its inputs (a failure, or a faulty line, is shown
// after the prefix and nothing is written), walks them, then ends as above.
bool Lance_Planification(const db::Database &plan, Sens_Planif sens, Mode_Capa mode, const QString &prefixe,
                         const std::function<void(Donnees_Planif &, Sortie_Charge &, Planification &)> &marche);

} // namespace scheduling
