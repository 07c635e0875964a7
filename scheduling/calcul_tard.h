#pragma once
// The backward scheduler: every plan line as late as possible. A need ends on the last
// calendar day before its delivery and its operations are placed from there towards the
// past, the last one first; a dependent line ends where the lines one level nearer the
// need, in its priority, start.

#include "platform/database.h"
#include "scheduling/donnees_planif.h"
#include "scheduling/ecrit_planif.h"

#include <QString>

namespace scheduling {

// The walk over inputs read once: each row goes to `charge` as it is placed (and, in
// finite mode, onto donnees.charge), the dates and messages into `resultat`.
void Echelonne_Au_Plus_Tard(Donnees_Planif &donnees, Mode_Capa mode, Sortie_Charge &charge,
                            Planification &resultat);

// Reads the inputs, walks writing the result in one transaction and shows the messages
// (capa: "F" finite, anything else infinite). Returns whether the run reached its end.
bool Calcul_Tard(const db::Database &plan, const QString &capa);

} // namespace scheduling
