// How grid cells read typed text, show their values, filter keys and travel to fields.
#include "platform/gridformat.h"
#include "platform/runerror.h"

#include <QtTest>

using namespace grid;

// Checks the functions behind a grid cell without making a grid: each test builds a Column and
// passes it to them directly. parseAndShow follows a typed text through parseText and then
// compares both writings of the result, displayText for the user and valueText for the stored
// form. The other tests cover rounding, refusals for size, the key filter and the passage to and
// from database fields. Column is declared a metatype because the data tables carry whole columns
// as QVariant.
Q_DECLARE_METATYPE(grid::Column)

class tst_gridformat : public QObject {
    Q_OBJECT

    static Column commaNumber()
    {
        // The rows built on this column expect two decimals after a comma and blanks between
        // groups of three digits.
        Column c = numberColumn(QStringLiteral("N"), {}, 2, 10, true);
        c.decimalChar = QLatin1Char(',');
        return c;
    }

private slots:
    void parseAndShow_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        // The point is read although the column shows a comma. The shown text is grouped, while
        // the value text has neither blanks nor comma.
        QTest::newRow("number, comma shown") << commaNumber() << QStringLiteral("-1234.5") << true
                                             << QStringLiteral("-1 234,50") << QStringLiteral("-1234.50");
        QTest::newRow("number, blanks typed") << commaNumber() << QStringLiteral("1 000,25") << true
                                              << QStringLiteral("1 000,25") << QStringLiteral("1000.25");
        // Rounding leaves only zeros: the shown text drops the sign, but the value text keeps it
        // as "-0.00".
        QTest::newRow("no minus zero") << commaNumber() << QStringLiteral("-0.001") << true << QStringLiteral("0,00")
                                       << QStringLiteral("-0.00");
        QTest::newRow("three groups") << commaNumber() << QStringLiteral("1234567.891") << true
                                      << QStringLiteral("1 234 567,89") << QStringLiteral("1234567.89");
        // The sign must not count as a digit when groups are cut, or a blank could land right
        // after it.
        QTest::newRow("negative, one whole group") << commaNumber() << QStringLiteral("-1000") << true
                                                   << QStringLiteral("-1 000,00") << QStringLiteral("-1000.00");
        // Rows that must be refused leave the last two columns empty, because the test stops once
        // the refusal is confirmed.
        QTest::newRow("not a number") << commaNumber() << QStringLiteral("12a") << false << QString() << QString();
        // What a cost cell stores for the text typed: either separator is the decimal one.
        const struct {
            const char *typed, *shown, *value;
        } typedCosts[] = {{"1,2", "1,20", "1.20"},   {"3,5", "3,50", "3.50"}, {"1.2", "1,20", "1.20"},
                          {"-4,25", "-4,25", "-4.25"}, {"12", "12,00", "12.00"}, {"", "", ""}};
        // The last of these texts is empty: it is accepted and stays empty, and does not become
        // 0,00.
        for (const auto &t : typedCosts)
            QTest::addRow("typed \"%s\"", t.typed) << commaNumber() << QString::fromUtf8(t.typed) << true
                                                  << QString::fromUtf8(t.shown) << QString::fromUtf8(t.value);
        QTest::newRow("letters are no number") << commaNumber() << QStringLiteral("x1,2z") << false << QString()
                                               << QString();
        // A comma and a point in one text make it no number; neither is taken for a thousands
        // separator.
        QTest::newRow("both separators") << commaNumber() << QStringLiteral("1,2.3") << false << QString() << QString();
        QTest::newRow("whole number rounds") << integerColumn(QStringLiteral("I")) << QStringLiteral("2.6") << true
                                             << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("whole number range") << integerColumn(QStringLiteral("I")) << QStringLiteral("100000000")
                                            << false << QString() << QString();
        // Two-digit years change century between 29 and 30: 29 is read as 2029, and the 30 of the
        // next row as 1930.
        QTest::newRow("date two-digit year") << dateColumn(QStringLiteral("D")) << QStringLiteral("5/3/29") << true
                                             << QStringLiteral("05/03/2029") << QStringLiteral("2029-03-05");
        // Points separate the parts of a date as well as slashes do.
        QTest::newRow("date 1930s") << dateColumn(QStringLiteral("D")) << QStringLiteral("05.03.30") << true
                                    << QStringLiteral("05/03/1930") << QStringLiteral("1930-03-05");
        QTest::newRow("date iso") << dateColumn(QStringLiteral("D")) << QStringLiteral("2026-12-31") << true
                                  << QStringLiteral("31/12/2026") << QStringLiteral("2026-12-31");
        // 2027 is not a leap year, so the text is refused and not moved on to 1 March.
        QTest::newRow("no 29 February") << dateColumn(QStringLiteral("D")) << QStringLiteral("29/02/2027") << false
                                        << QString() << QString();
        QTest::newRow("empty is empty") << dateColumn(QStringLiteral("D")) << QString() << true << QString() << QString();
        // The -1 typed is read as ticked and comes back as 1 in both texts.
        QTest::newRow("check box") << checkColumn(QStringLiteral("C")) << QStringLiteral("-1") << true
                                   << QStringLiteral("1") << QStringLiteral("1");
        // A text over the column's length of 3 is shortened and still accepted, where a number out
        // of range is refused.
        QTest::newRow("text cut") << textColumn(QStringLiteral("T"), {}, 3) << QStringLiteral("ABCDE") << true
                                  << QStringLiteral("ABC") << QStringLiteral("ABC");
    }
    void parseAndShow()
    {
        QFETCH(Column, column);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        bool good = false;
        const QVariant cell = parseText(column, typed, &good);
        QCOMPARE(good, ok);
        // A refused text has no value worth showing, so the comparisons below apply to accepted
        // ones only.
        if (!ok)
            return;
        QTEST(displayText(column, cell), "shown");
        QTEST(valueText(column, cell), "value");
    }

    // Numbers shown with their decimals as the exact value rounds, ties and near-ties included,
    // whether or not the value fits the short way of writing common cells.
    void numbersShown_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("padded decimals") << 2.5 << 3 << QStringLiteral("2,500");
        QTest::newRow("past a billion") << 1e9 << 2 << QStringLiteral("1 000 000 000,00");
        // The nearest double to 999999.995 lies slightly under it, so rounding the exact value
        // goes down to ,99.
        QTest::newRow("stored just below a tie") << 999999.995 << 2 << QStringLiteral("999 999,99");
        // The double for 0.35 is just under 0.35, but multiplied by 10 it becomes exactly 3.5.
        // Rounding that product would give 0,4; the exact value gives 0,3.
        QTest::newRow("scaled onto a tie") << 0.35 << 1 << QStringLiteral("0,3");
        // 0.125 is held exactly in binary, so this is a true tie, and ties go away from zero: 0,13
        // and not 0,12.
        QTest::newRow("exact tie") << 0.125 << 2 << QStringLiteral("0,13");
        QTest::newRow("large exact tie") << 123456789.125 << 2 << QStringLiteral("123 456 789,13");
        // Nothing but zeros is left after rounding, so the sign goes too.
        QTest::newRow("no minus zero") << -0.004 << 2 << QStringLiteral("0,00");
        QTest::newRow("seven decimals") << 1.00000005 << 7 << QStringLiteral("1,0000000");
        // A true tie on the negative side also goes away from zero, from -1234.5 to -1 235.
        QTest::newRow("negative, no decimals") << -1234.5 << 0 << QStringLiteral("-1 235");
        QTest::newRow("below the last decimal") << 1e-7 << 6 << QStringLiteral("0,000000");
        QTest::newRow("whole, grouped") << -12345678.0 << 3 << QStringLiteral("-12 345 678,000");
    }
    void numbersShown()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        Column c = numberColumn(QStringLiteral("N"), {}, decimals, 10, true);
        c.decimalChar = QLatin1Char(',');
        QTEST(displayText(c, value), "shown");
    }

    // A number cell's refusal for the size alone, told apart from one for the decimals or
    // for a text that is no number.
    void refusedForSize_data()
    {
        QTest::addColumn<bool>("exact"); // no more decimals typed than shown
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("beyond");
        QTest::newRow("in range") << true << QStringLiteral("12,5") << false;
        // The upper bound itself is accepted; the next rows go past it on either side.
        QTest::newRow("largest") << true << QStringLiteral("99999999,99") << false;
        QTest::newRow("above") << true << QStringLiteral("123456789") << true;
        QTest::newRow("a billion, blanks") << true << QStringLiteral("1 000 000 000") << true;
        QTest::newRow("below") << true << QStringLiteral("-100000000") << true;
        // Four decimals are typed in a column of three. As exact decimals are asked for, the
        // decimals are already a reason to refuse, so size is not the only one and the answer is
        // false.
        QTest::newRow("above, decimals refused") << true << QStringLiteral("123456789,1234") << false;
        // With rounding allowed the fourth decimal is no obstacle, which leaves the size as the
        // only reason to refuse.
        QTest::newRow("above, decimals rounded") << false << QStringLiteral("123456789,1234") << true;
        QTest::newRow("no number") << true << QStringLiteral("1,2,3") << false;
        QTest::newRow("empty") << true << QString() << false;
    }
    void refusedForSize()
    {
        QFETCH(bool, exact);
        QFETCH(QString, typed);
        Column c = numberColumn(QStringLiteral("N"), {}, 3);
        c.exactDecimals = exact;
        QTEST(beyondRange(c, typed), "beyond");
        // Only numbers have a range: the same digits in a text column are never beyond it.
        QVERIFY(!beyondRange(textColumn(QStringLiteral("T")), QStringLiteral("123456789")));
    }

    void keys_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("text");
        // The caret is the position where the key would go, and the selection the number of
        // characters from there that it would replace.
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        const Column n = commaNumber();
        QTest::newRow("digit") << n << QString() << 0 << 0 << QChar('7') << true;
        QTest::newRow("own decimal once") << n << QStringLiteral("1") << 1 << 0 << QChar(',') << true;
        QTest::newRow("second decimal") << n << QStringLiteral("1,5") << 3 << 0 << QChar(',') << false;
        // The selected character is the comma itself. It disappears when the key goes in, so the
        // text still has a single separator.
        QTest::newRow("decimal replacing the selected one") << n << QStringLiteral("1,5") << 1 << 1 << QChar(',')
                                                            << true;
        // Either separator key is accepted in either kind of column, but once one is in the text
        // both are refused, as the next rows check.
        QTest::newRow("number pad point") << n << QStringLiteral("1") << 1 << 0 << QChar('.') << true;
        QTest::newRow("point after a comma") << n << QStringLiteral("1,5") << 3 << 0 << QChar('.') << false;
        QTest::newRow("comma after a point") << numberColumn(QStringLiteral("P"), {}, 2) << QStringLiteral("1.5") << 3
                                             << 0 << QChar(',') << false;
        QTest::newRow("comma in a point column") << numberColumn(QStringLiteral("P"), {}, 2) << QStringLiteral("1")
                                                 << 1 << 0 << QChar(',') << true;
        // A number column declared without decimals refuses the separator even though the text has
        // none yet.
        QTest::newRow("no decimals, no separator") << numberColumn(QStringLiteral("P"), {}, 0) << QStringLiteral("1")
                                                   << 1 << 0 << QChar(',') << false;
        QTest::newRow("sign at start") << n << QStringLiteral("12") << 0 << 0 << QChar('-') << true;
        QTest::newRow("sign inside") << n << QStringLiteral("12") << 1 << 0 << QChar('-') << false;
        // The caret is at the start, where a sign may go, but the text already has one.
        QTest::newRow("second sign") << n << QStringLiteral("-12") << 0 << 0 << QChar('-') << false;
        QTest::newRow("letter") << n << QString() << 0 << 0 << QChar('a') << false;
        QTest::newRow("no decimals in whole numbers") << integerColumn(QStringLiteral("I")) << QStringLiteral("1") << 1
                                                      << 0 << QChar('.') << false;
        QTest::newRow("date slash") << dateColumn(QStringLiteral("D")) << QStringLiteral("01") << 2 << 0 << QChar('/')
                                    << true;
        // The key filter is stricter than the parser: parseText reads "2026-12-31", yet a dash
        // cannot be typed in a date cell.
        QTest::newRow("date dash") << dateColumn(QStringLiteral("D")) << QStringLiteral("01") << 2 << 0 << QChar('-')
                                   << false;
        Column restricted = textColumn(QStringLiteral("T"));
        restricted.allowedChars = QStringLiteral("ABC");
        QTest::newRow("restricted text") << restricted << QString() << 0 << 0 << QChar('D') << false;
    }
    void keys()
    {
        QFETCH(Column, column);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(QChar, key);
        QTEST(acceptsKey(column, key, text, caret, selection), "accepted");
    }

    void toAndFromFields()
    {
        const Column text = textColumn(QStringLiteral("T"));
        // A date kept in a text column is written day first, and the next check reads the same
        // text back to the same date.
        QCOMPARE(fromField(text, db::Value(QDate(2026, 2, 3)), db::FieldType::Date).toString(),
                 QStringLiteral("03/02/2026"));
        QCOMPARE(toField(text, QStringLiteral("03/02/2026"), db::FieldType::Date), db::Value(QDate(2026, 2, 3)));
        // A text that is no date must raise an error, so that it cannot be saved as an empty field
        // unnoticed.
        QVERIFY_THROWS_EXCEPTION(rt::Error, toField(text, QStringLiteral("demain"), db::FieldType::Date));
        // An empty cell becomes an empty database value, not an empty string.
        QCOMPARE(toField(text, QString(), db::FieldType::Text), db::Value());
        // A ticked box goes into a number field as 1, not as -1.
        QCOMPARE(toField(checkColumn(QStringLiteral("C")), true, db::FieldType::Long), db::Value(1));
        // The half goes up to 3; rounding to the nearest even number would give 2.
        QCOMPARE(toField(commaNumber(), 2.5, db::FieldType::Long), db::Value(qint64(3)));
        // A field without a value reads as an unticked box.
        QCOMPARE(fromField(checkColumn(QStringLiteral("C")), db::Value(), db::FieldType::Boolean).toBool(), false);
    }
};

// No widget is created here, so the tests run on a core application and need no display.
QTEST_GUILESS_MAIN(tst_gridformat)
#include "tst_gridformat.moc"
