#pragma once
// Which commands of the planning window are enabled, from the state of the plan lines in
// view: the planner is led from the import to the sub-assembly needs, the scheduling,
// the checks and the launch.

#include <QFlags>

namespace scheduling {

// The commands of the planning window whose enabling follows the plan, named after their
// buttons and boxes.
enum class Commande_Plan {
    Cmd_Import = 1 << 0,
    Cmd_Simu = 1 << 1,
    Cmd_AnnulSimu = 1 << 2,
    Cmd_Charges = 1 << 3,
    Cmd_Manque = 1 << 4,
    Cmd_OF = 1 << 5,
    Cmd_Reaffich = 1 << 6,
    Cmd_Efface_Induits = 1 << 7,
    Cmd_AddInduit = 1 << 8,
    CHK_REGR_AFS = 1 << 9,
    CHK_REGR_PRIOR = 1 << 10,
};
Q_DECLARE_FLAGS(Commandes_Plan, Commande_Plan)
Q_DECLARE_OPERATORS_FOR_FLAGS(Commandes_Plan)

// The commands that Cache_boutons decides: every one above but the import.
Commandes_Plan Commandes_Cache_boutons();

// The enabled ones among them. aLignes: the lines in view are not none;
// premiereLignePlanifiee: the first of them in the grid's order has a planned end;
// ligneInduite: one of them is a dependent line (level not 0). The launch needs access
// level 2.
Commandes_Plan Cache_boutons(bool aLignes, bool premiereLignePlanifiee, bool ligneInduite, int niveauAcces);

// The import is enabled only while the plan holds no line at all, whatever the grid
// shows (a selection that leaves no line in view does not empty the plan).
inline bool Import_Actif(qint64 lignesDuPlan) { return lignesDuPlan == 0; }

// The redisplay is the one way to lift a selection: it stays offered while the plan holds a
// line, also when the selection leaves none in view (a launch of the visible lines only
// leaves the view empty that way).
inline bool Reaffich_Actif(qint64 lignesDuPlan) { return lignesDuPlan > 0; }

// The full clearing empties the whole plan, not only the lines in view: like every command
// above it is off when there is nothing to act on, here a plan with no line at all.
inline bool Vider_Actif(qint64 lignesDuPlan) { return lignesDuPlan > 0; }

} // namespace scheduling
