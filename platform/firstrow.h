#pragma once
// The first row of a table read with one statement, for a table that holds one row of
// settings: a cursor would read the field list, count the rows and move to the first.

#include "platform/database.h"

#include <QHash>
#include <optional>

namespace db {

// The table's first row in the order of addition (as a cursor without an index gives it),
// its values under their field names in capitals; none when the table is empty.
// Throws NoSuchTable.
std::optional<QHash<QString, Value>> firstRow(const Database &base, const QString &table);

} // namespace db
