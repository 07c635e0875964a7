// The Null-aware value: kinds, conversions and the form it takes in a statement.

#include "platform/dbvalue.h"
#include "platform/sqlitedialect.h"
#include "support/fuseau.h"

#include <QRandomGenerator>
#include <QTest>

using db::Value;
using fixture::Fuseau;

namespace {

// The reading of stored moments as it was made before: through the format parser, as
// moments of the local zone.
QDateTime lectureLocale(const QString &text)
{
    // Blanks around the text are dropped here because the formats below must match the whole of
    // it.
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm"}) {
        // No format names a zone, so the result is a moment of the local zone in force at the
        // call. That is why the tests set the zone before calling this.
        const QDateTime m = QDateTime::fromString(t, QLatin1String(format));
        if (m.isValid())
            return m;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // A day alone becomes its local midnight, which does not exist in a zone whose clock skips it.
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

// Most tests are tables of a value and what it must give: conversions, the form bound to a
// statement, the kind, equality. The later ones set a time zone and compare the reading of stored
// texts with lectureLocale(), kept here as the reference. Behind them stands one rule: a stored
// moment is a wall clock time, whose day count and text do not depend on the zone; only
// toDateTime() ties it to the local one.
class tst_dbvalue : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void invalidDatesAreNull();
    void boundForm_data();
    void boundForm();
    void fromVariant_data();
    void fromVariant();
    void equality_data();
    void equality();
    void isoMoment_data();
    void isoMoment();
    void sameAsTheLocalReading_data();
    void sameAsTheLocalReading();
    void sameAsTheLocalReadingOnVariants();
    void clockChange_data();
    void clockChange();
};

// Each row gives one value and its five readings. Numbers and days are tied by a day count whose
// day 0 is 1899-12-30; a reading that has no sense gives an empty text, 0, false or an invalid
// day, not an error.
void tst_dbvalue::conversions_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QDate>("day");

    const QDate none;
    QTest::newRow("null") << Value() << "" << 0.0 << qint64(0) << false << none;
    QTest::newRow("text") << Value("abc") << "abc" << 0.0 << qint64(0) << false << none;
    // The text keeps its blanks although the number is read through them. 12.5 becomes 12, a half
    // going to the even number. A numeric text is not taken for a day count, unlike a number.
    QTest::newRow("text number") << Value(" 12.5 ") << " 12.5 " << 12.5 << qint64(12) << true << none;
    // A text that reads as a day still counts as 0 and false; only the date kinds give a day
    // count.
    QTest::newRow("text date") << Value("2024-05-06") << "2024-05-06" << 0.0 << qint64(0) << false << QDate(2024, 5, 6);
    QTest::newRow("text true") << Value("True") << "True" << 0.0 << qint64(0) << true << none;
    // Day 42 is 1900-02-10.
    QTest::newRow("long") << Value(42) << "42" << 42.0 << qint64(42) << true << QDate(1899, 12, 30).addDays(42);
    QTest::newRow("double") << Value(2.25) << "2.25" << 2.25 << qint64(2) << true << QDate(1900, 1, 1);
    QTest::newRow("half to even, down") << Value(2.5) << "2.5" << 2.5 << qint64(2) << true << QDate(1900, 1, 1);
    // toLong() rounds 3.5 to 4, but the day is day 3, 1900-01-02: the date takes the whole days
    // and leaves the fraction to the time, without passing through the rounding.
    QTest::newRow("half to even, up") << Value(3.5) << "3.5" << 3.5 << qint64(4) << true << QDate(1900, 1, 2);
    // Below zero the two part again: the whole number is -2, while the day goes down to -3,
    // 1899-12-27. Cutting toward zero would give the 28th.
    QTest::newRow("negative half") << Value(-2.5) << "-2.5" << -2.5 << qint64(-2) << true << QDate(1899, 12, 27);
    // Rounded to four decimals when the value is made, so the number read back is 1.2346 as well,
    // not only the text.
    QTest::newRow("currency four decimals") << Value::currency(1.234567) << "1.2346" << 1.2346 << qint64(1) << true
                                            << QDate(1899, 12, 31);
    QTest::newRow("date") << Value(QDate(2024, 2, 29)) << "2024-02-29" << double(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)))
                          << QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)) << true << QDate(2024, 2, 29);
    // 18:00 is three quarters of a day, so the count is 45351.75. Rounded, it is 45352, the count
    // of 1 March, while toDate() stays on 29 February.
    QTest::newRow("date time") << Value(QDateTime(QDate(2024, 2, 29), QTime(18, 0))) << "2024-02-29 18:00:00"
                               << QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)) + 0.75
                               << QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)) << true << QDate(2024, 2, 29);
    // True counts as -1 here, but is bound to a statement as 1 (see boundForm_data).
    QTest::newRow("true") << Value(true) << "True" << -1.0 << qint64(-1) << true << none;
    QTest::newRow("false") << Value(false) << "False" << 0.0 << qint64(0) << false << none;
}

