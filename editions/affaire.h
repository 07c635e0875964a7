#pragma once
// The jobs (TAFS), job lines (TAFS_DETAIL) and customers (TCLI) of the common data base,
// as the order prints read them: every field of the row as stored, keyed by field name in
// capitals; nothing when the row is not there. The program only reads these tables.

#include "platform/database.h"

#include <QHash>
#include <optional>

namespace editions {

using Champs = QHash<QString, db::Value>;

// Each throws db::Error.
std::optional<Champs> Lit_Affaire(const db::Database &commune, const QString &numAff);
std::optional<Champs> Lit_Ligne_Affaire(const db::Database &commune, const QString &numAff, qint64 numLig);
std::optional<Champs> Lit_Client(const db::Database &commune, const QString &codCli);

} // namespace editions
