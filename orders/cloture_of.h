#pragma once
// The closing of the order shown, partly or totally, as the closing panel confirms it
// (CMD_OKCloture): the product entered into stock at its cost price, the total produced,
// date and state of the order, the components consumed and issued, the finished lots and,
// on a total closing, the order's hours closed.

#include "orders/ecriture_cloture.h"
#include "orders/ordre.h"
#include "orders/proposition_cloture.h"

#include <QDate>
#include <QList>
#include <QString>

namespace orders {

// The state and quantities of the order as the window read it, from its fields' texts.
Ordre_Lu Ordre_Lu_Fiche(const FicheOF &fiche);

// What the panel and the grids hold when the closing is confirmed.
struct Saisie_Cloture {
    QString numOF;
    Ordre_Lu lu; // the order as the window read and showed it: the proposal and Q come from it
    QDate date; // invalid: refused
    bool dateVide = false; // the date field left empty: a beep, and the user confirms again
    double q = 0;
    Type_Cloture type = Type_Cloture::Totale;
    QList<Ligne_Matiere> lignes;     // the component lines as shown, stored values, each `lu` as read
    QList<double> theoriques;        // column "Qté Théo.", per line
    QList<double> releves;           // column "Qté relevée", per line
    QList<bool> verrouillees;        // the noted quantity's cell is locked (issued by hand, gone)
    QList<Lot_Fini> lots;            // the lots grid
    QString site;                    // the site chosen in the window (stock with sites)
};

enum class Issue_Cloture {
    Annulee, // the confirmation refused: the panel is cancelled
    Refusee, // a check refused it before anything was written; its message said why
    Faite,
    Echec,   // nothing written: a refused entry or an engine failure, with its message
};

// The field a refusal concerns: the window gives it the focus ("0" in the quantity, today's
// date in an empty date).
enum class Champ_Cloture { Aucun, Quantite, Date };

struct Resultat_Cloture {
    Issue_Cloture issue = Issue_Cloture::Annulee;
    Champ_Cloture champ = Champ_Cloture::Aucun;
    QString etat; // the order's state once closed
    QList<Ligne_Enregistree> lignes;
};

// The value of the materials of this closing: for an order issued by the issue
// preparation, its exits (under the bare number and under "number-position") times Q / N
// and the components issued by hand at their theoretical quantity; otherwise every
// component at its noted quantity, or theoretical when issued by hand, read in the stock
// data base. Warnings of components gone are added to `avis`. Throws db::Error.
double Materiaux_Cloture(const db::Database &stock, const Saisie_Cloture &s, double n, bool preDestocke,
                         QStringList &avis);

// Asks "Confirmez la clôture de cet OF !" (OK, Cancel), checks everything (Q one the stock
// takes as typed, Refus_Qte_Cloture; the order still there and still as the window read
// it, Q + R >= 0, the date, a planned quantity for a quantity to share, the product, the
// lots; an empty date only beeps), computes the unit cost, then writes the closing as one
// unit of work (Ecrit_Cloture), which refuses it when another station closed or changed
// the order meanwhile (Echec), or changed the component lines or stored lots the panel
// read (Refusee: the panel may read them again). Messages are shown, after the unit.
Resultat_Cloture CMD_OKCloture(const Bases_OF &bases, const Saisie_Cloture &s);

} // namespace orders
