/*
 * Checks the helpers that round, compare, read and write values: numbers typed or shown with the
 * system's separator, numbers and texts placed in SQL, durations, units and order numbers. A slot
 * ending in _data fills a table, and Qt Test then runs the slot of the same name once per row.
 * Expected failures go through errorOf(), which turns a thrown rt::Error into its number so that
 * it can be compared like a result. Rows that depend on the decimal separator first change the
 * default locale, which is global, and cleanup() restores it after each row.
 */
#include "platform/runerror.h"
#include "shell/valeurs.h"
#include "support/fuseau.h"

#include <QTest>

#include <cmath>
#include <limits>

using db::Value;
using namespace shell;

// Lets QTest::addColumn and QFETCH carry a db::Value. It must stand outside any namespace and
// before the first use of the type in a table.
Q_DECLARE_METATYPE(db::Value)

namespace {

// The system decimal separator, as the default locale gives it.
void useSeparator(bool comma)
{
    // This changes the default locale of the whole process, not just of the caller, so a test that
    // calls it relies on cleanup() to undo it.
    QLocale::setDefault(comma ? QLocale(QLocale::French, QLocale::France)
                              : QLocale(QLocale::English, QLocale::UnitedStates));
}

// The number of the run-time error thrown by f, 0 when none.
template <typename F>
int errorOf(F f)
{
    try {
        f();
    } catch (const rt::Error &e) {
        // Only rt::Error is turned into a number. Another exception passes through and fails the
        // test, so it cannot be taken for an expected error.
        return e.number();
    }
    return 0;
}

// A time without a date is a date-time on 30 December 1899, the day zero of Automation dates.
// Duree_Heures() must count nothing for that day: at(8, 0, 0) stands for 8 hours.
Value at(int h, int m, int s, const QDate &day = QDate(1899, 12, 30))
{
    return Value(QDateTime(day, QTime(h, m, s)));
}

} // namespace

