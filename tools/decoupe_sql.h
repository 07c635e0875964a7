#pragma once
// The grid tools' view of a list's query: a select part, a condition and an order list,
// split from the query text and joined back into one.

#include <QString>

namespace tools {

// Splits a statement into its select part, its condition (without WHERE) and its order
// list (without ORDER BY), all three in capitals with their inner blanks kept. The split
// is at the first "ORDER BY" and the first "WHERE" of the statement itself: not inside a
// quoted value ('…', with its doubled quotes), a quoted name ("…", […], `…`) or
// parentheses (a subquery), where a typed value or another statement's words may stand.
// Elsewhere the searches are plain text: a "WHERE" inside a bare name counts. A closing
// ";" goes; an empty statement leaves the three outputs as they were.
void Decoupe_SQL(const QString &instruction, QString &selection, QString &condition, QString &ordre);

// The statement that the tools give a list: the select part, then " Where ", the
// condition and a blank when there is a condition, then " Order by " and the order list
// when there is one, then ";".
QString Assemble_SQL(const QString &selection, const QString &condition, const QString &ordre);

} // namespace tools
