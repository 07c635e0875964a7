#pragma once
// The rules of the materials grid of the order window that hold no widget: the label of a
// row's component, the needed quantity a row may hold, the reserved quantity that follows
// a row's planned quantity, and the re-evaluation of every row when the order's planned
// quantity changes. Nothing here writes to a data base: the rows changed are written when
// the order is saved.

#include "platform/database.h"

#include <QList>
#include <QString>

namespace orders {

// A row of the grid as these rules see it.
struct Ligne_Grille_Matiere {
    QString codArt;
    double qte = 0;        // needed
    double qteRes = 0;     // reserved
    bool modifiee = false; // the row is to be written at the next save
};

// The label of the component of row `rang` (from 1) for the label under the grid: the
// article's label in the stock data base, "" for row 0 or less, a row beyond the grid or
// an article the stock does not hold. An error is shown ("Proc Libelle_composant: ...") and gives "".
QString Libelle_composant(const db::Database &stock, const QList<Ligne_Grille_Matiere> &lignes, int rang);

// The reserved quantity of a row whose planned quantity went from `avant` to `apres`:
// it follows the change, never below 0; unchanged when reservations are made by hand
// (reservManu).
double Ajuste_Reserve(bool reservManu, double reserve, double avant, double apres);

// A needed quantity that a component line may hold: what the stock takes (below 1e9 in
// size) with four decimals at most once brought back to its decimal value
// (stock::Qte_Nette).
bool Qte_Composant_Admise(double qte);
// The message of a needed quantity refused as typed, beyond its cell's range or by
// Qte_Composant_Admise: the cell keeps it to be corrected, and nothing follows it.
QString Refus_Qte_Composant();

// The order's planned quantity field as it is left.
struct Saisie_Qte_OF {
    QString texte;          // the planned quantity typed
    bool modifiee = false;  // changed since the order was shown
    QString texteFabrique;  // the quantity already made
};

enum class Issue_Reevaluation {
    Aucune,      // nothing to do: unchanged, or the same quantity as the reference
    Refusee,     // below the quantity made, or not confirmed: the field shows the reference again
    Faite,       // the rows were re-evaluated and the reference replaced
    Incorrecte,  // not a number, or a reference of 0 with rows: the field shows "0"; a
                 // quantity no order may hold (Qte_OF_Admise): the field keeps it to correct
};

struct Reevaluation {
    Issue_Reevaluation issue = Issue_Reevaluation::Aucune;
    QString texteChamp;   // what the field shows afterwards
    bool focusChamp = false; // the field takes the focus again
};

// The re-evaluation when the planned quantity field loses the focus. A quantity that no
// order may hold is refused with its message before anything is asked or recalculated.
// Confirmed ("Yes"),
// every row up to the first one without component gets its needed quantity (and, unless
// reservations are made by hand, its reserved quantity) raised by
// Arrondi((new - reference) x needed / reference, nbrDec: the stock's decimals) and is
// marked changed; the grid is marked changed and the reference becomes the new quantity.
Reevaluation Reevalue_Quantites(short nbrDec, bool reservManu, const Saisie_Qte_OF &saisie, double &Qte_Reference,
                                QList<Ligne_Grille_Matiere> &lignes, bool &grilleModifiee);

} // namespace orders
