#pragma once
// The forward scheduler: every plan line as soon as possible. Within a priority the
// deepest dependent lines start first, from today delayed by their component delay; each
// level starts where the level below it ended; the need itself comes last. A line that
// already carries a planned start keeps it as a fixed start.

#include "scheduling/donnees_planif.h"
#include "scheduling/ecrit_planif.h"

#include <QDate>

namespace scheduling {

// The walk over inputs read once: each row goes to `charge` as it is placed (and, in
// finite mode, onto donnees.charge), the dates and messages into `resultat`.
void Calcul_Tot(Donnees_Planif &donnees, Mode_Capa mode, const QDate &aujourdhui, Sortie_Charge &charge,
                           Planification &resultat);

} // namespace scheduling
