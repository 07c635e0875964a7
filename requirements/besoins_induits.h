#pragma once
// The sub-assembly needs of the plan: the dependent lines of a previous run and the
// schedule are cleared, the direct needs exploded and netted, and the new dependent lines
// merged as the planner asked. One transaction: a data base failure leaves the plan as it
// was; a stop of the explosion keeps the lines it found before it.

#include "platform/database.h"
#include "requirements/explose_net.h"
#include "requirements/regroupe_induits.h"
#include "scheduling/plan_lignes.h"

#include <QList>
#include <QString>
#include <optional>

namespace requirements {

struct Resultat_Induits {
    bool ecrit = false;                 // the command's writes are committed
    QList<Message_Explosion> messages;  // what the explosion has to tell, in its order
    QString erreur;                     // the failure that undid everything; empty when none
};

// The stock data base holds the articles and bills of materials; everything is written
// into the planning one. The explosion's lines are merged, when asked, before they are
// written.
Resultat_Induits Calcul_Induits(const db::Database &plan, const db::Database &stock,
                                std::optional<Cle_Regroupement> regroupement);

// Writes the explosion's lines and puts its availability rows in place of the table's,
// in one transaction. Throws db::Error.
void Ecrit_Explosion(const db::Database &plan, const Resultat_Explosion &explosion);

} // namespace requirements
