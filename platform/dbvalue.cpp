#include "platform/dbvalue.h"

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

QDateTime readIsoMoment(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm"}) {
        const QDateTime m = QDateTime::fromString(t, QLatin1String(format));
        if (m.isValid())
            return m;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

double dayCount(const QDateTime &m)
{
    return double(DayZero.daysTo(m.date())) + m.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayCount(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return {};
    const double whole = std::floor(days);
    const qint64 ms = std::llround((days - whole) * 86400000.0);
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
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
        m_data = moment;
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
        return m_data.toString();
    case Kind::Long:
        return QString::number(m_data.toLongLong());
    case Kind::Double:
        return QString::number(m_data.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Currency:
        return QString::number(toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Date:
        return m_data.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime:
        return m_data.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Boolean:
        return m_data.toBool() ? QStringLiteral("True") : QStringLiteral("False");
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
        return readCNumber(m_data.toString(), d) ? d : 0;
    }
    case Kind::Long:
        return double(m_data.toLongLong());
    case Kind::Double:
        return m_data.toDouble();
    case Kind::Currency:
        return double(m_data.toLongLong()) / CurrencyScale;
    case Kind::Date:
        return double(DayZero.daysTo(m_data.toDate()));
    case Kind::DateTime:
        return dayCount(m_data.toDateTime());
    case Kind::Boolean:
        return m_data.toBool() ? -1.0 : 0.0; // true is -1, as in the family's data bases
    }
    return 0;
}

qint64 Value::toLong() const
{
    if (m_kind == Kind::Long)
        return m_data.toLongLong();
    return roundHalfEven(toDouble());
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return m_data.toBool();
    case Kind::Text: {
        const QString t = m_data.toString().trimmed();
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
    // A day needs no time zone: going through a local date and time costs a reading of
    // the zone rules for every value.
    if (m_kind == Kind::Date)
        return m_data.toDate();
    return toDateTime().date();
}

QDateTime Value::toDateTime() const
{
    switch (m_kind) {
    case Kind::Null:
    case Kind::Boolean:
        return {};
    case Kind::Text:
        return readIsoMoment(m_data.toString());
    case Kind::Date:
        return QDateTime(m_data.toDate(), QTime(0, 0));
    case Kind::DateTime:
        return m_data.toDateTime();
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
        return m_data.toString();
    case Kind::Long:
        return m_data.toLongLong();
    case Kind::Double:
    case Kind::Currency:
        return toDouble();
    case Kind::Date:
        return toString();
    case Kind::DateTime: {
        // A moment at midnight is stored as its day, so that equal moments compare equal in SQL.
        const QDateTime m = m_data.toDateTime();
        return m.time() == QTime(0, 0) ? m.date().toString(QStringLiteral("yyyy-MM-dd")) : toString();
    }
    case Kind::Boolean:
        return qint64(m_data.toBool() ? 1 : 0);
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
        return m_data.toLongLong() == other.m_data.toLongLong();
    if (numeric(m_kind) && numeric(other.m_kind))
        return toDouble() == other.toDouble();
    if (dated(m_kind) && dated(other.m_kind))
        return toDateTime() == other.toDateTime();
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
