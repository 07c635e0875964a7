// A row kept as the engine held it gives, field by field and long after its statement has
// moved on, what the statement itself gave for the row: the same values, kinds and Nulls.

#include "platform/database.h"
#include "platform/sqlitedialect.h"
#include "platform/sqlitestatement.h"
#include "platform/storedrow.h"
#include "support/tempfolder.h"

#include <QTest>

using namespace db;

namespace {

// The same array fills the expected values and later indexes them, so its order is free but both
// loops must walk it alike. It has 11 entries, hence 11 expected fields a column.
const FieldType allTypes[] = {FieldType::Text,     FieldType::Memo,    FieldType::Byte,   FieldType::Integer,
                              FieldType::Long,     FieldType::Single,  FieldType::Double, FieldType::Currency,
                              FieldType::Date,     FieldType::Boolean, FieldType::Counter};

// The null flag and the type are compared before the value because Qt 6 compares numeric variants
// across types: a qint64 5 would equal a double 5.0. A failed QCOMPARE returns from this helper,
// not from the test that called it.
void compareVariants(const QVariant &obtained, const QVariant &expected)
{
    QCOMPARE(obtained.isNull(), expected.isNull());
    QCOMPARE(obtained.typeId(), expected.typeId());
    QCOMPARE(obtained, expected);
}

} // namespace

class tst_storedrow : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Qt Test pairs slots by name: the one ending in _data fills a table, then its namesake runs
    // once for each row, fetching the columns by the names given there.
    void asTheStatement_data();
    void asTheStatement();
    void givenValue();
    void holds_data();
    void holds();

private:
    fixture::TempFolder m_folder;
};

void tst_storedrow::init()
{
    // Runs before each test and again before each data row, which lets the tests create "base.db"
    // under the same name every time.
    QVERIFY(m_folder.renew());
}

void tst_storedrow::asTheStatement_data()
{
    QTest::addColumn<QString>("stored"); // an SQL expression
    QTest::newRow("null") << QStringLiteral("NULL");
    QTest::newRow("empty text") << QStringLiteral("''");
    QTest::newRow("text") << QStringLiteral("'abc'");
    QTest::newRow("accents") << QStringLiteral("'écrou ø €'");
    QTest::newRow("number as text") << QStringLiteral("'12.5'");
    QTest::newRow("day") << QStringLiteral("'2024-06-10'");
    QTest::newRow("not a day") << QStringLiteral("'2024-13-10'");
    QTest::newRow("moment") << QStringLiteral("'2024-06-10T08:30:15'");
    QTest::newRow("whole") << QStringLiteral("5");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("long") << QStringLiteral("1099511627776");
    QTest::newRow("negative") << QStringLiteral("-3");
    QTest::newRow("double") << QStringLiteral("2.5");
    QTest::newRow("decimals") << QStringLiteral("0.12345678");
    QTest::newRow("bytes") << QStringLiteral("X'0102FF'");
    QTest::newRow("no bytes") << QStringLiteral("X''");
}

