// Exact four-decimal amounts and the rounding of doubles on their decimal text.

#include "platform/fixed4.h"
#include "platform/runerror.h"

#include <QTest>

using num::Fixed4;
using num::Rounding;

// Checks decimal rounding at two levels: num::roundDecimal() on plain doubles, and Fixed4, which
// holds an amount as a whole number of ten-thousandths. Data tables feed the conversion, rounding
// and error tests, while arithmetic() chains operations directly. Many of the doubles lie a hair
// off the decimal they are written as, so the expected results follow the short decimal text and
// not the binary value. Both tie rules are exercised, since they differ on negative halves.
Q_DECLARE_METATYPE(Rounding)

class tst_fixed4 : public QObject {
    Q_OBJECT

private slots:
    void roundDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        // QFETCH can read a Rounding from the table only because the type is declared as a
        // metatype above.
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<double>("expected");
        // The rules part on negative ties: HalfUp goes towards positive infinity, HalfAwayFromZero
        // towards the larger magnitude. So -2.5 gives -2 under the first and -3 under the second.
        const Rounding up = Rounding::HalfUp, away = Rounding::HalfAwayFromZero;
        QTest::newRow("1.0025 at 2") << 1.0025 << 2 << up << 1.00;
        // The double nearest 1.005 is slightly below it, so rounding the binary value would give
        // 1.00. The digits 1.005 are a tie and give 1.01.
        QTest::newRow("1.005 at 2 up") << 1.005 << 2 << up << 1.01;
        QTest::newRow("1.005 at 2 away") << 1.005 << 2 << away << 1.01;
        QTest::newRow("-1.005 at 2 up") << -1.005 << 2 << up << -1.0;
        QTest::newRow("-1.005 at 2 away") << -1.005 << 2 << away << -1.01;
        // Just past the half there is no tie left, so even HalfUp goes down to -1.01.
        QTest::newRow("-1.0051 at 2 up") << -1.0051 << 2 << up << -1.01;
        QTest::newRow("2.5 at 0 up") << 2.5 << 0 << up << 3.0;
        QTest::newRow("-2.5 at 0 up") << -2.5 << 0 << up << -2.0;
        QTest::newRow("-2.5 at 0 away") << -2.5 << 0 << away << -3.0;
        QTest::newRow("7.5 away") << 7.5 << 0 << away << 8.0;
        QTest::newRow("-0.0004 at 3 up") << -0.0004 << 3 << up << 0.0;
        QTest::newRow("-0.0006 at 3 up") << -0.0006 << 3 << up << -0.001;
        QTest::newRow("12.34567 at 3") << 12.34567 << 3 << away << 12.346;
        QTest::newRow("12.34567 at 0") << 12.34567 << 0 << away << 12.0;
        // The carry runs through all the nines: 9.9995 becomes 10.000, with one more digit before
        // the point.
        QTest::newRow("9.9995 at 3 carries") << 9.9995 << 3 << away << 10.0;
        QTest::newRow("0.4 at 0") << 0.4 << 0 << away << 0.0;
        QTest::newRow("0.0004 at 0") << 0.0004 << 0 << away << 0.0;
        QTest::newRow("0.6 at 0") << 0.6 << 0 << away << 1.0;
        // The sum is 0.30000000000000004 as a double, and the rounding has to remove that tail.
        QTest::newRow("0.1 + 0.2 at 6") << 0.1 + 0.2 << 6 << away << 0.3;
        QTest::newRow("already short") << 3.25 << 3 << away << 3.25;
        QTest::newRow("large") << 123456789.125 << 2 << up << 123456789.13;
        QTest::newRow("whole kept") << 999999.0 << 2 << away << 999999.0;
        QTest::newRow("negative whole kept") << -42.0 << 0 << up << -42.0;
        QTest::newRow("carry to a new digit") << -9.96 << 1 << away << -10.0;
        // No digit is kept before the rounding here, so the carry has to create the 1 by itself.
        QTest::newRow("carry from nothing kept") << 0.96 << 0 << away << 1.0;
        QTest::newRow("hundreds") << 1250.0 << -2 << away << 1300.0;
        // The cut must be made once, on the full value: 49.75 is below half of 100, so 1200.
        // Rounding first to 1250 and then to hundreds would give 1300.
        QTest::newRow("hundreds of a fraction") << 1249.75 << -2 << away << 1200.0;
        QTest::newRow("four decimals kept") << 1.2346 << 4 << away << 1.2346;
        QTest::newRow("negative decimals kept") << -0.0001 << 4 << up << -0.0001;
        QTest::newRow("tenths kept at 6") << 0.1 << 6 << up << 0.1;
        QTest::newRow("one decimal more") << 0.12345 << 4 << away << 0.1235;
        QTest::newRow("binary sum at 4") << 0.1 * 3 << 4 << away << 0.3;
        QTest::newRow("just below one") << 0.99999999999999989 << 4 << away << 1.0;
        QTest::newRow("large with decimals") << 123456789012.5 << 4 << away << 123456789012.5;
        QTest::newRow("far from a half, up") << 2.34567 << 2 << away << 2.35;
        QTest::newRow("far from a half, down, negative") << -2.34467 << 2 << up << -2.34;
        QTest::newRow("up to the last decimal") << 0.00006 << 4 << away << 0.0001;
        QTest::newRow("below the last decimal") << 0.000004 << 4 << away << 0.0;
        QTest::newRow("negative below the last decimal") << -0.000004 << 4 << up << 0.0;
        // This product falls just short of 0.07 in binary, the opposite side from the sums above.
        QTest::newRow("product's binary error") << 0.1 * 0.7 << 4 << away << 0.07;
        QTest::newRow("half in text, not in binary") << 2.675 << 2 << away << 2.68;
        QTest::newRow("binary tail at 9") << 1.0000000000000002 << 9 << away << 1.0;
        QTest::newRow("binary sum at 9") << 1.1 + 2.2 << 9 << away << 3.3;
        QTest::newRow("nine decimals kept") << 0.123456789 << 9 << away << 0.123456789;
        QTest::newRow("tenth decimal at 9") << 2.0000000004 << 9 << away << 2.0;
        // A tie at the ninth decimal: away from zero gives one unit of that place, while the next
        // row, with HalfUp, gives zero.
        QTest::newRow("half at 9, away") << -0.0000000005 << 9 << away << -0.000000001;
        QTest::newRow("half at 9, up") << -0.0000000005 << 9 << up << 0.0;
        QTest::newRow("large at 9") << 999999.1234567895 << 9 << away << 999999.12345679;
        // Scaled by 10000 this is about 9.9e17, beyond 2^53 (about 9.0e15), where a double no
        // longer holds every whole number. The value has to come back unchanged.
        QTest::newRow("beyond the exact wholes") << 98765432109876.54 << 4 << away << 98765432109876.54;
    }
    void roundDecimal()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(Rounding, rounding);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a relative difference of about one in 10^12. Against an expected
        // 0.0 that leaves no margin, so the result must be zero, of either sign.
        QCOMPARE(num::roundDecimal(value, decimals, rounding), expected);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        // One unit is 0.0001, so 2.0 is 20000 units. The text drops trailing zeros and, for a
        // whole amount, the point as well.
        QTest::newRow("whole") << 2.0 << qint64(20000) << "2";
        QTest::newRow("four decimals") << 1.2346 << qint64(12346) << "1.2346";
        QTest::newRow("fifth rounds away") << 1.23455 << qint64(12346) << "1.2346";
        QTest::newRow("negative away") << -1.23455 << qint64(-12346) << "-1.2346";
        QTest::newRow("binary 0.1 + 0.2") << 0.1 + 0.2 << qint64(3000) << "0.3";
        QTest::newRow("small") << 0.00004 << qint64(0) << "0";
        // 0.00005 is exactly half a unit in decimal text and rounds away from zero to 1, while
        // 0.00004 above is 0.4 of a unit and gives 0.
        QTest::newRow("half unit") << 0.00005 << qint64(1) << "0.0001";
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QFETCH(QString, text);
        const Fixed4 f = Fixed4::fromDouble(value);
        QCOMPARE(f.units(), units);
        QCOMPARE(f.toString(), text);
        // An amount turned into a double and back must give the same units, or values would drift
        // each time they are converted.
        QCOMPARE(Fixed4::fromDouble(f.toDouble()), f);
    }

    void rounded_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<qint64>("expected");
        const Rounding up = Rounding::HalfUp, away = Rounding::HalfAwayFromZero;
        // At 2 decimals the step is 100 units: 25050 is 250.5 steps, a tie, and goes up to 251
        // steps, or 25100.
        QTest::newRow("2.505 at 2 up") << qint64(25050) << 2 << up << qint64(25100);
        QTest::newRow("-2.505 at 2 up") << qint64(-25050) << 2 << up << qint64(-25000);
        QTest::newRow("-2.505 at 2 away") << qint64(-25050) << 2 << away << qint64(-25100);
        QTest::newRow("3.575 at 2") << qint64(35750) << 2 << up << qint64(35800);
        QTest::newRow("-0.5 at 0 up") << qint64(-5000) << 0 << up << qint64(0);
        // One unit beyond the half is enough: -5001 is nearer to -10000 than to 0, whereas -5000
        // is a tie that HalfUp sends to 0.
        QTest::newRow("-0.5001 at 0 up") << qint64(-5001) << 0 << up << qint64(-10000);
        QTest::newRow("at 4 unchanged") << qint64(12345) << 4 << up << qint64(12345);
    }
    void rounded()
    {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QFETCH(Rounding, rounding);
        QFETCH(qint64, expected);
        QCOMPARE(Fixed4::fromUnits(units).rounded(decimals, rounding).units(), expected);
    }

    void arithmetic()
    {
        const Fixed4 a = Fixed4::fromDouble(2.5), b = Fixed4::fromDouble(1.3);
        QCOMPARE((a + b).toString(), QString("3.8"));
        QCOMPARE((a - b).toString(), QString("1.2"));
        // 2.5 x 1.3 is 3.25, and times 1.1 is 3.575. Each product fits in four decimals, so
        // nothing is rounded on the way.
        QCOMPARE((a * b * Fixed4::fromDouble(1.1)).toString(), QString("3.575"));
        QCOMPARE((Fixed4(1) / Fixed4(3)).toString(), QString("0.3333"));
        // 2/3 is 6666.67 units and rounds to 6667; cutting it off would give 0.6666. The two rows
        // after it expect the same magnitude whichever operand is negative.
        QCOMPARE((Fixed4(2) / Fixed4(3)).toString(), QString("0.6667"));
        QCOMPARE((Fixed4(-2) / Fixed4(3)).toString(), QString("-0.6667"));
        QCOMPARE((Fixed4(2) / Fixed4(-3)).toString(), QString("-0.6667"));
        QCOMPARE(Fixed4::fromUnits(12345).floor(), Fixed4(1));
        // floor() goes towards negative infinity and does not just drop the decimals: -1.2345
        // gives -2, not -1.
        QCOMPARE(Fixed4::fromUnits(-12345).floor(), Fixed4(-2));
        QVERIFY(Fixed4::fromDouble(1.0001) > Fixed4(1));
        QCOMPARE(-Fixed4(3), Fixed4(-3));
        // The weighted average cost of the stock entry: (2 x 10 + 3.5 x 5) / 15.
        QCOMPARE(((Fixed4(2) * Fixed4(10) + Fixed4::fromDouble(3.5) * Fixed4(5)) / Fixed4(15)).toString(), QString("2.5"));
    }

    void errors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("which");
        QTest::newRow("division by zero") << int(rt::err::DivisionByZero) << 0;
        QTest::newRow("infinite") << int(rt::err::Overflow) << 1;
        // 1e16 would need 1e20 units, and a qint64 ends near 9.22e18.
        QTest::newRow("too large") << int(rt::err::Overflow) << 2;
        // Each factor, 8e14, takes 8e18 units and still fits, so the error has to come from the
        // multiplication and not from fromDouble().
        QTest::newRow("product overflow") << int(rt::err::Overflow) << 3;
    }
    void errors()
    {
        QFETCH(int, number);
        QFETCH(int, which);
        try {
            switch (which) {
            case 0: Fixed4(1) / Fixed4(); break;
            case 1: Fixed4::fromDouble(qInf()); break;
            case 2: Fixed4::fromDouble(1e16); break;
            default: Fixed4::fromDouble(8e14) * Fixed4::fromDouble(8e14); break;
            }
            // Reached only if the chosen operation threw nothing, which would otherwise pass
            // unnoticed.
            QFAIL("no error");
        } catch (const rt::Error &e) {
            QCOMPARE(e.number(), number);
        }
    }
};

QTEST_GUILESS_MAIN(tst_fixed4)
#include "tst_fixed4.moc"
