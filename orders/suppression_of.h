#pragma once
// The deletion of a manufacturing order: what it holds in stock is undone and the order
// goes with everything filed under its number.

#include "orders/enregistre_matiere.h"

#include <QString>
#include <QStringList>

namespace orders {

struct Suppression_OF {
    bool supprime = false;
    QStringList messages; // to show once the deletion has ended, in order
};

// Deletes the order with one unit of work on the planning data base with the stock
// attached. Each component line, in article and position order: its reservation released
// (when it needs a quantity and holds one reserved), its issued quantity put back in stock
// (a return movement dated today, first reference the number alone or "number-position",
// second the imputation, on the order's site when the stock has sites). Then the order,
// its component lines, its finished lots and its hours are removed: an order given the
// same number later inherits nothing. A release or a return that the stock refuses, or an
// engine failure, rolls the whole unit back: nothing is undone and the order stays, as the
// messages say. Once deleted, the messages warn when the purchasing data base (when it is
// configured) holds requests of the planning for the job of the order's components: those
// requests are not touched. The reservations and issues are undone whatever the
// parameters of manual reservation and issue say. Nothing is shown here.
// An order closed in part or in full is never deleted: refused as such ("L'OF n° …
// est clôturé en partie : …"), unless the caller read it never closed (luOuvert, the
// window's enabled button), when its closing came from another station meanwhile.
Suppression_OF Supprime_OF(const Bases_OF &bases, const Ordre_Affiche &ordre, bool luOuvert = false);

} // namespace orders
