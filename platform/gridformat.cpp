/*
 * Converts grid cells between three forms: the QVariant the grid holds, the text shown or typed,
 * and the value of a database field. On the way in, fromField makes the cell and displayText gives
 * its text; on the way back, acceptsKey filters keystrokes, parseText turns the text into a cell,
 * and toField turns the cell into what the field's type takes. parseText, fitsDecimals,
 * beyondRange and toField all read numbers through readNumber, so they agree on what counts as
 * one. Nothing is remembered between calls beyond constant tables and patterns; the column passed
 * in supplies the settings.
 */
#include "platform/gridformat.h"

#include "platform/daytext.h"
#include "platform/runerror.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

bool isNumeric(CellType t)
{
    return t == CellType::Float || t == CellType::Number || t == CellType::Integer;
}

// Currency counts as numeric but is written through db::Value::currency in toField; a type not
// listed is treated as not numeric.
bool isNumericField(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Byte:
    case db::FieldType::Integer:
    case db::FieldType::Long:
    case db::FieldType::Single:
    case db::FieldType::Double:
    case db::FieldType::Currency:
    case db::FieldType::Counter:
        return true;
    default:
        return false;
    }
}

// Fields without a fraction: toField rounds to the nearest whole before writing to them. Each type
// here is also in isNumericField, which toField tests first for a text cell.
bool isWholeField(db::FieldType t)
{
    return t == db::FieldType::Byte || t == db::FieldType::Integer || t == db::FieldType::Long
        || t == db::FieldType::Counter;
}

// Appends the digits with a blank before each group of three from the right.
void appendGrouped(QString &out, QStringView digits)
{
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The digits still to come decide: in 1234567, 6 remain at i = 1 and 3 at i = 4, giving "1
        // 234 567". Without i > 0, 123456 would start with a blank.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
}

// The digits of |v| rounded to that many decimals, as QString::number(v, 'f', decimals)
// gives them, for the common cell: v times 10^decimals below 1e9 and not within a
// millionth of a tie, where rounding the scaled double cannot differ from rounding the
// exact decimal value (its error is below 1e-6). The general conversion costs most of a
// number cell's drawing; false when this does not apply.
bool plainFixed(double v, int decimals, qint64 *digits)
{
    static constexpr double scales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // The table stops at 10^6, so this also bounds the index; decimals must not be negative, which
    // formatNumber sees to.
    if (decimals > 6)
        return false;
    const double scaled = std::abs(v * scales[decimals]);
    if (!(scaled < 1e9))
        return false; // NaN and infinities too
    // With two decimals, 12.346 scales to 1234.6 and gives 1235; 12.345 scales to about 1234.5,
    // too near a tie, and goes to the general conversion. The sign is gone by now, and
    // formatNumber takes it from v.
    const double whole = std::floor(scaled);
    const double rest = scaled - whole;
    if (std::abs(rest - 0.5) < 1e-6)
        return false;
    *digits = qint64(whole) + (rest > 0.5 ? 1 : 0);
    return true;
}

