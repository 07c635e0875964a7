#pragma once
// The import of the stock replenishment needs: one plan line for each manufactured article
// whose free stock is below its minimum, net of the orders made for stock. All lines or
// none, in one transaction.

#include "orders/ordre.h"
#include "platform/database.h"
#include "requirements/import_afs.h"
#include "stock/article.h"

#include <QDate>
#include <QList>
#include <optional>

namespace requirements {

// The quantity to make for stock: the minimum less the free stock less what the open
// orders not made for a job still have to make; at least the economic quantity when one
// is set, rounded to the quantities' decimals. Nothing when no need is left.
std::optional<double> Quantite_Reappro(const stock::Article_Besoin &article, const QList<orders::Reste_Ordre> &ordres,
                                       short decimales);

// The replenishment line of an article for that quantity, due after its lead time.
scheduling::Ligne_Plan Ligne_Reappro(const stock::Article_Besoin &article, double qte, const QDate &aujourdhui);

// The replenishment import, on a plan without lines only.
Resultat_Import Import_Reapp(const db::Database &plan, const db::Database &stock, short decimales,
                             const QDate &aujourdhui = QDate::currentDate());

} // namespace requirements
