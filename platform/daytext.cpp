/*
 * Writes dates into a fixed character array, each digit at a known position, then builds the
 * QString from it. Days pass through dayText and moments through isoMomentText; both rely on
 * putDay for the first ten characters and fall back to Qt's toString when it returns false.
 */
#include "platform/daytext.h"

namespace db {

namespace {

// Digits of value right-aligned in text[at, at + width).
void putDigits(char *text, int at, int value, int width)
{
    // Filled from the last digit back, so 7 in width 2 gives 07; digits beyond the width are
    // dropped.
    for (int i = at + width - 1; i >= at; --i, value /= 10)
        text[i] = char('0' + value % 10);
}

// The day in text's first ten characters, ISO or day first; false when the parser must
// write it.
bool putDay(char *text, const QDate &day, bool dayFirst)
{
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    // Checked before any write: a year such as 12345 would lose its first digit in four places.
    if (!day.isValid() || y < 0 || y > 9999)
        return false;
    if (dayFirst) {
        putDigits(text, 0, d, 2);
        text[2] = text[5] = '/';
        putDigits(text, 3, m, 2);
        putDigits(text, 6, y, 4);
    } else {
        putDigits(text, 0, y, 4);
        text[4] = text[7] = '-';
        putDigits(text, 5, m, 2);
        putDigits(text, 8, d, 2);
    }
    return true;
}

QString dayText(const QDate &day, bool dayFirst, const QString &format)
{
    char text[10];
    // The array has no terminating null, so its size is passed.
    return putDay(text, day, dayFirst) ? QString::fromLatin1(text, sizeof text) : day.toString(format);
}

} // namespace

QString isoDayText(const QDate &day)
{
    return dayText(day, false, QStringLiteral("yyyy-MM-dd"));
}

QString frenchDayText(const QDate &day)
{
    return dayText(day, true, QStringLiteral("dd/MM/yyyy"));
}

QString isoMomentText(const QDateTime &moment)
{
    char text[19];
    if (!moment.isValid() || !putDay(text, moment.date(), false))
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = moment.time();
    text[10] = ' ';
    putDigits(text, 11, time.hour(), 2);
    text[13] = text[16] = ':';
    putDigits(text, 14, time.minute(), 2);
    putDigits(text, 17, time.second(), 2);
    return QString::fromLatin1(text, sizeof text);
}

} // namespace db