// Made for every number cell drawn: the text is put together in one string.
QString formatNumber(const Column &column, double v)
{
    const int decimals = column.type == CellType::Integer ? 0 : qMax(0, column.decimals);
    if (qint64 digits = 0; plainFixed(v, decimals, &digits)) {
        // Filled from the right, since the digits come out lowest first. The scaled number is at
        // most 1e9, so ten digits with group blanks, decimal character and sign stay well within
        // 32.
        QChar out[32];
        int n = 32;
        const bool negative = v < 0 && digits > 0; // no "-0.00"
        for (int i = 0; i < decimals; ++i, digits /= 10)
            out[--n] = QLatin1Char(char('0' + digits % 10));
        if (decimals > 0)
            out[--n] = column.decimalChar;
        // The first pass runs even when nothing is left, so 0.5 keeps its leading zero. For
        // -1234.5 with two decimals, a comma and grouping, digits is 123450: "50" and the comma
        // are already placed, then 4, 3, 2, a blank and 1, giving "-1 234,50" with the sign.
        for (int k = 0; k == 0 || digits > 0; ++k, digits /= 10) {
            if (column.thousands && k > 0 && k % 3 == 0)
                out[--n] = QLatin1Char(' ');
            out[--n] = QLatin1Char(char('0' + digits % 10));
        }
        if (negative)
            out[--n] = QLatin1Char('-');
        return QString(out + n, 32 - n);
    }
    // The general path takes scaled values of 1e9 or more, over six decimals, near ties, NaN and
    // infinities. It must format as the quick path does, or cells of one column would look
    // different.
    const QString s = QString::number(v, 'f', decimals);
    QStringView digits(s);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits = digits.mid(1);
    const qsizetype dot = digits.indexOf(u'.');
    const QStringView whole = dot < 0 ? digits : digits.left(dot);
    const QStringView frac = dot < 0 ? QStringView() : digits.mid(dot + 1);
    const auto zeros = [](QStringView t) { return std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0'; }); };
    QString out;
    out.reserve(s.size() + s.size() / 3 + 1);
    if (negative && !(whole == u"0" && zeros(frac))) // no "-0.00"
        out += QLatin1Char('-');
    if (column.thousands)
        appendGrouped(out, whole);
    else
        out += whole;
    if (!frac.isEmpty()) {
        out += column.decimalChar;
        out += frac;
    }
    return out;
}

QString dateTimeText(const QDateTime &moment)
{
    // Midnight is left out, and parseDateTime reads a day alone as midnight, so the text leads
    // back to the same moment.
    if (moment.time() == QTime(0, 0))
        return db::frenchDayText(moment.date());
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Reads a number typed with either decimal character, blanks ignored.
bool readNumber(QString text, double *out)
{
    // Both the plain and the no-break blank go, so "1 234,5" reads as 1234.5. A text with both a
    // comma and a point, such as "1,234.5", ends up with two points and is refused.
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        *out = v;
    return ok && std::isfinite(v);
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const int blank = int(t.indexOf(QLatin1Char(' ')));
    // A day without a time becomes midnight of that day; an invalid day gives an invalid moment.
    if (blank < 0) {
        const QDate d = parseDate(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(t.left(blank));
    // Seconds are optional: "8:30:15" and "8:30" are both read. A time that fits neither form
    // makes the whole text invalid rather than falling back to midnight.
    QTime time = QTime::fromString(t.mid(blank + 1).trimmed(), QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t.mid(blank + 1).trimmed(), QStringLiteral("H:mm"));
    if (!d.isValid() || !time.isValid())
        return {};
    return QDateTime(d, time);
}

} // namespace

QColor paletteColor(int index)
{
    // Position in the table is the color's index, so entries must not be reordered. An index
    // outside 0 to 19 gives black, the same as index 0.
    static const QRgb entries[20] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
        qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
        qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
    };
    if (index < 0 || index >= 20)
        return QColor(Qt::black);
    return QColor(entries[index]);
}

bool isDecimalKey(QChar ch)
{
    return ch == QLatin1Char(',') || ch == QLatin1Char('.');
}

int columnPixels(double characters, const QFontMetrics &cells, const QFontMetrics &header, int headerMargin)
{
    // The average width alone is narrower than digits and capitals in most fonts, which
    // cut codes and captions; the wider of it and a digit, in the wider of both fonts.
    const int glyph = qMax(qMax(cells.averageCharWidth(), cells.horizontalAdvance(QLatin1Char('0'))),
                           qMax(header.averageCharWidth(), header.horizontalAdvance(QLatin1Char('0'))));
    // Half a character more for the wider letters of a caption. A narrow column holds a
    // code, often all capitals ("MWM"): as many of the widest capital as it has
    // characters, up to a code's length, fit in it.
    int capital = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        capital = qMax(capital, qMax(cells.horizontalAdvance(QChar(c)), header.horizontalAdvance(QChar(c))));
    const double shown = qMax(0.0, characters);
    // With glyph 7 and capital 11, 3 characters need max(25, 33) = 33 pixels, the capitals
    // deciding; 10 characters need max(74, 44) = 74, as capitals count only up to codeLength.
    const int letters = qMax(int(std::ceil((shown + 0.5) * glyph)), capital * qMin(int(std::ceil(shown)), codeLength));
    // The cell text's inset on both sides (3 pixels each) or the header's margins, and
    // the grid line.
    const int margins = qMax(2 * cellTextInset, 2 * headerMargin) + 1;
    return letters + margins;
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    // The two patterns cannot match the same text: one starts with four digits, the other with one
    // or two before a separator. An impossible day such as 31/02/2024 matches but gives an invalid
    // QDate.
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto m = dmy.match(t);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // The pivot is 30: "29" gives 2029 and "30" gives 1930. Only a year written with two digits is
    // shifted.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString displayText(const Column &column, const QVariant &cell)
{
    // Tested before the empty case, so an empty check box cell shows "0" and not a blank.
    if (column.type == CellType::CheckBox)
        return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!cell.isValid() || cell.isNull())
        return {};
    if (isNumeric(column.type))
        return formatNumber(column, cell.toDouble());
    if (column.type == CellType::Date)
        return db::frenchDayText(cell.toDate());
    return cell.toString();
}

QString valueText(const Column &column, const QVariant &cell)
{
    if (column.type == CellType::CheckBox)
        return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!cell.isValid() || cell.isNull())
        return {};
    // Whole numbers do not pass through double, which would lose digits beyond 2^53.
    if (column.type == CellType::Integer)
        return QString::number(cell.toLongLong());
    // Rounded to the column's decimals: 3.14159 with two decimals gives "3.14". toField writes
    // this text when a number cell is bound to a text field.
    if (isNumeric(column.type))
        return QString::number(cell.toDouble(), 'f', qMax(0, column.decimals));
    if (column.type == CellType::Date)
        return cell.toDate().toString(Qt::ISODate);
    return cell.toString();
}

QVariant parseText(const Column &column, const QString &text, bool *ok)
{
    bool good = true;
    QVariant result;
    const QString t = text.trimmed();
    switch (column.type) {
    case CellType::CheckBox:
        // Any other text, the empty one included, unchecks the box; a check box never gives ok =
        // false.
        result = t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0;
        break;
    case CellType::Integer:
    case CellType::Float:
    case CellType::Number:
        if (!t.isEmpty()) {
            double v = 0;
            // The 1e-9 margin lets a number equal to a limit pass despite binary rounding.
            // beyondRange uses the same margin and must keep it, or the two would disagree at the
            // limits.
            good = readNumber(t, &v) && v >= column.min - 1e-9 && v <= column.max + 1e-9;
            if (good) {
                // The range was tested on the number as typed, before this rounding: with a
                // maximum of 10, 10.4 is refused though it would round to 10. Halves round away
                // from zero, so 2.5 becomes 3.
                if (column.type == CellType::Integer)
                    result = qlonglong(std::llround(v));
                else
                    result = v;
            }
        }
        break;
    case CellType::Date:
        if (!t.isEmpty()) {
            const QDate d = parseDate(t);
            good = d.isValid();
            if (good)
                result = d;
        }
        break;
    case CellType::Edit:
    case CellType::ComboBox:
    case CellType::Button:
        // The untrimmed text is kept, as blanks may belong to it; a maxLength of 0 or less means
        // no limit.
        result = column.maxLength > 0 ? text.left(column.maxLength) : text;
        break;
    }
    // A refused text leaves result invalid, the same as an empty cell, so only ok tells the two
    // apart.
    if (ok)
        *ok = good;
    return result;
}

bool fitsDecimals(const Column &column, const QString &text)
{
    if (column.type != CellType::Float && column.type != CellType::Number)
        return true;
    double v = 0;
    // Not a number, so decimals are not the reason to refuse it; parseText reports that case.
    if (!readNumber(text.trimmed(), &v))
        return true;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0 || t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        // No decimals written, or an exponent: the value itself tells.
        const double scaled = v * std::pow(10.0, qMax(0, column.decimals));
        // The margin grows with the scaled value, as its binary error does. With two decimals,
        // "1e-3" scales to 0.1, which is not whole, so it does not fit.
        return std::abs(scaled - std::nearbyint(scaled)) <= 1e-9 * qMax(1.0, std::abs(scaled));
    }
    qsizetype end = t.size();
    // Trailing zeros carry no value: in "12,500" the end moves back to just after the 5, leaving
    // one decimal. The scan stops at the point, so "12," has none.
    while (end > point + 1 && t.at(end - 1) == QLatin1Char('0'))
        --end;
    return end - point - 1 <= qMax(0, column.decimals);
}

