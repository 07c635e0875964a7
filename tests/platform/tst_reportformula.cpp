/*
 * Checks the formula language of the reports without any database or report: a text is parsed,
 * evaluated against a small fixed row, and the kind and shown text of the value are compared. Row
 * answers the formula's requests for fields, for other formulas and for the page number. The
 * tables cover values, the text of numbers by language, and errors with their number and message.
 * The last two slots look at a parsed formula without evaluating it. Number texts depend on the
 * default locale, which is set once at the start and put back by the one slot that changes it.
 */
#include "platform/reportformula.h"

#include <QTest>

using rpt::Formula;
using rpt::Value;

namespace {

// A row of a few typed fields and formulas read by name.
class Row : public rpt::Context {
public:
    // One field for each kind of value, with an empty Value for a null. A name missing from the
    // table also reads as a default Value, so a misspelt field in a test behaves like a null and
    // raises no error.
    QHash<QString, Value> fields{
        {QStringLiteral("{T.NUM}"), Value(12.5)},
        {QStringLiteral("{T.TXT}"), Value(QStringLiteral("Abc"))},
        {QStringLiteral("{T.DAY}"), Value(QDate(2026, 3, 15))},
        {QStringLiteral("{T.MOMENT}"), Value(QDateTime(QDate(2026, 3, 15), QTime(14, 0)))},
        {QStringLiteral("{T.FLAG}"), Value(true)},
        {QStringLiteral("{T.NUL}"), Value()},
    };
    // Held as text and parsed when asked for, so a test can add a formula to a row, as numberText
    // does.
    QHash<QString, QString> formulas{
        {QStringLiteral("{@TWO}"), QStringLiteral("1 + 1")},
        {QStringLiteral("{@TITLE}"), QStringLiteral("'Liste'")},
    };

    Value field(const QString &name) const override { return fields.value(name); }
    // Evaluates with this same row as context, so a formula may use fields and further formulas.
    // Nothing here stops a formula that refers to itself: it would recurse without end. An unknown
    // name gives an empty text, which evaluates to null.
    Value formula(const QString &name) const override { return Formula::parse(formulas.value(name)).evaluate(*this); }
    int pageNumber() const override { return 7; }
};

// The kind and the shown text, so that one column states both.
QString describe(const Value &v)
{
    // Indexed by the kind as a number, so the order must follow the enumeration of the kinds. A
    // kind added there needs its entry here, or the index runs past the end.
    static const char *kinds[] = {"null", "S", "N", "D", "DT", "B"};
    const QString kind = QLatin1String(kinds[int(v.kind())]);
    // A null shows as its kind alone, which keeps it apart from an empty string, shown as "S:".
    return v.isNull() ? kind : kind + u':' + v.toText();
}

} // namespace