// Each column read from the row kept, after the statement has given another row, is what
// the statement gave: as the driver's value, and as every field type reads it.
void tst_storedrow::asTheStatement()
{
    QFETCH(QString, stored);
    // The statements below select literals and read no table; TVAL is there because a base is
    // created with one.
    const Database base = m_folder.create("base.db", {QStringLiteral("TVAL"), {text("TVAL_CODE", 10)}, {}}, {});
    // The row asked for, between two other columns; the other row overwrites every value.
    sqlite::Statement q(sqlite::prepare(
        base.connection(), QStringLiteral("SELECT 1, CASE WHEN ? THEN %1 ELSE 'une autre valeur, plus longue' END, "
                                          "CASE WHEN ?1 THEN 'après' ELSE 7 END")
                               .arg(stored)));
    // With 1 bound, the columns are 1, the stored expression and 'après'; with 0 they are 1, the
    // longer text and 7. The second marker is ?1, so one bound value switches both CASE columns.
    q.exec({1});
    QVERIFY(q.next());
    QVariantList expected;
    QList<Value> expectedFields;
    // Statement column 0 is left out. Columns 1 and 2 become columns 0 and 1 of the row kept, and
    // expectedFields receives 11 values for the first, then 11 for the second.
    for (int column = 1; column < 3; ++column) {
        expected.append(q.value(column));
        for (const FieldType type : allTypes)
            expectedFields.append(sqlite::fromStored(q.value(column), type));
    }
    sqlite::StoredRow row;
    q.values(1, row);
    q.finish();
    // Running the statement again makes SQLite reuse the memory behind its column values. A row
    // that still pointed into the statement, instead of holding its own content, would now show
    // the other row's values.
    q.exec({0});
    QVERIFY(q.next());
    q.finish();

    QCOMPARE(row.size(), 2);
    for (int column = 0; column < 2; ++column) {
        compareVariants(row.value(column), expected[column]);
        for (int t = 0; t < int(std::size(allTypes)); ++t) {
            const Value obtained = row.field(column, allTypes[t]);
            // The fields lie column by column: for column 1 and t = 2 (Byte) the index is 1 * 11 +
            // 2 = 13.
            const Value &wanted = expectedFields[column * int(std::size(allTypes)) + t];
            // The kind is checked apart from the value, so the test doesn't rest on what ==
            // between two values of different kinds would answer.
            QCOMPARE(int(obtained.kind()), int(wanted.kind()));
            QVERIFY(obtained == wanted);
            compareVariants(obtained.toVariant(), wanted.toVariant());
        }
    }
}

// A value given in place of one read is read back as given, the others as read; a row read
// again forgets it.
void tst_storedrow::givenValue()
{
    const Database base = m_folder.create("base.db", {QStringLiteral("TVAL"), {text("TVAL_CODE", 10)}, {}}, {});
    sqlite::Statement q(sqlite::prepare(base.connection(), QStringLiteral("SELECT 'a', 2, 'c'")));
    q.exec();
    QVERIFY(q.next());
    sqlite::StoredRow row;
    q.values(0, row);
    // Column 1 is given twice with column 2 given in between: the later text must replace the
    // earlier one without disturbing the 3.5 held beside it.
    row.set(1, QStringLiteral("deux"));
    row.set(2, 3.5);
    row.set(1, QStringLiteral("dos"));
    compareVariants(row.value(0), QStringLiteral("a"));
    compareVariants(row.value(1), QStringLiteral("dos"));
    compareVariants(row.value(2), 3.5);
    // A given value must also come through field(), which converts to a field type, and not just
    // through value().
    QVERIFY(row.field(2, FieldType::Double) == Value(3.5));
    QVERIFY(row.field(1, FieldType::Text) == Value(QStringLiteral("dos")));
    q.finish();
    q.exec();
    QVERIFY(q.next());
    // Filling the same row object again must drop "dos": column 1 is back to the statement's 2, as
    // a qint64, which is the type the driver value has for a whole number.
    q.values(0, row);
    compareVariants(row.value(1), qint64(2));
    q.finish();
}

