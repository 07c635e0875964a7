#pragma once
// The display of the current order of the order window, apart from its widgets: the
// re-sync of the order's component lines with the exits the stock holds for it, and what
// the window shows and allows for the order's state and the user's rights.

#include "orders/bases_of.h"
#include "orders/ligne_matiere.h"
#include "platform/dbvalue.h"

#include <QColor>
#include <QString>
#include <optional>

namespace orders {

// The order's state: TOFA_EtatCloture with blanks trimmed, Null read as empty.
enum class Etat_OF { NonCloture, Partielle, Totale, Autre };
Etat_OF Etat_Cloture(const db::Value &etatCloture);

// Rewrites the issued quantity of the order's component lines from the net sum of the
// order's exits in the stock ("S" movements, a return counting negative), and their
// reserved quantity: 0 on a totally closed order, else what is still to issue (never
// below 0), left alone when reservations are kept by hand (Par_ReservManu). An exit
// belongs to the order when its first reference is the number alone (the line without
// position) or the number, "-" and the line's position, taken whole; exits of several
// references that reach one line add up. An issued article that the order does not list
// gets a line of its own (needed, reserved and consumed 0). Lines without exits are not
// touched, and no stock moves.
//
// One unit of work: on an engine error the message is shown, every line stays as it was
// and false is returned.
bool Resync_Matiere_OF(const Bases_OF &bases, const QString &numOF, const db::Value &etatCloture);

// The order's exits in the stock by the line they reach, in the order first met: the
// number alone (or with "-" and nothing after) reaches the line without position, the
// number, "-" and a position the line of that whole position. Throws db::Error.
QList<Sortie_Ligne> Sorties_Lignes_OF(const db::Database &stock, const QString &numOF);
// What a re-sync makes of the reserved quantities of an order in that state, reservations
// made by hand or not (Par_ReservManu).
Reserve_Resync Reserve_Apres_Sorties(const db::Value &etatCloture, bool reservManu);

// Back colours of the order window's fields.
inline const QColor Fond_Modifiable{238, 238, 238};
inline const QColor Fond_Verrouille{229, 229, 229};

// What the window shows and allows after the display of an order. An empty optional
// leaves the control as it is: as the rights check set it, or as the previous display
// left it. The caller first locks every cell of both grids (materials upright, the
// finished lots' fourth column hidden) and clears their change marks; the article code
// field is always locked, in Fond_Verrouille.
struct Controles_OF {
    std::optional<QString> libelleEtat;        // CTL_EtatCloture, shown untranslated
    std::optional<bool> qteModifiable;         // CTX_OFA_Qte unlocked
    std::optional<QColor> fondQte;             // back colour of CTX_OFA_Qte
    std::optional<bool> destockerAjoutActifs;  // Cmd_Destocker and Cmd_AjoutComp
    std::optional<bool> supprimerActif;        // Cmd_Delete
    std::optional<bool> saisieImpressionActifs; // Cmd_ADD, Cmd_Update, CMD_REFRESH, Cmd_Imprimer (0) and (1)
    bool colonnePrevueModifiable = false;       // materials column 3 unlocked, in italics
};

// The controls for an order in that state (ordrePresent false: the order list is empty,
// and the state is not read) with that rights level (2 full, any other read-only).
Controles_OF Controles_Affiche_OF(bool ordrePresent, const db::Value &etatCloture, int niveauDroits);

} // namespace orders
