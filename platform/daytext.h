#pragma once
// Days and moments as text, written digit by digit: the date format parser costs more than
// the rest of a row's write or of a cell's display. Invalid values and years outside
// 0-9999 go through the parser, which writes them as it always has.

#include <QDateTime>
#include <QString>

namespace db {

QString isoDayText(const QDate &day);                // "yyyy-MM-dd"
QString isoMomentText(const QDateTime &moment);      // "yyyy-MM-dd HH:mm:ss"
QString frenchDayText(const QDate &day);             // "dd/MM/yyyy"

} // namespace db
