// The Null-aware value: kinds, conversions and the form it takes in a statement.

#include "platform/dbvalue.h"

#include <QTest>

using db::Value;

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
};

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
    QTest::newRow("text number") << Value(" 12.5 ") << " 12.5 " << 12.5 << qint64(12) << true << none;
    QTest::newRow("text date") << Value("2024-05-06") << "2024-05-06" << 0.0 << qint64(0) << false << QDate(2024, 5, 6);
    QTest::newRow("text true") << Value("True") << "True" << 0.0 << qint64(0) << true << none;
    QTest::newRow("long") << Value(42) << "42" << 42.0 << qint64(42) << true << QDate(1899, 12, 30).addDays(42);
    QTest::newRow("double") << Value(2.25) << "2.25" << 2.25 << qint64(2) << true << QDate(1900, 1, 1);
    QTest::newRow("half to even, down") << Value(2.5) << "2.5" << 2.5 << qint64(2) << true << QDate(1900, 1, 1);
    QTest::newRow("half to even, up") << Value(3.5) << "3.5" << 3.5 << qint64(4) << true << QDate(1900, 1, 2);
    QTest::newRow("negative half") << Value(-2.5) << "-2.5" << -2.5 << qint64(-2) << true << QDate(1899, 12, 27);
    QTest::newRow("currency four decimals") << Value::currency(1.234567) << "1.2346" << 1.2346 << qint64(1) << true
                                            << QDate(1899, 12, 31);
    QTest::newRow("date") << Value(QDate(2024, 2, 29)) << "2024-02-29" << double(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)))
                          << QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)) << true << QDate(2024, 2, 29);
    QTest::newRow("date time") << Value(QDateTime(QDate(2024, 2, 29), QTime(18, 0))) << "2024-02-29 18:00:00"
                               << QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)) + 0.75
                               << QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)) << true << QDate(2024, 2, 29);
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
    QCOMPARE(value.toDouble(), number);
    QCOMPARE(value.toLong(), whole);
    QCOMPARE(value.toBool(), flag);
    QCOMPARE(value.toDate(), day);
}

void tst_dbvalue::invalidDatesAreNull()
{
    QVERIFY(Value(QDate()).isNull());
    QVERIFY(Value(QDateTime()).isNull());
    QCOMPARE(Value("2024-13-45").toDate(), QDate());
    QCOMPARE(Value("2024-05-06 07:08:09").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
}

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
    QTest::newRow("midnight as its day") << Value(QDateTime(QDate(2024, 5, 6), QTime(0, 0)))
                                         << QVariant(QStringLiteral("2024-05-06"));
}

void tst_dbvalue::boundForm()
{
    QFETCH(Value, value);
    QFETCH(QVariant, bound);
    const QVariant v = value.toVariant();
    QCOMPARE(v.isValid(), bound.isValid());
    if (bound.isValid()) {
        QCOMPARE(v.typeId(), bound.typeId());
        QCOMPARE(v, bound);
    }
}

void tst_dbvalue::fromVariant_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<int>("kind");

    QTest::newRow("invalid") << QVariant() << int(Value::Kind::Null);
    QTest::newRow("null string") << QVariant(QMetaType(QMetaType::QString)) << int(Value::Kind::Null);
    QTest::newRow("string") << QVariant(QStringLiteral("a")) << int(Value::Kind::Text);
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
    QCOMPARE(b == a, equal);
}

QTEST_GUILESS_MAIN(tst_dbvalue)
#include "tst_dbvalue.moc"
