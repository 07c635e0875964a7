#pragma once
// The grid tools' view of a list's query: a select part, a condition and an order list,
// split from the query text and joined back into one.

#include <QString>

namespace tools {

// Splits a statement into its select part, its condition (without WHERE) and its order
// list (without ORDER BY), all three in capitals with their inner blanks kept. The
// searches are plain text: a "WHERE" or "ORDER BY" inside a name or a quoted value counts
// as well. A closing ";" goes; an empty statement leaves the three outputs as they were.
void Decoupe_SQL(const QString &instruction, QString &selection, QString &condition, QString &ordre);

// The statement that the tools give a list: the select part, then " Where ", the
// condition and a blank when there is a condition, then " Order by " and the order list
// when there is one, then ";".
QString Assemble_SQL(const QString &selection, const QString &condition, const QString &ordre);

} // namespace tools
