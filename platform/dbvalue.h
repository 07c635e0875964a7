#pragma once
// A data base value that knows Null, as fields of the family's data bases do.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {

class Value {
public:
    enum class Kind { Null, Text, Long, Double, Currency, Date, DateTime, Boolean };

    Value() = default; // Null
    Value(const QString &text);
    Value(const char *text);
    Value(int number);
    Value(qint64 number);
    Value(double number);
    Value(bool flag);
    Value(const QDate &day);          // Null when invalid
    Value(const QDateTime &moment);   // Null when invalid
    static Value currency(double amount); // kept to four decimals

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }

    // Conversions: Null reads as "" , 0, false or an invalid date.
    QString toString() const;   // numbers in C locale, dates as ISO text
    double toDouble() const;    // text is read as a number when it is one, else 0
    qint64 toLong() const;      // rounded, as the data base rounds a double into a whole field
    bool toBool() const;
    QDate toDate() const;       // ISO text is read as a date
    QTime toTime() const;       // the time of day; midnight for a day
    // A moment of the local zone (invalid for a time its clock skips). A stored moment is a
    // reading of the wall clock: toDate, toTime and toDouble give it without looking up the
    // zone's rules, which this does.
    QDateTime toDateTime() const;
    // The day and time as written, with no zone: a QDateTime in UTC that no rule shifts.
    QDateTime wallClockTime() const;

    // For binding into a statement and reading back from one.
    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v);

    bool operator==(const Value &other) const; // Null equals only Null

private:
    Kind m_kind = Kind::Null;
    QVariant m_data; // QString, qint64 (also currency in ten-thousandths), double, bool, QDate,
                     // QDateTime (the wall clock's reading, in UTC)
};

using Values = QList<Value>;

// A text that a field may lack: Null when absent, else text, an empty one included (the
// driver would store a null QString as Null).
Value textOrNull(const std::optional<QString> &text);

// The values as the driver binds them.
QVariantList toVariants(const Values &values);

} // namespace db
