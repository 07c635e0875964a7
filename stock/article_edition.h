#pragma once
// What an order sheet prints of an article (TARTI): its label, stock unit, free fields,
// aisle and location, description and drawing number.

#include "platform/database.h"

#include <QHash>
#include <optional>

namespace stock {

// Those fields as stored, keyed by field name in capitals; nothing when the article is
// unknown or the stock data base is not open. Throws db::Error.
std::optional<QHash<QString, db::Value>> Champs_Article_Edition(const db::Database &stock, const QString &code);

// Whether the orders of the article are left out of the edition in series
// (TARTI_NonEditOF, Null read as no); nothing when the article is unknown. Throws db::Error.
std::optional<bool> Article_Non_Edit_OF(const db::Database &stock, const QString &code);

} // namespace stock
