#pragma once
// The customers (TCLI) of the common data base, as the order prints read them: every field
// of the row as stored, keyed by field name in capitals; nothing when the row is not there.
// The program only reads this table.

#include "platform/database.h"

#include <QHash>
#include <optional>

namespace editions {

using Champs = QHash<QString, db::Value>;

// Throws db::Error.
std::optional<Champs> Lit_Client(const db::Database &commune, const QString &codCli);

} // namespace editions