void tst_dbvalue::conversions()
{
    QFETCH(Value, value);
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(qint64, whole);
    QFETCH(bool, flag);
    QFETCH(QDate, day);
    QCOMPARE(value.toString(), text);
    // QCOMPARE allows doubles a tiny relative difference, so rounding in the last digits does not
    // fail a row.
    QCOMPARE(value.toDouble(), number);
    QCOMPARE(value.toLong(), whole);
    QCOMPARE(value.toBool(), flag);
    QCOMPARE(value.toDate(), day);
}

void tst_dbvalue::invalidDatesAreNull()
{
    QVERIFY(Value(QDate()).isNull());
    QVERIFY(Value(QDateTime()).isNull());
    // A text that is no date stays a text; only its reading as a day is invalid.
    QCOMPARE(Value("2024-13-45").toDate(), QDate());
    QCOMPARE(Value("2024-05-06 07:08:09").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
}

// What toVariant() hands to a statement. Dates go as ISO text, so their form here must stay the
// one that isoMoment() reads back.
void tst_dbvalue::boundForm_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QVariant>("bound");

    QTest::newRow("null") << Value() << QVariant();
    QTest::newRow("text") << Value("x") << QVariant(QStringLiteral("x"));
    QTest::newRow("long") << Value(7) << QVariant(qint64(7));
    QTest::newRow("currency") << Value::currency(2.5) << QVariant(2.5);
    QTest::newRow("boolean is 1 or 0") << Value(true) << QVariant(qint64(1));
    QTest::newRow("date as ISO text") << Value(QDate(2024, 5, 6)) << QVariant(QStringLiteral("2024-05-06"));
    QTest::newRow("moment as ISO text") << Value(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)))
                                        << QVariant(QStringLiteral("2024-05-06 07:08:09"));
    // A moment at midnight loses its time and is bound just as the plain day is, in keeping with
    // the two being equal in equality_data().
    QTest::newRow("midnight as its day") << Value(QDateTime(QDate(2024, 5, 6), QTime(0, 0)))
                                         << QVariant(QStringLiteral("2024-05-06"));
    QTest::newRow("early year padded") << Value(QDate(5, 1, 2)) << QVariant(QStringLiteral("0005-01-02"));
    // Cut, not rounded, so the last second of the year does not slip into the next.
    QTest::newRow("milliseconds dropped") << Value(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)))
                                          << QVariant(QStringLiteral("2024-12-31 23:59:59"));
    QTest::newRow("year past 9999 as the format writes it")
        << Value(QDate(12000, 3, 4)) << QVariant(QDate(12000, 3, 4).toString(QStringLiteral("yyyy-MM-dd")));
}

void tst_dbvalue::boundForm()
{
    QFETCH(Value, value);
    QFETCH(QVariant, bound);
    const QVariant v = value.toVariant();
    QCOMPARE(v.isValid(), bound.isValid());
    if (bound.isValid()) {
        // The types are compared first because two variants holding the same number in different
        // integer types can be equal; the comparison of values alone would let a change of bound
        // type through.
        QCOMPARE(v.typeId(), bound.typeId());
        QCOMPARE(v, bound);
    }
}

void tst_dbvalue::fromVariant_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<int>("kind");

    QTest::newRow("invalid") << QVariant() << int(Value::Kind::Null);
    // The variant is valid and has a type, but its string is null: it must become Null, not an
    // empty text.
    QTest::newRow("null string") << QVariant(QMetaType(QMetaType::QString)) << int(Value::Kind::Null);
    QTest::newRow("string") << QVariant(QStringLiteral("a")) << int(Value::Kind::Text);
    // Both integer widths end in the one kind, Long.
    QTest::newRow("int") << QVariant(3) << int(Value::Kind::Long);
    QTest::newRow("long long") << QVariant(qint64(3)) << int(Value::Kind::Long);
    QTest::newRow("double") << QVariant(3.5) << int(Value::Kind::Double);
    QTest::newRow("bool") << QVariant(true) << int(Value::Kind::Boolean);
    QTest::newRow("date") << QVariant(QDate(2024, 1, 1)) << int(Value::Kind::Date);
}

