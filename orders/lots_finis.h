#pragma once
// The finished lots of the orders (TOFA_FINI of the planning data base): into which lots
// of the product an order's output went, and the checks on the lots typed for a closing.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace orders {

// One lot row as the lots grid holds it during a closing.
struct Lot_Fini {
    qint64 id = 0; // the stored row; 0 for a lot typed for this closing
    QString numLot;
    double qte = 0;
    double aRessortir = 0;   // the quantity a negative closing takes back out of the lot
    bool verrouille = false; // a lot entered by an earlier closing: gives no new entry
};

// The order's stored lots in the order they were written; a row with a lot number is
// locked. Throws db::Error.
QList<Lot_Fini> Lots_Finis_OF(const db::Database &plan, const QString &numOF);

// Adds the lot (no id) or writes its quantity over its row. Throws db::Error, also when
// the row was removed meanwhile.
void Ecrit_Lot_Fini(const db::Database &plan, const QString &numOF, const Lot_Fini &lot);

// Removes every lot row of the order. Throws db::Error.
void Supprime_Lots_Finis(const db::Database &plan, const QString &numOF);

// The lots grid as a closing of Q prepares it from the stored lots: Q > 0 one empty row
// is added for the lot of this closing; Q = 0 every row is locked; Q < 0 the take-back
// column is shown, at 0 on every row.
struct Lots_Cloture {
    QList<Lot_Fini> lots;
    bool colonneReprise = false; // the take-back column is shown and may be typed into
};
Lots_Cloture Prepare_Lots_Cloture(QList<Lot_Fini> stockes, double q);

// The checks of the grid. `produit` is the order's total produced before the closing,
// `q` the closing quantity. Each gives the message to show, nothing when the value passes.
inline const QString Msg_Cumul_Lots = QStringLiteral("Le cumul des qtés des lots dépasse la qté fabriquées.");
inline const QString Msg_Cumul_Reprises =
    QStringLiteral("Le cumul des qtés saisies dépasse la qté totale à ressortir.");
// On leaving a quantity: the lots' sum above what the order will have produced.
bool Cumul_Lots_Depasse(const QList<Lot_Fini> &lots, double produit, double q);
// On leaving a take-back: above the lot's quantity (a beep, no message) ...
bool Reprise_Depasse_Lot(const Lot_Fini &lot);
// ... or the take-backs' sum above the quantity taken back.
bool Cumul_Reprises_Depasse(const QList<Lot_Fini> &lots, double q);

// A lot of a closing of 0 or more, or a take-back of a negative closing, below 0: it
// would enter into stock against the closing's own sign.
inline const QString Msg_Qte_Lot = QStringLiteral("Quantité saisie incorrecte...");

// Every check again, before the closing writes anything (a value typed while a message
// held the next check back passed the grid): the first refusal's message, translated.
// Q >= 0: no lot of this closing below 0, then the lots' sum when one of them has a
// quantity; Q < 0: no take-back below 0, then the take-backs.
std::optional<QString> Controle_Lots_Cloture(const QList<Lot_Fini> &lots, double produit, double q);

// The product entries of the lots, in order, from the first row down to the first row
// without a lot number: a new lot's quantity (Q >= 0), or minus its take-back (Q < 0,
// the lot's quantity lowered by it in `lots`); an entry of 0 is left out. Nothing when
// the first row has no lot number: the whole quantity then enters as one.
struct Entree_Lot {
    int rang = 0; // the row in `lots`
    double qte = 0;
};
QList<Entree_Lot> Entrees_Lots(QList<Lot_Fini> &lots, double q);

} // namespace orders
