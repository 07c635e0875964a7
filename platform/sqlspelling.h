#pragma once
// The pieces of a statement that each SQL engine spells its own way, for the statements
// the subsystems write: with these, those statements hold no word of one engine, and
// another engine means other definitions (beside the engine's, in sqlitedialect.cpp).

#include <QString>

namespace db {
class Database;
}

namespace db::sql {

// The identity of a row, as a column of the table (of its alias in the statement when one
// is given: "d"): a number the row is given when it is added, larger than every earlier
// row's. ORDER BY it gives the rows in the order they were added; WHERE it = ? finds one.
QString rowId(const QString &alias = {});

// The identity (rowId) of the last row this connection added to a table.
qint64 lastInsertedRow(const Database &base);

// An integer expression: the day of an ISO date or date-time expression as its julian
// day number, the one QDate::fromJulianDay reads back; Null for Null.
QString julianDay(const QString &isoDate);

} // namespace db::sql