void tst_dbvalue::fromVariant()
{
    QFETCH(QVariant, variant);
    QFETCH(int, kind);
    QCOMPARE(int(Value::fromVariant(variant).kind()), kind);
}

// Numbers are equal across kinds and a day equals its midnight, but a text never equals a number
// in these rows and Null equals only Null, not an empty text or 0.
void tst_dbvalue::equality_data()
{
    QTest::addColumn<Value>("a");
    QTest::addColumn<Value>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("null, null") << Value() << Value() << true;
    QTest::newRow("null, empty text") << Value() << Value("") << false;
    QTest::newRow("null, zero") << Value() << Value(0) << false;
    QTest::newRow("long, double") << Value(3) << Value(3.0) << true;
    QTest::newRow("currency, double") << Value::currency(1.5) << Value(1.5) << true;
    QTest::newRow("text, other case") << Value("abc") << Value("ABC") << false;
    QTest::newRow("date, midnight") << Value(QDate(2024, 1, 1)) << Value(QDateTime(QDate(2024, 1, 1), QTime(0, 0)))
                                    << true;
    QTest::newRow("text, number") << Value("3") << Value(3) << false;
}

void tst_dbvalue::equality()
{
    QFETCH(Value, a);
    QFETCH(Value, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Both orders are tried, since with mixed kinds each order may take its own path through the
    // comparison.
    QCOMPARE(b == a, equal);
}

// The accepted forms are a day alone, or a day with hours and minutes, seconds, or exactly three
// decimals. The rows from "not a leap year" on are near misses that must give no moment at all,
// rather than a corrected or partly read one.
void tst_dbvalue::isoMoment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day"); // invalid: not a moment
    QTest::addColumn<QTime>("time");
    // A default QDate is invalid, which marks the rows that are not moments.
    const QDate d(2024, 5, 6), none;
    const QTime t(7, 8, 9), z(0, 0);
    QTest::newRow("day") << "2024-05-06" << d << z;
    QTest::newRow("blank") << "2024-05-06 07:08:09" << d << t;
    QTest::newRow("T") << "2024-05-06T07:08:09" << d << t;
    QTest::newRow("milliseconds") << "2024-05-06 07:08:09.120" << d << QTime(7, 8, 9, 120);
    QTest::newRow("T, milliseconds") << "2024-05-06T07:08:09.005" << d << QTime(7, 8, 9, 5);
    QTest::newRow("minutes") << "2024-05-06 07:08" << d << QTime(7, 8);
    QTest::newRow("blanks around") << "  2024-05-06 07:08:09 \t" << d << t;
    // 1899-12-30 is day 0 of the count, so a moment on it has only its time as its number.
    QTest::newRow("time of day") << "1899-12-30 16:45:00" << QDate(1899, 12, 30) << QTime(16, 45);
    QTest::newRow("leap day") << "2024-02-29 23:59:59" << QDate(2024, 2, 29) << QTime(23, 59, 59);
    QTest::newRow("first day") << "0001-01-01 00:00:00" << QDate(1, 1, 1) << z;
    QTest::newRow("last second") << "9999-12-31 23:59:59.999" << QDate(9999, 12, 31) << QTime(23, 59, 59, 999);
    QTest::newRow("not a leap year") << "2023-02-29 12:00:00" << none << z;
    // QDate's calendar has no year 0: year 1 follows year -1.
    QTest::newRow("year 0") << "0000-01-05 08:00:00" << none << z;
    QTest::newRow("month 13") << "2024-13-06" << none << z;
    QTest::newRow("day 0") << "2024-05-00 07:08:09" << none << z;
    QTest::newRow("hour 24") << "2024-05-06 24:00:00" << none << z;
    QTest::newRow("minute 60") << "2024-05-06 07:60:00" << none << z;
    QTest::newRow("leap second") << "2024-05-06 23:59:60" << none << z;
    QTest::newRow("one-digit hour") << "2024-05-06 7:08:09" << none << z;
    QTest::newRow("one-digit month") << "2024-5-06" << none << z;
    QTest::newRow("two decimals") << "2024-05-06 07:08:09.12" << none << z;
    QTest::newRow("four decimals") << "2024-05-06 07:08:09.1234" << none << z;
    QTest::newRow("decimal comma") << "2024-05-06 07:08:09,120" << none << z;
    // The form with T needs its seconds, although the one with a blank, "2024-05-06 07:08", does
    // not.
    QTest::newRow("T before minutes") << "2024-05-06T07:08" << none << z;
    QTest::newRow("small t") << "2024-05-06t07:08:09" << none << z;
    QTest::newRow("zone") << "2024-05-06 07:08:09Z" << none << z;
    QTest::newRow("offset") << "2024-05-06 07:08:09+01:00" << none << z;
    QTest::newRow("two blanks") << "2024-05-06  07:08:09" << none << z;
    // A conversion such as QString::toInt accepts a sign, so "+7" would pass for 7 if the
    // characters were not held to digits; the signed year below is the same trap.
    QTest::newRow("signed hour") << "2024-05-06 +7:08:09" << none << z;
    QTest::newRow("signed year") << "+024-05-06" << none << z;
    // Full-width 0 and 7 are digits to Unicode, but only the plain 0 to 9 count here.
    QTest::newRow("other digits") << QString::fromUtf8("2024-05-06 \uFF10\uFF17:08:09") << none << z;
    QTest::newRow("display form") << "06/05/2024 07:08:09" << none << z;
    QTest::newRow("empty") << "" << none << z;
}

