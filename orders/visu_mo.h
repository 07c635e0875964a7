#pragma once
// The labour detail of an order: per work section, the time its routing plans beside the
// hours booked for it.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace orders {

// One row of the labour grid.
struct Ligne_VisuMO {
    QString libelle;                  // the section's label; empty when the section is unknown
    std::optional<double> tempsGamme; // the routing time of one operation; none for hours outside the routing
    std::optional<double> tempsReleve; // the hours booked in the section; none when it has none
    QString codSec;
};

// One row per operation of the routing of the article under the index, in operation
// order, its time the quantity shown times the hours per piece plus the set-up; then the
// order's worked hours of each section (rows of 0 hours left out) go on the first row of
// that section, or on a row of their own appended when the routing has no operation there.
// The quantity is the text of the order's quantity field as shown, "." or "," as decimal
// separator, empty read as 0. Throws db::Error, also when that text is not a number.
QList<Ligne_VisuMO> Detail_Main_Oeuvre(const db::Database &plan, const QString &numOF, const QString &codArt,
                                       const QString &varGam, const QString &qteAffichee);

} // namespace orders