bool beyondRange(const Column &column, const QString &text)
{
    if (!isNumeric(column.type))
        return false;
    double v = 0;
    // When exactDecimals is set, a number with too many decimals is refused for that reason, so
    // its size is not blamed as well.
    if (!readNumber(text.trimmed(), &v) || (column.exactDecimals && !fitsDecimals(column, text)))
        return false;
    return v < column.min - 1e-9 || v > column.max + 1e-9;
}

bool acceptsKey(const Column &column, QChar ch, const QString &text, int caret, int selectionLength)
{
    switch (column.type) {
    case CellType::Date:
        // Judges the key alone: "99/" passes while typing, and parseDate decides on the finished
        // text.
        return ch.isDigit() || ch == QLatin1Char('/');
    case CellType::Integer:
    case CellType::Float:
    case CellType::Number: {
        if (ch.isDigit() || ch == QLatin1Char(' '))
            return true;
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
            const bool signed_ = !text.isEmpty() && (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'));
            // With a selection starting at 0, the existing sign is taken to be replaced. Without
            // one, "-5" refuses a second sign, while "5" takes one in front.
            return caret == 0 && (selectionLength != 0 || text.isEmpty() || !signed_);
        }
        if (column.type != CellType::Integer && column.decimals > 0 && isDecimalKey(ch)) {
            // Once, unless the one there is about to be replaced by the selection. Either
            // key is taken: the comma of the keyboard and the point of the number pad.
            const QString kept = text.left(caret) + text.mid(caret + selectionLength);
            return !kept.contains(QLatin1Char(',')) && !kept.contains(QLatin1Char('.'))
                && !kept.contains(column.decimalChar);
        }
        return false;
    }
    case CellType::Edit:
        return column.allowedChars.isEmpty() || column.allowedChars.contains(ch);
    case CellType::ComboBox:
    case CellType::Button:
    case CellType::CheckBox:
        return true;
    }
    return true;
}