void tst_storedrow::holds_data()
{
    QTest::addColumn<QString>("stored"); // an SQL expression
    QTest::addColumn<QVariant>("value"); // as bound
    QTest::addColumn<bool>("held");

    // An invalid variant and a null QString both stand for Null, whereas an empty but non-null
    // QString is a text, held by '' and not by NULL.
    QTest::newRow("Null") << "NULL" << QVariant() << true;
    QTest::newRow("Null, null text") << "NULL" << QVariant(QString()) << true;
    QTest::newRow("Null, empty text") << "NULL" << QVariant(QStringLiteral("")) << false;
    QTest::newRow("empty text") << "''" << QVariant(QStringLiteral("")) << true;
    QTest::newRow("empty text, Null") << "''" << QVariant() << false;
    QTest::newRow("text") << "'abc'" << QVariant(QStringLiteral("abc")) << true;
    QTest::newRow("text, another case") << "'abc'" << QVariant(QStringLiteral("aBc")) << false;
    QTest::newRow("text, longer") << "'abc'" << QVariant(QStringLiteral("abcd")) << false;
    QTest::newRow("text, shorter") << "'abc'" << QVariant(QStringLiteral("ab")) << false;
    // In UTF-8 "écrou ø" takes 9 bytes for 7 UTF-16 units, so comparing the two lengths directly
    // would wrongly tell them apart. The 'ecrou' row below is the reverse trap: 5 bytes stored
    // against 5 units given, yet different texts.
    QTest::newRow("accents") << "'écrou ø'" << QVariant(QStringLiteral("écrou ø")) << true;
    QTest::newRow("accents, another") << "'écrou ø'" << QVariant(QStringLiteral("ecrou ø")) << false;
    QTest::newRow("accent, no accent") << "'ecrou'" << QVariant(QStringLiteral("écrou")) << false;
    QTest::newRow("accents, another case") << "'écrou'" << QVariant(QStringLiteral("Écrou")) << false;
    QTest::newRow("whole") << "5" << QVariant(qint64(5)) << true;
    QTest::newRow("whole, another") << "5" << QVariant(qint64(6)) << false;
    QTest::newRow("whole, as double") << "5" << QVariant(5.0) << false;
    QTest::newRow("whole, as text") << "5" << QVariant(QStringLiteral("5")) << false;
    QTest::newRow("whole, Null") << "5" << QVariant() << false;
    QTest::newRow("double") << "2.5" << QVariant(2.5) << true;
    QTest::newRow("double, another") << "2.5" << QVariant(2.25) << false;
    QTest::newRow("double, as whole") << "2.0" << QVariant(qint64(2)) << false;
    // The two zeros are equal under the C++ == for doubles, so this row demands a finer comparison
    // than that.
    QTest::newRow("zero, negative zero") << "0.0" << QVariant(-0.0) << false;
    QTest::newRow("number as text") << "'5'" << QVariant(QStringLiteral("5")) << true;
    QTest::newRow("number as text, whole") << "'5'" << QVariant(qint64(5)) << false;
    // Identical bytes still give false, as does the int 5 below against a stored 5. For these
    // types false means "not compared", not "different".
    QTest::newRow("bytes") << "X'0102'" << QVariant(QByteArray("\x01\x02", 2)) << false;
    QTest::newRow("int, not compared") << "5" << QVariant(5) << false;
}

// A value as bound is held only when the row holds that very value, of the same kind.
void tst_storedrow::holds()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QFETCH(bool, held);
    const Database base = m_folder.create("base.db", {QStringLiteral("TVAL"), {text("TVAL_CODE", 10)}, {}}, {});
    sqlite::Statement q(sqlite::prepare(base.connection(), QStringLiteral("SELECT %1, 'x'").arg(stored)));
    q.exec();
    QVERIFY(q.next());
    sqlite::StoredRow row;
    q.values(0, row);
    q.finish();
    QCOMPARE(row.holds(0, value), held);
    // In place of another value, it is held only as it was given.
    row.set(1, value);
    // A value just set is held when it is an invalid variant, a QString, a qint64 or a double. The
    // byte array and int rows expect false here as well, even against themselves.
    QCOMPARE(row.holds(1, value), value.typeId() == QMetaType::UnknownType || value.typeId() == QMetaType::QString
                                      || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double);
    // Another text must not pass for the one given; the second half would excuse a data row whose
    // value is "autre" itself.
    QVERIFY(!row.holds(1, QVariant(QStringLiteral("autre"))) || value == QVariant(QStringLiteral("autre")));
}

QTEST_GUILESS_MAIN(tst_storedrow)
#include "tst_storedrow.moc"
