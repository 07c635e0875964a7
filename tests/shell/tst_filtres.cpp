/*
 * Tests the keystroke filters of the entry boxes and the reading of a line edit into a
 * ChampSaisie. A filter receives the key code by reference and answers twice, in its return value
 * and in that variable, so the tests compare both and then count the beeps kept by the scripted
 * prompts. The numeric filter also depends on the default locale, which its tests set before the
 * call. A new PromptsScope before each run starts the beep count from zero, and the cleanup puts
 * the system locale back.
 */
#include "platform/prompts.h"
#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "shell/filtres.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace shell;

Q_DECLARE_METATYPE(shell::ChampSaisie)

class tst_filtres : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    // Qt Test calls init before each data row, not just once per function, so a row that expects
    // one beep does not also count the beep of the row before.
    void init() { m_scope.emplace(); }
    void cleanup()
    {
        m_scope.reset();
        // The default locale belongs to the whole process. Without this line the French or C
        // locale set by a test would still rule the tests that run next.
        QLocale::setDefault(QLocale::system());
    }

    void estEntree_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enter");
        QTest::newRow("return") << int(QEvent::KeyPress) << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(QEvent::KeyPress) << int(Qt::Key_Enter) << true;
        QTest::newRow("tab") << int(QEvent::KeyPress) << int(Qt::Key_Tab) << false;
        QTest::newRow("return released") << int(QEvent::KeyRelease) << int(Qt::Key_Return) << false;
    }
    void estEntree()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        const QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier);
        QTEST(Est_Entree(&event), "enter");
        // A focus event carries no key, so the answer has to come from the event type before a key
        // is read.
        const QEvent focus(QEvent::FocusIn);
        QVERIFY(!Est_Entree(&focus));
    }

    void filtreDate_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("passes");
        QTest::newRow("digit 5") << int('5') << true;
        QTest::newRow("digit 0") << int('0') << true;
        QTest::newRow("slash") << int('/') << true;
        QTest::newRow("minus") << int('-') << false;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("point") << int('.') << false;
        // Below 32 the codes are control characters and only some pass: 1, 6, 7, 8, 22 and 27 go
        // through, while 3, 13 and 24 are refused.
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("paste") << 22 << true;
        QTest::newRow("escape") << 27 << true;
        QTest::newRow("code 1") << 1 << true;
        QTest::newRow("code 6") << 6 << true;
        QTest::newRow("code 7") << 7 << true;
        QTest::newRow("copy") << 3 << false;
        QTest::newRow("cut") << 24 << false;
        // Refused with a beep here, whereas filtreNum expects the same code to be dropped in
        // silence.
        QTest::newRow("enter") << 13 << false;
        QTest::newRow("accented") << 0xE9 << false;
    }
    void filtreDate()
    {
        QFETCH(int, key);
        QFETCH(bool, passes);
        // Has to be a variable, since the filter writes its verdict back into it. For the letter
        // a, 97 goes in, the variable and the return value both become 0, and one beep is counted.
        short code = short(key);
        const short result = Filtre_Date(code);
        QCOMPARE(int(result), passes ? key : 0);
        QCOMPARE(code, result);
        QCOMPARE(m_scope->prompts->beeps(), passes ? 0 : 1);
        QVERIFY(m_scope->prompts->shown().isEmpty());
    }

    void filtreNum_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result"); // the code the box receives, 0 when refused
        QTest::addColumn<int>("beeps");
        const QString empty, m12 = QStringLiteral("-12");
        QTest::newRow("empty box: minus") << true << empty << 0 << 0 << 1 << int('-') << int('-') << 0;
        QTest::newRow("empty box: plus") << true << empty << 0 << 0 << 1 << int('+') << int('+') << 0;
        // A sign typed before the existing minus would give +-12 and is refused. With all three
        // characters selected the old minus is replaced, so there the sign passes.
        QTest::newRow("-12 caret 0: plus") << true << m12 << 0 << 0 << 1 << int('+') << 0 << 1;
        QTest::newRow("-12 caret 0: minus") << true << m12 << 0 << 0 << 1 << int('-') << 0 << 1;
        QTest::newRow("-12 all selected: minus") << true << m12 << 0 << 3 << 1 << int('-') << int('-') << 0;
        QTest::newRow("-12 caret 2: minus") << true << m12 << 2 << 0 << 1 << int('-') << 0 << 1;
        QTest::newRow("12 caret 0: minus") << true << QStringLiteral("12") << 0 << 0 << 1 << int('-') << int('-') << 0;
        QTest::newRow("12 caret 1: minus") << true << QStringLiteral("12") << 1 << 0 << 1 << int('-') << 0 << 1;
        QTest::newRow("digit") << true << m12 << 3 << 0 << 1 << int('7') << int('7') << 0;
        QTest::newRow("blank") << true << m12 << 3 << 0 << 1 << int(' ') << int(' ') << 0;
        QTest::newRow("letter") << true << m12 << 3 << 0 << 1 << int('x') << 0 << 1;
        QTest::newRow("comma system: first comma") << true << m12 << 3 << 0 << 1 << int(',') << int(',') << 0;
        QTest::newRow("comma system: second comma") << true << QStringLiteral("1,5") << 3 << 0 << 1 << int(',') << 0 << 1;
        // The key is translated as well as filtered: a point typed under the French locale comes
        // out as a comma. Once the text holds a comma, the point is refused like a second comma.
        QTest::newRow("comma system: point is the comma") << true << m12 << 3 << 0 << 1 << int('.') << int(',') << 0;
        QTest::newRow("comma system: point after a comma") << true << QStringLiteral("1,5") << 3 << 0 << 1 << int('.') << 0 << 1;
        QTest::newRow("point system: point") << false << m12 << 3 << 0 << 1 << int('.') << int('.') << 0;
        QTest::newRow("point system: second point") << false << QStringLiteral("1.5") << 3 << 0 << 1 << int('.') << 0 << 1;
        QTest::newRow("point system: comma is the point") << false << m12 << 3 << 0 << 1 << int(',') << int('.') << 0;
        QTest::newRow("point system: comma after a point") << false << QStringLiteral("1.5") << 3 << 0 << 1 << int(',') << 0 << 1;
        // With zero decimals even the first separator is refused, under both locales, while digits
        // still pass.
        QTest::newRow("no decimals: point") << false << QStringLiteral("10") << 2 << 0 << 0 << int('.') << 0 << 1;
        QTest::newRow("no decimals: separator") << true << QStringLiteral("10") << 2 << 0 << 0 << int(',') << 0 << 1;
        QTest::newRow("no decimals: digit") << true << QStringLiteral("10") << 2 << 0 << 0 << int('5') << int('5') << 0;
        QTest::newRow("enter: silent") << true << m12 << 3 << 0 << 1 << 13 << 0 << 0;
        QTest::newRow("backspace") << true << m12 << 3 << 0 << 1 << 8 << 8 << 0;
        QTest::newRow("paste") << true << m12 << 3 << 0 << 1 << 22 << 22 << 0;
        QTest::newRow("copy") << true << m12 << 3 << 0 << 1 << 3 << 0 << 1;
    }
    void filtreNum()
    {
        QFETCH(bool, comma);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(int, decimals);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, beeps);
        // The filter takes its separator from the default locale, so this must come before the
        // call: French gives the comma, the C locale the point.
        QLocale::setDefault(comma ? QLocale(QLocale::French, QLocale::France) : QLocale(QLocale::C));
        short code = short(key);
        const short gives = Filtre_Num(code, ChampSaisie{text, caret, selection}, short(decimals));
        QCOMPARE(int(gives), result);
        QCOMPARE(int(code), result);
        QCOMPARE(m_scope->prompts->beeps(), beeps);
    }

    // The last argument is left out and the point after 3 still passes, so its default value has
    // to allow decimals.
    void decimalsAllowedByDefault()
    {
        QLocale::setDefault(QLocale(QLocale::C));
        short code = '.';
        QCOMPARE(int(Filtre_Num(code, ChampSaisie{QStringLiteral("3"), 1, 0})), int('.'));
    }

    void entryBoxReadsTheFocusedBox_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::newRow("caret only") << 2 << -1 << 0 << 2 << 0;
        QTest::newRow("selection forwards") << 0 << 0 << 3 << 0 << 3;
        // setSelection(3, -3) leaves Qt's cursor at 0, while the forward selection of three
        // characters leaves it at 3. Both rows expect a caret of 0, because ChampSaisie holds the
        // start of the selection.
        QTest::newRow("selection backwards") << 0 << 3 << -3 << 0 << 3;
    }
    void entryBoxReadsTheFocusedBox()
    {
        QFETCH(int, cursor);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QLineEdit edit(QStringLiteral("-12"));
        edit.setCursorPosition(cursor);
        if (selectFrom >= 0)
            edit.setSelection(selectFrom, selectLength);
        const ChampSaisie box = entryBoxOf(edit);
        QCOMPARE(box.text, QStringLiteral("-12"));
        QCOMPARE(box.caret, caret);
        QCOMPARE(box.selectionLength, selection);
    }
};

QTEST_MAIN(tst_filtres)
#include "tst_filtres.moc"
