#pragma once
// The writes of a closing, single or multiple, as one unit of work on the planning data
// base with the stock attached: the product's entries, the component lines with their
// exits and reservations, the finished lots, the order's closing fields and its hours.
// All of it or nothing.

#include "orders/enregistre_matiere.h"
#include "orders/lots_finis.h"
#include "orders/ordre.h"
#include "techdata/heures.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace orders {

struct Entree_Produit {
    QString imp2; // the lot number, or the order's imputation for an entry without lot
    double qte = 0;
};

struct Ecritures_Cloture {
    Ordre_Affiche ordre; // number, date of the exits (the new closing date), imputation, site
    Ordre_Lu lu;         // the order as read when all below was decided from it
    QString codArt;      // the product
    QString allee;       // its place in stock, as read with its cost: where its entries go
    QString poste;
    QDate dateEntree;
    double pu = 0;                  // unit cost of the entries
    QList<Entree_Produit> entrees;  // in order
    QList<Ligne_Matiere> lignes;    // the component lines with their new quantities
    QList<Lot_Fini> lots;           // the lots to write: new ones (no id) and lowered ones
    double qteReel = 0;
    QDate cloture; // none: the order is open again
    QString etat;
    bool clotureHeures = false;
    bool lignesDansUnite = false; // the lines were read inside the unit that writes them
    // The product's row was read inside the unit on the stock's article cursor, with `pu`,
    // `allee` and `poste`, and nothing wrote the stock since: the first entry takes it.
    bool produitLu = false;
    // Decided from the lines (`lignes`, each with its `lu`) and the stored lots (`lotsLus`)
    // as read before the unit: the unit reads them again and writes nothing when another
    // station changed them since.
    bool relire = false;
    QList<Lot_Fini> lotsLus;
};

struct Cloture_Ecrite {
    bool faite = false;
    QList<Ligne_Enregistree> lignes; // once written
    QStringList messages; // the bookings' messages, or why nothing was written: to show
    bool annulee = false; // a lot choice cancelled: nothing written, the message says which
    bool changee = false; // the lines or lots to read again had changed: nothing written
};

// The lot choices of the components' issues are asked first, unless they were settled
// before for e.lignes (`choix`, from Prepare_Lignes_Matiere: nothing is asked then); a
// choice the user cancels cancels the closing, as its confirmation refused would. Then
// everything is written in one unit, which first claims the order: another station that
// closed or changed it since `lu` was read refuses this closing; so does one that changed
// the lines or lots to read again (`relire`: `changee`, with Ligne_Changee's message for a
// line). A refused entry (negative stock ...) or an engine failure rolls it all back too:
// nothing is written, and the messages say why. An order closed in full ("T") keeps no
// reservation on its lines, whatever could be issued. Nothing is shown here. The stock
// must be open. Closings in turn in one transaction share `blancs` (Cloture_Heures).
Cloture_Ecrite Ecrit_Cloture(const Bases_OF &bases, const Ecritures_Cloture &e,
                             const Choix_Lots_Lignes *choix = nullptr, techdata::Blancs_Lus *blancs = nullptr);

// The component whose line is read (`lues`, in the order written) other than the closing
// decided from it (`choisies`, by id and quantities as read): a line another station
// changed, added or removed meanwhile; empty when none.
QString Composant_Change(const QList<Ligne_Matiere> &choisies, const QList<Ligne_Matiere> &lues);
// Why a closing decided from that component's line as read wrote nothing.
QString Ligne_Changee(const QString &numOF, const QString &codArt);

// The message of a closing that wrote nothing: why, then that nothing was written.
QString Cloture_Non_Faite(const QString &numOF, const QString &raison);
// Why a closing whose lot choice of that component was cancelled wrote nothing.
QString Choix_Lots_Abandonne(const QString &numOF, const QString &codArt);

} // namespace orders
