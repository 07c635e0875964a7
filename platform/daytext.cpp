#include "platform/daytext.h"

namespace db {

namespace {

// Digits of value right-aligned in text[at, at + width).
void putDigits(char *text, int at, int value, int width)
{
    for (int i = at + width - 1; i >= at; --i, value /= 10)
        text[i] = char('0' + value % 10);
}

// The day's year, month and day; false when it must go through the parser.
bool parts(const QDate &day, int &y, int &m, int &d)
{
    day.getDate(&y, &m, &d);
    return day.isValid() && y >= 0 && y <= 9999;
}

} // namespace

QString isoDayText(const QDate &day)
{
    int y = 0, m = 0, d = 0;
    if (!parts(day, y, m, d))
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char text[10];
    putDigits(text, 0, y, 4);
    text[4] = text[7] = '-';
    putDigits(text, 5, m, 2);
    putDigits(text, 8, d, 2);
    return QString::fromLatin1(text, sizeof text);
}

QString isoMomentText(const QDateTime &moment)
{
    int y = 0, m = 0, d = 0;
    if (!moment.isValid() || !parts(moment.date(), y, m, d))
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = moment.time();
    char text[19];
    putDigits(text, 0, y, 4);
    text[4] = text[7] = '-';
    putDigits(text, 5, m, 2);
    putDigits(text, 8, d, 2);
    text[10] = ' ';
    putDigits(text, 11, time.hour(), 2);
    text[13] = text[16] = ':';
    putDigits(text, 14, time.minute(), 2);
    putDigits(text, 17, time.second(), 2);
    return QString::fromLatin1(text, sizeof text);
}

QString frenchDayText(const QDate &day)
{
    int y = 0, m = 0, d = 0;
    if (!parts(day, y, m, d))
        return day.toString(QStringLiteral("dd/MM/yyyy"));
    char text[10];
    putDigits(text, 0, d, 2);
    text[2] = text[5] = '/';
    putDigits(text, 3, m, 2);
    putDigits(text, 6, y, 4);
    return QString::fromLatin1(text, sizeof text);
}

} // namespace db