void tst_dbvalue::isoMoment()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    const Value v(text);
    QCOMPARE(v.wallClockTime().isValid(), day.isValid());
    QCOMPARE(v.toDate(), day);
    // For a text that is no moment the time must be invalid, not midnight, so the z in those rows
    // is never compared.
    QCOMPARE(v.toTime(), day.isValid() ? time : QTime());
    if (day.isValid()) {
        QCOMPARE(v.wallClockTime().date(), day);
        QCOMPARE(v.wallClockTime().time(), time);
    }
}

// Stored moments read without the zone give what the local reading gave: the same local
// moment, and once kept in a value the same text, day count and bound form. Only a time
// that the zone's clock skips differs: the local reading found no moment there (the value
// stayed text, read as 0, and a duration from it failed), the wall clock reads it as
// written, and it still has no local moment.
void tst_dbvalue::sameAsTheLocalReading_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("skipped");
    // Picked around clock changes: in Paris 01:59:59 and 03:00:00 on 2026-03-29 are one second
    // apart, and 02:30 on 2026-10-25 comes twice. In Santiago, 01:00 on 2026-09-06 is the first
    // moment of its day.
    const QStringList moments = {"2026-01-05 08:00:00", "2026-07-14 23:59:59.999", "1899-12-30 07:30:00", "2026-03-29",
                                 "2026-03-29 01:59:59", "2026-03-29 03:00:00", "2026-10-25 02:30:00",
                                 "2026-10-25 03:00", "2026-09-06 01:00:00", "2024-02-29T12:00:00"};
    for (const char *zone : {"UTC", "Europe/Paris", "America/Santiago", "Australia/Lord_Howe"})
        for (const QString &m : moments)
            QTest::addRow("%s %s", zone, qPrintable(m)) << QByteArray(zone) << m << false;
    QTest::newRow("Paris, hour skipped in spring") << QByteArray("Europe/Paris") << "2026-03-29 02:30:00" << true;
    QTest::newRow("Santiago, midnight skipped") << QByteArray("America/Santiago") << "2026-09-06 00:30:00" << true;
    // A day alone stands for its midnight, and that midnight is skipped, so even a plain date has
    // no local moment here.
    QTest::newRow("Santiago, skipped day") << QByteArray("America/Santiago") << "2026-09-06" << true;
}

