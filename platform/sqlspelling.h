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

// A text expression: the day of an ISO date or date-time expression as dd/mm/yyyy; Null
// for Null.
QString frenchDate(const QString &isoDate);

// An operand that makes the comparison it takes part in ignore case, as a text column's
// own comparisons do: for operands that are not such a column as stored (a part cut from
// one, a bound value). "substr(F, 1, ?) = " + ignoringCase("?").
QString ignoringCase(const QString &operand);

// The larger of two numbers; Null when either is Null.
QString larger(const QString &a, const QString &b);

// A number expression brought back to its decimal value at that many decimals, halves
// away from zero (num::roundDecimal): a difference the engine computes in binary
// (0.3 - 0.1) is then the decimal one (0.2). Integers and Null stay as they are.
QString decimalValue(const QString &number, int decimals);

// A column as an operand that no index of the column serves: where the statement's other
// conditions have the better index, which the engine might otherwise pass over.
QString offIndex(const QString &column);

// An operand that makes the comparison, grouping or order it takes part in exact: texts
// equal only as stored, in the order of their characters' codes (far cheaper to sort by
// than the text columns' order).
QString exactText(const QString &operand);

} // namespace db::sql
