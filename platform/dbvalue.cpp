#include "platform/dbvalue.h"

#include "platform/daytext.h"

#include <QLocale>

#include <cmath>

namespace db {

namespace {

// Day 0 of the day counts that the family's engine uses for dates held as numbers.
const QDate DayZero(1899, 12, 30);
constexpr double CurrencyScale = 10000.0;

// Half-way values go to the even neighbour, as the engine does when it stores a double
// into a whole-number field.
qint64 roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        return qint64(r - (x > 0 ? 1.0 : -1.0));
    return qint64(r);
}

// Moments are wall-clock readings with no zone, as the family's data bases store them.
// They are held as a date and time in UTC, which no zone rule shifts: a local moment makes
// the C library look the zone's rules up again for every value (it reads the zone file
// each time when TZ is unset), and it is made only for a caller that asks for one.
QDateTime wallClock(const QDate &day, const QTime &time)
{
    return day.isValid() && time.isValid() ? QDateTime(day, time, Qt::UTC) : QDateTime();
}

// The ASCII digits t[from, from + count) as a number; -1 when one is not a digit.
int digits(QStringView t, qsizetype from, qsizetype count)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A stored moment, read digit by digit: "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd
// HH:mm:ss" and the same with ".zzz", a "T" standing for the blank before the seconds'
// forms, blanks around; a date or time out of the calendar or the clock is invalid.
QDateTime readIsoMoment(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype n = t.size();
    if ((n != 10 && n != 16 && n != 19 && n != 23) || t[4] != u'-' || t[7] != u'-')
        return {};
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return {};
    const QDate day(y, mo, d);
    if (n == 10)
        return wallClock(day, QTime(0, 0));
    const QChar between = t[10];
    if ((between != u' ' && (between != u'T' || n == 16)) || t[13] != u':')
        return {};
    const int h = digits(t, 11, 2), mi = digits(t, 14, 2);
    int s = 0, ms = 0;
    if (n >= 19 && (t[16] != u':' || (s = digits(t, 17, 2)) < 0))
        return {};
    if (n == 23 && (t[19] != u'.' || (ms = digits(t, 20, 3)) < 0))
        return {};
    if (h < 0 || mi < 0)
        return {};
    return wallClock(day, QTime(h, mi, s, ms));
}

double dayCount(const QDateTime &m)
{
    return double(DayZero.daysTo(m.date())) + m.time().msecsSinceStartOfDay() / 86400000.0;
}

// A day count's whole part is the day, its fraction the time of day.
QDateTime fromDayCount(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return {};
    const double whole = std::floor(days);
    const qint64 ms = std::llround((days - whole) * 86400000.0);
    const QDate day = DayZero.addDays(qint64(whole) + ms / 86400000);
    return wallClock(day, QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
}

// What a value of a kind holds (see m_data), read in place: each kind holds one type only,
// and the general conversions cost more than the rest of most reads.
template <typename T>
const T &held(const QVariant &data)
{
    Q_ASSERT(data.metaType() == QMetaType::fromType<T>());
    return *static_cast<const T *>(data.constData());
}

bool readCNumber(const QString &text, double &out)
{
    bool ok = false;
    out = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

Value::Value(const QString &text) : m_kind(Kind::Text), m_data(text) {}
Value::Value(const char *text) : m_kind(Kind::Text), m_data(QString::fromUtf8(text)) {}
Value::Value(int number) : m_kind(Kind::Long), m_data(qint64(number)) {}
Value::Value(qint64 number) : m_kind(Kind::Long), m_data(number) {}
Value::Value(double number) : m_kind(Kind::Double), m_data(number) {}
Value::Value(bool flag) : m_kind(Kind::Boolean), m_data(flag) {}

Value::Value(const QDate &day)
{
    if (day.isValid()) {
        m_kind = Kind::Date;
        m_data = day;
    }
}

Value::Value(const QDateTime &moment)
{
    if (moment.isValid()) {
        m_kind = Kind::DateTime;
        m_data = wallClock(moment.date(), moment.time());
    }
}

Value Value::currency(double amount)
{
    Value v;
    v.m_kind = Kind::Currency;
    v.m_data = qint64(std::llround(amount * CurrencyScale));
    return v;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return held<QString>(m_data);
    case Kind::Long:
        return QString::number(held<qint64>(m_data));
    case Kind::Double:
        return QString::number(held<double>(m_data), 'g', QLocale::FloatingPointShortest);
    case Kind::Currency:
        return QString::number(toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Date:
        return isoDayText(held<QDate>(m_data));
    case Kind::DateTime:
        return isoMomentText(held<QDateTime>(m_data));
    case Kind::Boolean:
        return held<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

double Value::toDouble() const
{
    switch (m_kind) {
    case Kind::Null:
        return 0;
    case Kind::Text: {
        double d = 0;
        return readCNumber(held<QString>(m_data), d) ? d : 0;
    }
    case Kind::Long:
        return double(held<qint64>(m_data));
    case Kind::Double:
        return held<double>(m_data);
    case Kind::Currency:
        return double(held<qint64>(m_data)) / CurrencyScale;
    case Kind::Date:
        return double(DayZero.daysTo(held<QDate>(m_data)));
    case Kind::DateTime:
        return dayCount(held<QDateTime>(m_data));
    case Kind::Boolean:
        return held<bool>(m_data) ? -1.0 : 0.0; // true is -1, as in the family's data bases
    }
    return 0;
}

qint64 Value::toLong() const
{
    if (m_kind == Kind::Long)
        return held<qint64>(m_data);
    return roundHalfEven(toDouble());
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return held<bool>(m_data);
    case Kind::Text: {
        const QString t = held<QString>(m_data).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        return readCNumber(t, d) && d != 0;
    }
    default:
        return toDouble() != 0;
    }
}

QDate Value::toDate() const
{
    if (m_kind == Kind::Date)
        return held<QDate>(m_data);
    return wallClockTime().date();
}

QTime Value::toTime() const
{
    return wallClockTime().time();
}

QDateTime Value::toDateTime() const
{
    const QDateTime w = wallClockTime();
    return w.isValid() ? QDateTime(w.date(), w.time()) : QDateTime();
}

QDateTime Value::wallClockTime() const
{
    switch (m_kind) {
    case Kind::Null:
    case Kind::Boolean:
        return {};
    case Kind::Text:
        return readIsoMoment(held<QString>(m_data));
    case Kind::Date:
        return wallClock(held<QDate>(m_data), QTime(0, 0));
    case Kind::DateTime:
        return held<QDateTime>(m_data);
    default:
        return fromDayCount(toDouble());
    }
}

QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return held<QString>(m_data);
    case Kind::Long:
        return held<qint64>(m_data);
    case Kind::Double:
    case Kind::Currency:
        return toDouble();
    case Kind::Date:
        return toString();
    case Kind::DateTime: {
        // A moment at midnight is stored as its day, so that equal moments compare equal in SQL.
        const QDateTime m = held<QDateTime>(m_data);
        return m.time() == QTime(0, 0) ? isoDayText(m.date()) : toString();
    }
    case Kind::Boolean:
        return qint64(held<bool>(m_data) ? 1 : 0);
    }
    return {};
}

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return Value(v.toString());
    case QMetaType::QByteArray:
        return Value(QString::fromUtf8(v.toByteArray()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    default:
        return Value(v.toString());
    }
}

bool Value::operator==(const Value &other) const
{
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    auto numeric = [](Kind k) { return k == Kind::Long || k == Kind::Double || k == Kind::Currency; };
    auto dated = [](Kind k) { return k == Kind::Date || k == Kind::DateTime; };
    if (m_kind == Kind::Long && other.m_kind == Kind::Long)
        return held<qint64>(m_data) == held<qint64>(other.m_data);
    if (numeric(m_kind) && numeric(other.m_kind))
        return toDouble() == other.toDouble();
    if (dated(m_kind) && dated(other.m_kind))
        return wallClockTime() == other.wallClockTime();
    if (m_kind != other.m_kind)
        return false;
    return m_kind == Kind::Boolean ? toBool() == other.toBool() : toString() == other.toString();
}

Value textOrNull(const std::optional<QString> &text)
{
    if (!text)
        return {};
    return text->isNull() ? Value(QStringLiteral("")) : Value(*text);
}

QVariantList toVariants(const Values &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const Value &v : values)
        list.append(v.toVariant());
    return list;
}

} // namespace db
