#include "shell/valeurs.h"

#include "platform/runerror.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace shell {

namespace {

constexpr qint64 MsPerDay = 86400000;
const QDate DayZero(1899, 12, 30); // day 0 of the day counts that dates compare with numbers

// Blanks only, as typed texts are trimmed everywhere in the program; other white space stays.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

bool isDateKind(db::Value::Kind k)
{
    return k == db::Value::Kind::Date || k == db::Value::Kind::DateTime;
}

// A date, a date and time or a time of day written as text (ISO or the display forms),
// as the wall clock reads it: only the day and the time are used, so no zone is looked up
// and no moment is refused for an hour that the local clock skips.
QDateTime readMoment(const QString &text)
{
    const QString t = text.trimmed();
    // The ISO forms, but for the milliseconds' one, which the data base's reading alone takes.
    if (t.size() != 23)
        if (const QDateTime m = db::Value(t).wallClockTime(); m.isValid())
            return m;
    if (t.size() == 19 && t.at(10) == QLatin1Char(' ')) {
        const QDate d = QDate::fromString(t.first(10), QStringLiteral("dd/MM/yyyy"));
        const QTime tm = QTime::fromString(t.sliced(11), QStringLiteral("HH:mm:ss"));
        if (d.isValid() && tm.isValid())
            return QDateTime(d, tm, Qt::UTC);
    }
    if (const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); d.isValid())
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    for (const char *format : {"HH:mm:ss", "HH:mm"}) {
        const QTime tm = QTime::fromString(t, QLatin1String(format));
        if (tm.isValid())
            return QDateTime(DayZero, tm, Qt::UTC);
    }
    return {};
}

// A moment as milliseconds from day zero, and its time of day in whole seconds.
struct Moment {
    qint64 ms = 0;
    qint64 timeOfDay = 0;
};

Moment momentOf(const QDateTime &m)
{
    const QTime t = m.time();
    return {DayZero.daysTo(m.date()) * MsPerDay + t.msecsSinceStartOfDay(),
            t.hour() * 3600 + t.minute() * 60 + t.second()};
}

Moment momentOf(const db::Value &v)
{
    using K = db::Value::Kind;
    switch (v.kind()) {
    case K::Null:
        rt::invalidUseOfNull();
    case K::Date:
    case K::DateTime:
        return momentOf(v.wallClockTime()); // no local moment: its zone would be looked up
    case K::Text: {
        const QDateTime m = readMoment(v.toString());
        if (!m.isValid())
            rt::typeMismatch();
        return momentOf(m);
    }
    default:
        break;
    }
    // A number is a day count; its fraction, read without sign, is the time of day.
    const double days = v.kind() == K::Boolean ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
    if (!std::isfinite(days) || std::fabs(days) > 1e9)
        rt::overflow();
    const double a = std::fabs(days);
    const qint64 tod = std::llround((a - std::floor(a)) * 86400.0) % 86400;
    return {std::llround(days * double(MsPerDay)), tod};
}

// A value as a number for arithmetic and comparison with a number.
double numberOf(const db::Value &v)
{
    using K = db::Value::Kind;
    switch (v.kind()) {
    case K::Null:
        rt::invalidUseOfNull();
    case K::Boolean:
        return v.toBool() ? -1.0 : 0.0; // true is -1 in arithmetic, as in the family's data bases
    case K::Date:
    case K::DateTime:
        return double(momentOf(v).ms) / double(MsPerDay);
    case K::Text: {
        bool ok = false;
        const double d = QLocale().toDouble(trimBlanks(v.toString()), &ok);
        if (!ok)
            rt::typeMismatch();
        return d;
    }
    default:
        break;
    }
    return v.toDouble();
}

// a <= b; false when either is Null.
bool lessOrEqual(const db::Value &a, const db::Value &b)
{
    if (a.isNull() || b.isNull())
        return false;
    const auto ka = a.kind(), kb = b.kind();
    if (ka == db::Value::Kind::Text && kb == db::Value::Kind::Text)
        return a.toString() <= b.toString(); // character codes, case counts
    if (isDateKind(ka) && isDateKind(kb))
        return momentOf(a).ms <= momentOf(b).ms;
    return numberOf(a) <= numberOf(b);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

double Arrondi(double value, short decimals)
{
    const double p = std::pow(10.0, decimals);
    double t = value * p;
    if (!std::isfinite(t) || p == 0.0)
        rt::overflow();
    t = t + 0.5;
    const double result = std::floor(t) / p;
    if (!std::isfinite(result))
        rt::overflow();
    return result;
}

QString Texte_Nombre(double valeur, QLocale langue)
{
    langue.setNumberOptions(langue.numberOptions() | QLocale::OmitGroupSeparator);
    return langue.toString(valeur, 'g', 15);
}

bool Virgule_Decimale()
{
    const QString sep = QLocale().decimalPoint();
    return !sep.isEmpty() && sep.at(0) == QLatin1Char(',');
}

double Val_Num(const QString &text)
{
    if (trimBlanks(text).isEmpty())
        return 0.0;
    QString t = text;
    const bool comma = Virgule_Decimale();
    const QChar other = comma ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype at = t.indexOf(other);
    if (at >= 0)
        t[at] = comma ? QLatin1Char(',') : QLatin1Char('.');
    bool ok = false;
    const double d = QLocale().toDouble(trimBlanks(t), &ok);
    if (!ok)
        rt::typeMismatch();
    return d;
}

db::Value Maxi(const db::Value &a, const db::Value &b)
{
    return lessOrEqual(a, b) ? b : a;
}

db::Value Mini(const db::Value &a, const db::Value &b)
{
    return lessOrEqual(a, b) ? a : b;
}

short Jour_Semaine(const QDate &date)
{
    if (!date.isValid())
        rt::typeMismatch();
    return short(date.dayOfWeek() % 7 + 1); // Qt counts 1 Monday ... 7 Sunday
}

db::Value Duree_Heures(const db::Value &startDate, const db::Value &startTime, const db::Value &endDate,
                       const db::Value &endTime)
{
    const Moment d0 = momentOf(startDate), t0 = momentOf(startTime);
    const Moment d1 = momentOf(endDate), t1 = momentOf(endTime);
    // Counted in whole milliseconds, so that the cut after 4 decimals falls where the
    // hours really are (6 minutes are 0.1 h, not 0.0999 as a sum of fractions gives).
    const qint64 ms = (d1.ms - d0.ms) + (t1.timeOfDay - t0.timeOfDay) * 1000;
    return db::Value(double(floorDiv(ms, 360)) / 10000.0); // 1/10000 h = 360 ms
}

QString Quote_SQL(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString Nombre_SQL(double value)
{
    if (!std::isfinite(value))
        rt::overflow();
    if (value == 0.0)
        return QStringLiteral("0"); // also -0
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

double Conv_Unite(double quantity, const db::Value &coefficient, short nbrDec)
{
    const double c = numberOf(coefficient);
    if (c == 0.0 || c == 1.0)
        return quantity;
    return Arrondi(c * quantity, nbrDec);
}

bool Controle_NumAffaire(const QString &text)
{
    if (trimBlanks(text).size() != 5)
        return false;
    if (text.at(0) < QLatin1Char('A') || text.at(0) > QLatin1Char('Z'))
        return false;
    for (int i = 1; i < 5; ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace shell