QVariant fromField(const Column &column, const db::Value &value, db::FieldType fieldType)
{
    // Comes before the null test so that a check box cell holds a bool and not an empty cell.
    if (column.type == CellType::CheckBox)
        return value.toBool();
    if (value.isNull())
        return {};
    switch (column.type) {
    case CellType::Integer:
        return qlonglong(value.toLong());
    case CellType::Float:
    case CellType::Number:
        return value.toDouble();
    case CellType::Date:
        // A date column may be bound to a field of another type; its text is then read as a typed
        // date would be.
        return fieldType == db::FieldType::Date ? value.toDate() : parseDate(value.toString());
    default:
        break;
    }
    // What remains are text-like columns. The texts made here for dates and booleans are ones
    // toField can read back into the same field type.
    if (fieldType == db::FieldType::Date)
        return dateTimeText(value.wallClockTime()); // a day alone reads as its midnight
    if (fieldType == db::FieldType::Boolean)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

db::Value toField(const Column &column, const QVariant &cell, db::FieldType fieldType)
{
    if (column.type == CellType::CheckBox) {
        const bool on = cell.toBool();
        if (fieldType == db::FieldType::Boolean)
            return db::Value(on);
        if (isNumericField(fieldType))
            return db::Value(on ? 1 : 0);
        return db::Value(on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (!cell.isValid() || cell.isNull())
        return {};
    // The field's type decides the form: whole fields get a rounded number, text fields the
    // valueText form with "." and no group blanks. For other types, a whole-number column writes
    // an integer and the rest a double.
    if (isNumeric(column.type)) {
        const double v = cell.toDouble();
        if (isWholeField(fieldType))
            return db::Value(qint64(std::llround(v)));
        if (fieldType == db::FieldType::Currency)
            return db::Value::currency(v);
        if (fieldType == db::FieldType::Text || fieldType == db::FieldType::Memo)
            return db::Value(valueText(column, cell));
        if (column.type == CellType::Integer)
            return db::Value(qint64(cell.toLongLong()));
        return db::Value(v);
    }
    if (column.type == CellType::Date) {
        if (fieldType == db::FieldType::Date)
            return db::Value(cell.toDate());
        // Written dd/mm/yyyy, a form parseDate reads when fromField loads the field again.
        return db::Value(displayText(column, cell));
    }
    const QString text = cell.toString();
    if (text.isEmpty())
        return {};
    const bool textField = fieldType == db::FieldType::Text || fieldType == db::FieldType::Memo;
    if (textField)
        return db::Value(text);
    // In a text field, blanks alone are a value and were written above. For other types they count
    // as empty instead of raising a type mismatch.
    if (text.trimmed().isEmpty())
        return {};
    switch (fieldType) {
    case db::FieldType::Date: {
        const QDateTime moment = parseDateTime(text);
        if (!moment.isValid())
            rt::typeMismatch();
        // Matches dateTimeText: a moment at midnight is written as a day alone.
        if (moment.time() == QTime(0, 0))
            return db::Value(moment.date());
        return db::Value(moment);
    }
    case db::FieldType::Boolean: {
        // Follows the check box rule of parseText: "1", "-1", "true" and "vrai" are true, and any
        // other text is false without a type mismatch.
        return db::Value(parseText(checkColumn({}), text).toBool());
    }
    default:
        break;
    }
    if (isNumericField(fieldType)) {
        double v = 0;
        if (!readNumber(text.trimmed(), &v))
            rt::typeMismatch();
        if (isWholeField(fieldType))
            return db::Value(qint64(std::llround(v)));
        if (fieldType == db::FieldType::Currency)
            return db::Value::currency(v);
        return db::Value(v);
    }
    return db::Value(text);
}

} // namespace grid