class tst_reportformula : public QObject {
    Q_OBJECT

private slots:
    // The expected numbers use a decimal point, as in 3.25, whatever the language of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Where the order of operations matters, the operands are chosen so that another order would
    // give another result.
    void evaluate_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty formula") << "" << "null";
        QTest::newRow("number") << "42" << "N:42";
        QTest::newRow("decimal") << "3.25" << "N:3.25";
        QTest::newRow("single quotes") << "'Tous'" << "S:Tous";
        QTest::newRow("double quotes") << "\"Liste des ordres\"" << "S:Liste des ordres";
        // Two quotes in a row stand for one within the string; a quote of the other sort needs no
        // doubling, as the next row shows.
        QTest::newRow("doubled quote") << "'l''ordre'" << "S:l'ordre";
        QTest::newRow("other quote inside") << "\"l'ordre\"" << "S:l'ordre";
        QTest::newRow("boolean literal") << "True" << "B:True";
        QTest::newRow("precedence") << "2 + 3 * 4" << "N:14";
        QTest::newRow("parentheses") << "(2 + 3) * 4" << "N:20";
        // (10 - 4) - 3 is 3; grouped from the right it would be 10 - 1 = 9.
        QTest::newRow("left to right") << "10 - 4 - 3" << "N:3";
        QTest::newRow("division") << "7 / 2" << "N:3.5";
        // The sign takes the field alone: -12.5 + 1 is -11.5, where negating the whole sum would
        // give -13.5.
        QTest::newRow("unary minus") << "-{T.NUM} + 1" << "N:-11.5";
        QTest::newRow("join text and number") << "'Page ' & 3" << "S:Page 3";
        // The sum is made first, so 'n=' is joined to 3. Joined from the left it would read "n=1"
        // and then meet a number.
        QTest::newRow("join binds after +") << "'n=' & 1 + 2" << "S:n=3";
        QTest::newRow("plus joins strings") << "'a' + 'b'" << "S:ab";
        QTest::newRow("field number") << "{T.NUM} * 2" << "N:25";
        QTest::newRow("field text") << "{T.TXT}" << "S:Abc";
        QTest::newRow("formula ref") << "{@TWO} * 10" << "N:20";
        QTest::newRow("formula ref text") << "{@TITLE} & '!'" << "S:Liste!";
        QTest::newRow("equal ignores case") << "{T.TXT} = 'ABC'" << "B:True";
        QTest::newRow("not equal") << "{T.NUM} <> 12.5" << "B:False";
        QTest::newRow("less or equal") << "{T.NUM} <= 12.5" << "B:True";
        QTest::newRow("comparison below and") << "1 < 2 and 3 > 4" << "B:False";
        // Read as True or (False and False), which is true; taken from left to right it would end
        // in false.
        QTest::newRow("and before or") << "True or False and False" << "B:True";
        QTest::newRow("not") << "not (1 = 2)" << "B:True";
        QTest::newRow("date") << "Date (2026,03,15)" << "D:15/03/2026";
        QTest::newRow("date field in range")
            << "{T.DAY} >= Date (2026,03,01) and {T.DAY} <= Date (2026,03,15)" << "B:True";
        QTest::newRow("date out of range") << "{T.DAY} >= Date (2026,03,16)" << "B:False";
        // The field holds 14:00 on the 15th and still counts as not later than the 15th: against a
        // date only the day is compared. A selection up to a given day thus keeps that day's rows.
        QTest::newRow("date-time keeps its last day") << "{T.MOMENT} <= Date (2026,03,15)" << "B:True";
        // From 15 March, 16 days lead to the 31st and the other 4 to 4 April.
        QTest::newRow("date plus days") << "{T.DAY} + 20" << "D:04/04/2026";
        // 30 days remain in January, then come 28 of February and 15 of March: 73.
        QTest::newRow("days between") << "Date (2026,3,15) - Date (2026,1,1)" << "N:73";
        QTest::newRow("date of text") << "Date ('2026-03-15')" << "D:15/03/2026";
        QTest::newRow("traveller selection")
            << "{T.DAY} >= Date (1900,01,01) and {T.DAY} <= Date (2100,12,12) and {T.TXT}='abc'" << "B:True";
        QTest::newRow("if then else") << "if {T.NUM} > 10 then 'grand' else 'petit'" << "S:grand";
        // A condition that fails with no else part gives null and not an error.
        QTest::newRow("if without else") << "if False then 1" << "null";
        QTest::newRow("nested if") << "if 1 > 2 then 'a' else if 2 > 1 then 'b' else 'c'" << "S:b";
        QTest::newRow("totext decimals") << "ToText({T.NUM}, 3)" << "S:12.500";
        // Without a second argument ToText writes two decimals, even for a whole number.
        QTest::newRow("totext default") << "ToText(2)" << "S:2.00";
        QTest::newRow("totext date") << "ToText({T.DAY})" << "S:15/03/2026";
        QTest::newRow("trim upper") << "UpperCase(Trim('  ab '))" << "S:AB";
        QTest::newRow("lowercase") << "lowercase('AB')" << "S:ab";
        // Mid counts characters from 1: two characters from the third of "abcdef" are "cd".
        QTest::newRow("left right mid") << "Left('abcdef', 2) & Right('abcdef', 2) & Mid('abcdef', 3, 2)" << "S:abefcd";
        QTest::newRow("length") << "Length('abc')" << "N:3";
        QTest::newRow("round half up") << "Round(2.345, 2)" << "N:2.35";
        QTest::newRow("year month day") << "Year({T.DAY}) * 10000 + Month({T.DAY}) * 100 + Day({T.DAY})" << "N:20260315";
        // The row gives page 7. The 0 is needed, as the default would print "Page 7.00".
        QTest::newRow("page number") << "'Page ' & ToText(PageNumber, 0)" << "S:Page 7";
        QTest::newRow("isnull") << "IsNull({T.NUL})" << "B:True";
        // Comparing with a null gives false, not null, so a selection simply leaves such a row
        // out.
        QTest::newRow("null compares false") << "{T.NUL} = 0" << "B:False";
        // Arithmetic passes the null on, whereas joining it to a text, in the next row, treats it
        // as empty.
        QTest::newRow("null arithmetic") << "{T.NUL} + 1" << "null";
        QTest::newRow("null joins as nothing") << "'x' & {T.NUL}" << "S:x";
        QTest::newRow("boolean field") << "{T.FLAG} and not False" << "B:True";
        QTest::newRow("comment") << "1 + 1 // deux" << "N:2";
    }

    void evaluate()
    {
        QFETCH(QString, formula);
        QFETCH(QString, expected);
        // Parsing and evaluation are tested together; an exception from either fails the row.
        QCOMPARE(describe(Formula::parse(formula).evaluate(Row())), expected);
    }

    // A number that rounds to zero shows without its sign, whatever the decimals and the
    // language; a number that keeps a digit keeps its sign.
    void numberText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small negative, 2 decimals") << "fr_FR" << -0.004 << 2 << "0,00";
        // In floating point 0.1 + 0.2 - 0.3 leaves a tiny positive rest, and taking off 1e-9 makes
        // it just negative. It is the sort of rest a difference of two totals can leave.
        QTest::newRow("difference of two values") << "fr_FR" << (0.1 + 0.2) - 0.3 - 1e-9 << 2 << "0,00";
        QTest::newRow("negative zero") << "fr_FR" << -0.0 << 2 << "0,00";
        QTest::newRow("no decimals") << "fr_FR" << -0.4 << 0 << "0";
        // With -1 decimals the number shows as few as it needs: -2.5 gives "-2,5" and -10 gives
        // "-10".
        QTest::newRow("as few as needed") << "fr_FR" << -1e-9 << -1 << "0";
        QTest::newRow("point language") << "C" << -0.0001 << 3 << "0.000";
        // -0.006 rounds to -0.01, which keeps a digit and so its sign, while -0.004 rounds to zero
        // and loses it.
        QTest::newRow("rounds to a digit") << "fr_FR" << -0.006 << 2 << "-0,01";
        QTest::newRow("negative kept") << "fr_FR" << -2.5 << 2 << "-2,50";
        QTest::newRow("negative as few as needed") << "fr_FR" << -2.5 << -1 << "-2,5";
        QTest::newRow("whole negative") << "fr_FR" << -10.0 << -1 << "-10";
        QTest::newRow("small positive") << "fr_FR" << 0.004 << 2 << "0,00";
    }
    void numberText()
    {
        QFETCH(QString, language);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // Changes the default for the whole process, so both texts are produced between this line
        // and the one that restores it.
        QLocale::setDefault(QLocale(language));
        const QString shown = Value(value).toText(decimals);
        // Has ToText compute the same number in a formula. The value is written as a subtraction
        // with 20 fixed decimals, so -0.004 becomes 0 minus 0.004 and the sign comes out of a
        // calculation. The row is built and filled on the spot, with that text under the name used
        // in the formula.
        const QString formula = Formula::parse(QStringLiteral("ToText({@V}, %1)").arg(decimals)).evaluate([&] {
            Row row;
            row.formulas.insert(QStringLiteral("{@V}"), QStringLiteral("0 - %1").arg(-value, 0, 'f', 20));
            return row;
        }()).toText();
        // Restored before the comparisons, because a failed comparison leaves the slot at once and
        // the later tests would run in French.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown, expected);
        if (decimals >= 0) // as a formula computes and shows it
            QCOMPARE(formula, expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");

        // Syntax is for a formula that is wrong as written, evaluation for one that reads well but
        // meets values it cannot use.
        const int syntax = rpt::err::FormulaSyntax;
        const int eval = rpt::err::FormulaEval;
        QTest::newRow("unknown function") << "Somme({T.NUM})" << syntax << "fonction inconnue « Somme »";
        QTest::newRow("argument count") << "Date (2026, 3)" << syntax << "nombre d'arguments incorrect";
        QTest::newRow("unclosed string") << "'abc" << syntax << "chaîne non terminée";
        QTest::newRow("unclosed field") << "{T.NUM" << syntax << "accolade fermante";
        QTest::newRow("field without table") << "{NUM}" << syntax << "champ incorrect";
        QTest::newRow("missing operand") << "1 +" << syntax << "fin de formule inattendue";
        // Positions in messages count from 1: the second value of "1 2" is the third character.
        QTest::newRow("two values") << "1 2" << syntax << "position 3";
        QTest::newRow("missing paren") << "(1 + 2" << syntax << "« ) » attendu";
        QTest::newRow("missing then") << "if 1 > 2 'a'" << syntax << "« then » attendu";
        QTest::newRow("stray character") << "1 # 2" << syntax << "caractère inattendu";
        QTest::newRow("text times number") << "'a' * 2" << eval << "un nombre est attendu";
        QTest::newRow("compare text to number") << "{T.TXT} = 1" << eval << "types incompatibles";
        QTest::newRow("division by zero") << "1 / 0" << eval << "division par zéro";
        // Three numbers are a correct call, so 30 February is noticed only when the date is made.
        QTest::newRow("invalid date") << "Date (2026, 2, 30)" << eval << "date incorrecte";
        QTest::newRow("condition not boolean") << "if 1 then 2" << eval << "vraie ou fausse";
        QTest::newRow("sum by a non-field") << "Sum({T.NUM}, 'a')" << syntax << "champ de groupe";
        // The formula itself is correct, but Row supplies no totals, so it fails on evaluation and
        // not as a syntax error.
        QTest::newRow("sum outside a report") << "Sum({T.NUM})" << eval << "ne s'emploient que dans un état";
        QTest::newRow("trim of number") << "Trim(3)" << eval << "une chaîne est attendue";
    }

    void errors()
    {
        QFETCH(QString, formula);
        QFETCH(int, number);
        QFETCH(QString, message);
        try {
            // Both steps stand inside the try block because either can raise the error, depending
            // on the case.
            Formula::parse(formula).evaluate(Row());
            QFAIL("no error");
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
    }

    void summaries()
    {
        // Lists the totals found in a formula, in the order written, without computing them. The 1
        // is no total and is not listed.
        const Formula f = Formula::parse(QStringLiteral("Sum({A.X} * 2, {A.G}) + Count({A.Y}) + 1"));
        const QList<rpt::Summary> list = f.summaries();
        QCOMPARE(list.size(), 2);
        QVERIFY(!list.at(0).count);
        QCOMPARE(list.at(0).group, QStringLiteral("{A.G}"));
        // The argument is a formula with references of its own. The group field is held apart and
        // does not appear among them.
        QCOMPARE(list.at(0).argument->fieldRefs(), QStringList{QStringLiteral("{A.X}")});
        QVERIFY(list.at(1).count);
        // An empty group means a total with no group field, as when Count is given a single
        // argument.
        QVERIFY(list.at(1).group.isEmpty());
    }

    void references()
    {
        // {A.X} occurs twice and is listed once, at its first place. Fields and formulas go into
        // separate lists, told apart by the @ sign.
        const Formula f = Formula::parse(QStringLiteral("{A.X} & {@F} & {A.X} & {B.Y} & {@G}"));
        QCOMPARE(f.fieldRefs(), QStringList({QStringLiteral("{A.X}"), QStringLiteral("{B.Y}")}));
        QCOMPARE(f.formulaRefs(), QStringList({QStringLiteral("{@F}"), QStringLiteral("{@G}")}));
    }
};

// No window is needed here, so the tests run without a graphical application.
QTEST_GUILESS_MAIN(tst_reportformula)
#include "tst_reportformula.moc"
