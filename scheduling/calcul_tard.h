#pragma once
// The backward scheduler: every plan line as late as possible. A need ends on the last
// calendar day before its delivery and its operations are placed from there towards the
// past, the last one first; a dependent line ends where the lines one level nearer the
// need, in its priority, start.

#include "scheduling/donnees_planif.h"
#include "scheduling/ecrit_planif.h"

namespace scheduling {

// The walk over inputs read once: each row goes to `charge` as it is placed (and, in
// finite mode, onto donnees.charge), the dates and messages into `resultat`.
void Calcul_Tard(Donnees_Planif &donnees, Mode_Capa mode, Sortie_Charge &charge,
                            Planification &resultat);

} // namespace scheduling