class tst_valeurs : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Runs after each row, even a failed one, so a separator chosen for one row does not reach
        // the next.
        QLocale::setDefault(QLocale::system());
    }

    // The expected values follow floor(value * 10^decimals + 0.5) / 10^decimals. Halves therefore
    // go up, towards plus infinity: 2.5 gives 3, and -2.5 gives floor(-2.0), which is -2.
    void arrondi_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 2.5 << 0 << 3.0;
        QTest::newRow("negative half goes up") << -2.5 << 0 << -2.0;
        QTest::newRow("negative below half") << -2.51 << 0 << -3.0;
        QTest::newRow("small negative") << -0.4 << 0 << 0.0;
        // 1.005 has no exact binary form and is held slightly below. Times 100 it stays under
        // 100.5, so the result is 1.0 and not 1.01.
        QTest::newRow("no representation fix") << 1.005 << 2 << 1.0;
        QTest::newRow("hundreds") << 1234.0 << -2 << 1200.0;
        // Negative decimals round to the left of the point: 1250 / 100 is 12.5, plus 0.5 is 13,
        // hence 1300.
        QTest::newRow("hundreds up") << 1250.0 << -2 << 1300.0;
        QTest::newRow("integer unchanged") << 123456789.0 << 0 << 123456789.0;
        QTest::newRow("negative integer unchanged") << -42.0 << 0 << -42.0;
        QTest::newRow("three decimals") << 2.34567 << 3 << 2.346;
    }
    void arrondi()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a relative difference of about 1e-12, enough to absorb the last
        // binary digit of a division. Against an expected 0.0 there is no such margin.
        QCOMPARE(Arrondi(value, short(decimals)), expected);
    }

    void arrondiOverflowThrows_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        // 1e300 times 1e10 exceeds the largest double, about 1.8e308. In the next rows 10^400 is
        // already infinite and 10^-400 falls to zero, which would then be the divisor.
        QTest::newRow("product too large") << 1e300 << 10;
        QTest::newRow("power too large") << 1.0 << 400;
        QTest::newRow("power vanishes") << 1.0 << -400;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void arrondiOverflowThrows()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QCOMPARE(errorOf([&] { Arrondi(value, short(decimals)); }), rt::err::Overflow);
    }

    void valNum_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<double>("expected");
        // Every text is tried under both systems with the same expected result: comma and point
        // are both read as the decimal separator, whichever one the system uses.
        for (bool comma : {true, false}) {
            const char *sys = comma ? "comma system: " : "point system: ";
            // The lambda adds the first column itself and returns the row by reference, so each
            // line below only supplies text, error and number.
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow((QByteArray(sys) + name).constData()) << comma; };
            row("empty") << QString() << 0 << 0.0;
            // No text, or only blanks, counts as zero and not as an error, unlike letters.
            row("three blanks") << QStringLiteral("   ") << 0 << 0.0;
            row("comma") << QStringLiteral("1,5") << 0 << 1.5;
            row("point") << QStringLiteral("1.5") << 0 << 1.5;
            row("negative") << QStringLiteral("-1,5") << 0 << -1.5;
            row("blanks around") << QStringLiteral(" 12 ") << 0 << 12.0;
            row("plus sign") << QStringLiteral("+3") << 0 << 3.0;
            // Group separators are not understood: a text with two separators is refused, even in
            // the usual form of the comma system.
            row("both separators") << QStringLiteral("1.234,5") << rt::err::TypeMismatch << 0.0;
            row("two separators") << QStringLiteral("1,2,3") << rt::err::TypeMismatch << 0.0;
            row("letters") << QStringLiteral("abc") << rt::err::TypeMismatch << 0.0;
        }
    }
    void valNum()
    {
        QFETCH(bool, comma);
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(double, expected);
        useSeparator(comma);
        QCOMPARE(Virgule_Decimale(), comma);
        // A value that no row expects: if Val_Num() returned without a usable result, the
        // comparison below would show it.
        double got = -999;
        QCOMPARE(errorOf([&] { got = Val_Num(text); }), error);
        if (!error)
            QCOMPARE(got, expected);
    }

    void maxiMini_data()
    {
        QTest::addColumn<Value>("a");
        QTest::addColumn<Value>("b");
        QTest::addColumn<Value>("maxi");
        QTest::addColumn<Value>("mini");
        QTest::addColumn<int>("maxiKind"); // tells which argument came back when they are equal
        QTest::addColumn<int>("miniKind");
        const int L = int(Value::Kind::Long), D = int(Value::Kind::Double), N = int(Value::Kind::Null);
        // Value(3) and Value(3.0) are equal, so only the kind shows which one came back. On a tie
        // Maxi gives the second argument, here the Double, and Mini the first, the Long.
        QTest::newRow("equal: second, first") << Value(3) << Value(3.0) << Value(3.0) << Value(3) << D << L;
        QTest::newRow("ordered") << Value(-1) << Value(0) << Value(0) << Value(-1) << L << L;
        QTest::newRow("reversed") << Value(2.5) << Value(1) << Value(2.5) << Value(1) << D << L;
        // A null is neither skipped nor an error. When either argument is null, Maxi gives back
        // the first and Mini the second, so the result may itself be null.
        QTest::newRow("null first") << Value() << Value(5) << Value() << Value(5) << N << L;
        QTest::newRow("null second") << Value(5) << Value() << Value(5) << Value() << L << N;
        const Value d1(QDate(2024, 3, 1)), d2(QDate(2024, 2, 28));
        const int Dt = int(Value::Kind::Date);
        QTest::newRow("dates") << d1 << d2 << d1 << d2 << Dt << Dt;
        // Compared as numbers, 10 is above 9; as texts "10" would come before "9". The value
        // returned keeps its Text kind and is not converted.
        QTest::newRow("text read as number") << Value(QStringLiteral("10")) << Value(9) << Value(QStringLiteral("10"))
                                             << Value(9) << int(Value::Kind::Text) << L;
    }
    void maxiMini()
    {
        QFETCH(Value, a);
        QFETCH(Value, b);
        QFETCH(Value, maxi);
        QFETCH(Value, mini);
        QFETCH(int, maxiKind);
        QFETCH(int, miniKind);
        // The kinds are compared as well as the values, because == alone would accept either
        // argument when the two are equal.
        QCOMPARE(int(Maxi(a, b).kind()), maxiKind);
        QCOMPARE(int(Mini(a, b).kind()), miniKind);
        QVERIFY(Maxi(a, b) == maxi);
        QVERIFY(Mini(a, b) == mini);
    }

    void maxiOfTextNotNumberThrows()
    {
        QCOMPARE(errorOf([] { Maxi(Value(QStringLiteral("abc")), Value(1)); }), rt::err::TypeMismatch);
    }

    void jourSemaine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("expected");
        // The week starts on Sunday with 1 and ends on Saturday with 7. QDate::dayOfWeek() counts
        // from Monday as 1, so its result cannot be returned as it is.
        QTest::newRow("sunday") << QDate(2024, 1, 7) << 1;
        QTest::newRow("monday") << QDate(2024, 1, 8) << 2;
        QTest::newRow("wednesday") << QDate(2024, 1, 10) << 4;
        QTest::newRow("saturday") << QDate(2024, 1, 13) << 7;
        QTest::newRow("leap day 2000, tuesday") << QDate(2000, 2, 29) << 3;
    }
    void jourSemaine()
    {
        QFETCH(QDate, date);
        QFETCH(int, expected);
        QCOMPARE(int(Jour_Semaine(date)), expected);
    }

    void jourSemaineOfInvalidDateThrows()
    {
        QCOMPARE(errorOf([] { Jour_Semaine(QDate()); }), rt::err::TypeMismatch);
    }

    // The result is (end date + end time) - (start date + start time), in hours. A date that
    // carries 12:00 next to a time of 8:00 thus starts at 20:00, and up to 8:00 of the same day
    // that makes -12.
    void dureeHeures_data()
    {
        QTest::addColumn<Value>("startDate");
        QTest::addColumn<Value>("startTime");
        QTest::addColumn<Value>("endDate");
        QTest::addColumn<Value>("endTime");
        QTest::addColumn<double>("expected");
        const Value day(QDate(2024, 5, 6)), next(QDate(2024, 5, 7));
        QTest::newRow("same day") << day << at(8, 0, 0) << day << at(10, 30, 0) << 2.5;
        QTest::newRow("over midnight") << day << at(23, 0, 0) << next << at(1, 0, 0) << 2.0;
        // One second is 0.000277... hour, cut after four decimals to 0.0002.
        QTest::newRow("one second cut") << day << at(8, 0, 0) << day << at(8, 0, 1) << 0.0002;
        // Six minutes are exactly 0.1 hour. The cut must not turn a tiny binary error into 0.0999.
        QTest::newRow("six minutes") << day << at(8, 0, 0) << day << at(8, 6, 0) << 0.1;
        // The cut goes downwards and not towards zero: -0.000277... becomes -0.0003, so swapping
        // start and end does not simply change the sign.
        QTest::newRow("negative goes down") << day << at(8, 0, 1) << day << at(8, 0, 0) << -0.0003;
        QTest::newRow("times as text") << day << Value(QStringLiteral("07:15:00")) << day
                                       << Value(QStringLiteral("1899-12-30 16:45:00")) << 9.5;
        QTest::newRow("dates as text") << Value(QStringLiteral("2024-05-06")) << at(8, 0, 0)
                                       << Value(QStringLiteral("2024-05-08")) << at(8, 0, 0) << 48.0;
        // A date value carrying a time counts it too, as well as the time argument.
        QTest::newRow("date with time") << at(12, 0, 0, QDate(2024, 5, 6)) << at(8, 0, 0) << day << at(8, 0, 0)
                                        << -12.0;
        // Hours are counted on the wall clock, in a zone whose clock changes as well (the
        // rows below run with the clock of Paris).
        const Value printemps(QDate(2026, 3, 29)), automne(QDate(2026, 10, 25));
        // The clock jumps from 2:00 to 3:00 that morning, so only two hours really pass between
        // 1:00 and 4:00, yet three are expected. In autumn four pass, and again three are
        // expected.
        QTest::newRow("Paris, over the spring change") << printemps << at(1, 0, 0) << printemps << at(4, 0, 0) << 3.0;
        QTest::newRow("Paris, over the autumn change") << automne << at(1, 0, 0) << automne << at(4, 0, 0) << 3.0;
        // 2:30 does not exist on that day in Paris. The text must still count as 2.5 hours, not be
        // moved to 3:30: 4 - 2.5 = 1.5.
        QTest::newRow("Paris, from a text in the skipped hour") << Value(QStringLiteral("2026-03-29 02:30:00")) << at(0, 0, 0)
                                                              << printemps << at(4, 0, 0) << 1.5;
        QTest::newRow("Paris, from a typed text in the skipped hour")
            << Value(QStringLiteral("29/03/2026 02:30:00")) << at(0, 0, 0) << printemps << at(4, 0, 0) << 1.5;
    }
    void dureeHeures()
    {
        // The rows were built before this line, so their date-times do not depend on the zone set
        // here; it is in place when Duree_Heures() reads the texts and calculates.
        const fixture::Fuseau paris("Europe/Paris");
        QFETCH(Value, startDate);
        QFETCH(Value, startTime);
        QFETCH(Value, endDate);
        QFETCH(Value, endTime);
        QFETCH(double, expected);
        const Value d = Duree_Heures(startDate, startTime, endDate, endTime);
        QCOMPARE(d.kind(), Value::Kind::Double);
        QCOMPARE(d.toDouble(), expected);
    }

    void dureeHeuresOfNullThrows_data()
    {
        QTest::addColumn<int>("nullAt");
        for (int i = 0; i < 4; ++i)
            QTest::newRow(QByteArray::number(i).constData()) << i;
    }
    void dureeHeuresOfNullThrows()
    {
        QFETCH(int, nullAt);
        QList<Value> args{Value(QDate(2024, 5, 6)), at(8, 0, 0), Value(QDate(2024, 5, 6)), at(9, 0, 0)};
        // The other three arguments stay valid, so the error can only come from the null, at each
        // of the four places in turn.
        args[nullAt] = Value();
        QCOMPARE(errorOf([&] { Duree_Heures(args[0], args[1], args[2], args[3]); }), rt::err::InvalidUseOfNull);
    }

    void quoteSql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("none") << QStringLiteral("ABC") << QStringLiteral("ABC");
        QTest::newRow("one apostrophe") << QStringLiteral("'") << QStringLiteral("''");
        // Each apostrophe is doubled without regard to its neighbours, so two become four.
        // Applying the function twice to a text would therefore change its content.
        QTest::newRow("two in a row") << QStringLiteral("a''b") << QStringLiteral("a''''b");
        QTest::newRow("at the end") << QStringLiteral("l'arbre'") << QStringLiteral("l''arbre''");
    }
    void quoteSql()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Quote_SQL(text), expected);
    }

    void nombreSql_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        for (bool comma : {true, false}) {
            const QByteArray sys = comma ? "comma system: " : "point system: ";
            // SQL needs the point whatever the system's separator is, hence the two passes. The
            // zero before the point is dropped, after a minus sign too: -0.25 gives "-.25".
            QTest::newRow(sys + "half") << comma << 0.5 << QStringLiteral(".5");
            QTest::newRow(sys + "integer") << comma << 3.0 << QStringLiteral("3");
            QTest::newRow(sys + "negative") << comma << -1.5 << QStringLiteral("-1.5");
            QTest::newRow(sys + "negative below one") << comma << -0.25 << QStringLiteral("-.25");
            QTest::newRow(sys + "zero") << comma << 0.0 << QStringLiteral("0");
            QTest::newRow(sys + "large") << comma << 1234567.125 << QStringLiteral("1234567.125");
        }
    }
    void nombreSql()
    {
        QFETCH(bool, comma);
        QFETCH(double, value);
        QFETCH(QString, expected);
        useSeparator(comma);
        QCOMPARE(Nombre_SQL(value), expected);
    }

    // The text shown for a number: the system's separator, or the one of the language given;
    // never a group separator.
    void texteNombre_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("langue"); // empty: the system's
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma system") << true << "" << 3.75 << QStringLiteral("3,75");
        QTest::newRow("point system") << false << "" << 3.75 << QStringLiteral("3.75");
        QTest::newRow("integer") << true << "" << 15.0 << QStringLiteral("15");
        QTest::newRow("no group separator") << true << "" << 1234567.5 << QStringLiteral("1234567,5");
        QTest::newRow("point system, no group separator") << false << "" << 1234567.5 << QStringLiteral("1234567.5");
        // The sum is held as 0.30000000000000004. Limited to 15 significant digits it shows as
        // 0,3.
        QTest::newRow("15 digits") << true << "" << 0.1 + 0.2 << QStringLiteral("0,3");
        QTest::newRow("negative") << true << "" << -2.5 << QStringLiteral("-2,5");
        // A negative zero loses its sign in the text shown.
        QTest::newRow("negative zero") << true << "" << -0.0 << QStringLiteral("0");
        // The locale passed in wins over the system's: a comma is expected although the default
        // uses the point.
        QTest::newRow("French given, point system") << false << "fr_FR" << 1234567.5 << QStringLiteral("1234567,5");
    }
    void texteNombre()
    {
        QFETCH(bool, comma);
        QFETCH(QString, langue);
        QFETCH(double, value);
        QFETCH(QString, expected);
        useSeparator(comma);
        QCOMPARE(langue.isEmpty() ? Texte_Nombre(value) : Texte_Nombre(value, QLocale(langue)), expected);
    }

    void nombreSqlReadsBackAsTheSameValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("third") << 1.0 / 3.0;
        QTest::newRow("tiny") << 1.25e-7;
        QTest::newRow("huge") << 6.02e23;
        QTest::newRow("negative tiny") << -3e-9;
    }
    void nombreSqlReadsBackAsTheSameValue()
    {
        QFETCH(double, value);
        const QString s = Nombre_SQL(value);
        QVERIFY(!s.contains(QLatin1Char(',')));
        bool ok = false;
        // Read back in the C locale, which takes the point and also an exponent, should one be
        // written for the very small and very large values.
        QCOMPARE(QLocale::c().toDouble(s, &ok), value);
        QVERIFY(ok);
    }

    void nombreSqlOfInfinityThrows()
    {
        QCOMPARE(errorOf([] { Nombre_SQL(std::numeric_limits<double>::infinity()); }), rt::err::Overflow);
    }

    void convUnite_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<Value>("coefficient");
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<int>("error");
        QTest::addColumn<double>("expected");
        // With a coefficient of 1 or 0 the quantity comes back untouched, all its decimals kept. A
        // zero thus means no conversion and does not give a quantity of 0.
        QTest::newRow("one: unrounded") << 2.3456 << Value(1) << 3 << 0 << 2.3456;
        QTest::newRow("zero: unrounded") << 2.3456 << Value(0.0) << 3 << 0 << 2.3456;
        QTest::newRow("half") << 2.0 << Value(0.5) << 3 << 0 << 1.0;
        // 1.23456 * 2 = 2.46912, rounded to three decimals: 2.469. In the next row 2.6 * 1.5 = 3.9
        // becomes 4 without decimals.
        QTest::newRow("rounded to Par_NbrDec") << 1.23456 << Value(2) << 3 << 0 << 2.469;
        QTest::newRow("no decimals") << 2.6 << Value(1.5) << 0 << 0 << 4.0;
        QTest::newRow("null coefficient") << 2.0 << Value() << 3 << int(rt::err::InvalidUseOfNull) << 0.0;
        QTest::newRow("text not a number") << 2.0 << Value(QStringLiteral("x")) << 3 << int(rt::err::TypeMismatch)
                                           << 0.0;
    }
    void convUnite()
    {
        QFETCH(double, quantity);
        QFETCH(Value, coefficient);
        QFETCH(int, nbrDec);
        QFETCH(int, error);
        QFETCH(double, expected);
        double got = -999;
        QCOMPARE(errorOf([&] { got = Conv_Unite(quantity, coefficient, short(nbrDec)); }), error);
        if (!error)
            QCOMPARE(got, expected);
    }

    // The accepted form is one capital from A to Z followed by exactly four digits. Blanks after
    // it are ignored, however one in front is not, and an accented capital does not count as a
    // letter.
    void controleNumAffaire_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("A1234") << QStringLiteral("A1234") << true;
        QTest::newRow("Z0000") << QStringLiteral("Z0000") << true;
        QTest::newRow("small letter") << QStringLiteral("a1234") << false;
        QTest::newRow("accented letter") << QStringLiteral(u"É1234") << false;
        QTest::newRow("two letters") << QStringLiteral("AB123") << false;
        QTest::newRow("too short") << QStringLiteral("A123") << false;
        QTest::newRow("five digits") << QStringLiteral("A12345") << false;
        QTest::newRow("trailing blank") << QStringLiteral("A1234 ") << true;
        QTest::newRow("two trailing blanks") << QStringLiteral("A1234  ") << true;
        QTest::newRow("leading blank") << QStringLiteral(" A1234") << false;
        QTest::newRow("letter inside") << QStringLiteral("A12B4") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void controleNumAffaire()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(Controle_NumAffaire(text), expected);
    }
};

// Nothing here uses a widget, so the test runs without a graphical application object.
QTEST_GUILESS_MAIN(tst_valeurs)
#include "tst_valeurs.moc"