void tst_dbvalue::sameAsTheLocalReading()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(bool, skipped);
    // Must come before both readings, since each makes a local moment in the zone then in force.
    const Fuseau fuseau(zone);
    const QDateTime avant = lectureLocale(text);
    const Value v(text);
    QCOMPARE(v.toDateTime(), avant);
    QCOMPARE(v.toDateTime().isValid(), !skipped);
    // The wall clock time kept in a value, as against the local moment kept in one further down:
    // the two must not be told apart.
    const Value stocke(v.wallClockTime());
    QVERIFY(!stocke.isNull());
    if (skipped) {
        // A skipped time must keep its text as written. Only as many characters as the input has
        // are compared, so a text with just a day is not held to a time part.
        QCOMPARE(stocke.toString().left(text.size()), QString(text).replace(u'T', u' '));
        // There is no old value to compare with: an invalid moment becomes Null.
        return;
    }
    const Value ancien(avant);
    QCOMPARE(stocke.toString(), ancien.toString());
    QCOMPARE(stocke.toDouble(), ancien.toDouble());
    QCOMPARE(stocke.toDate(), ancien.toDate());
    QCOMPARE(stocke.toVariant(), ancien.toVariant());
    QCOMPARE(stocke.toDateTime(), avant);
    QVERIFY(stocke == ancien);
    QCOMPARE(v.toDate(), avant.date());
}

// Texts near the stored forms, a character changed or cut: the same moments or none as
// the format parser's.
void tst_dbvalue::sameAsTheLocalReadingOnVariants()
{
    // UTC skips no hour, so a difference can only come from the reading of the characters.
    const Fuseau fuseau("UTC");
    const QString caracteres = QStringLiteral("0159-: T.x");
    // The fixed seed gives the same texts at every run, so a failure can be met again.
    QRandomGenerator tirage(20261213u);
    int moments = 0;
    for (const char *texte : {"2024-05-06 07:08:09.120", "2024-02-29T23:59:59", "1899-12-30 16:45", "2024-12-31"}) {
        const QString modele = QString::fromLatin1(texte);
        for (int n = 0; n < 600; ++n) {
            QString t = modele;
            // The upper bound is excluded: one or two characters are replaced, sometimes by the
            // same character.
            for (int k = 0, changes = tirage.bounded(1, 3); k < changes; ++k)
                t[tirage.bounded(int(t.size()))] = caracteres.at(tirage.bounded(int(caracteres.size())));
            // About one text in four is also cut, to any length from empty to whole; the + 1 lets
            // the full length be drawn.
            if (tirage.bounded(4) == 0)
                t.truncate(tirage.bounded(int(t.size()) + 1));
            const QDateTime attendu = lectureLocale(t);
            const QDateTime lu = Value(t).toDateTime();
            // The failing text is printed, since the row has no name to tell which of the 2400 it
            // was.
            QVERIFY2(lu == attendu && lu.isValid() == attendu.isValid(), qPrintable(t));
            moments += attendu.isValid();
        }
    }
    // Two readings that both find nothing agree as well, so the loop would prove little if nearly
    // every text were unreadable; more than 100 must be real moments.
    QVERIFY(moments > 100);
}

// A number's fraction is the time of day, also on a day whose clock is put forward; and a
// stored moment in the hour the clock skips is a moment all the same (its day count, its
// text), not a text that reads as 0.
void tst_dbvalue::clockChange_data()
{
    QTest::addColumn<QVariant>("stored"); // in a date field
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    const QDate jour(2026, 3, 29);
    const double compte = double(QDate(1899, 12, 30).daysTo(jour));
    // The count is 46110.75. This day has only 23 hours in Paris, so 18 hours counted on from
    // midnight would show 19:00; the fraction must be read as the clock's 18:00.
    QTest::newRow("day count") << QVariant(compte + 0.75) << jour << QTime(18, 0);
    QTest::newRow("stored in the skipped hour") << QVariant(QStringLiteral("2026-03-29 02:30:00")) << jour << QTime(2, 30);
}

void tst_dbvalue::clockChange()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    const Fuseau fuseau("Europe/Paris");
    // The number becomes a value directly; the text passes through the reading of a stored date
    // field, which must make it a moment and not leave it a text.
    const Value value = stored.typeId() == QMetaType::Double ? Value(stored.toDouble())
                                                             : db::sqlite::fromStored(stored, db::FieldType::Date);
    QCOMPARE(value.toDate(), day);
    // Always divided by a full day of 86,400,000 ms, even on the short day: 02:30 is 9,000,000 ms,
    // about 0.1042 of a day, and 18:00 is 0.75.
    QCOMPARE(value.toDouble(), QDate(1899, 12, 30).daysTo(day) + time.msecsSinceStartOfDay() / 86400000.0);
    // A local moment where the clock has one.
    if (time.hour() != 2)
        QCOMPARE(value.toDateTime(), QDateTime(day, time));
}

QTEST_GUILESS_MAIN(tst_dbvalue)
#include "tst_dbvalue.moc"
