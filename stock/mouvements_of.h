#pragma once
// The stock movements booked for one manufacturing order, as the profitability analysis
// reads them: those whose first reference is exactly the order number (a reference
// followed by a hyphen and a component position is another booking).

#include "platform/database.h"

#include <QDate>
#include <optional>

namespace stock {

struct Mouvement_OF {
    QString codArt;
    QString codMvt; // "E" entry, "S" exit (a return is an exit of a negative quantity)
    double qte = 0; // an empty quantity reads as 0
};

// The order's movements in the order of their rows, up to the day included when one is
// given. Throws db::Error.
QList<Mouvement_OF> Mouvements_OF(const db::Database &stock, const QString &numOF,
                                  const std::optional<QDate> &jusquA);

} // namespace stock
