// The key notation of the keystrokes the program sends to its own window.
#include "platform/keystrokes.h"

#include <QLineEdit>
#include <QTest>

using keys::Stroke;
using Strokes = QList<Stroke>;

// Checks the key notation in two stages. The table-driven test passes each text to keys::parseKeys
// and compares the optional list of strokes it returns, each made of a key, its modifiers and the
// text it types. The other test passes notation to keys::sendKeys with a real line edit in focus,
// and reads the box before and after the event loop runs.
class tst_keystrokes : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Strokes>("expected");
        const auto none = Qt::KeyboardModifiers();
        QTest::newRow("tab") << QStringLiteral("{TAB}") << true << Strokes{{Qt::Key_Tab, none, QStringLiteral("\t")}};
        QTest::newRow("delete") << QStringLiteral("{DEL}") << true << Strokes{{Qt::Key_Delete, none, {}}};
        QTest::newRow("f4 lower case") << QStringLiteral("{f4}") << true << Strokes{{Qt::Key_F4, none, {}}};
        QTest::newRow("escape, enter, delete")
            << QStringLiteral("{ESC}{ENTER}{DEL}") << true
            << Strokes{{Qt::Key_Escape, none, QStringLiteral("\x1b")}, {Qt::Key_Return, none, QStringLiteral("\r")},
                       {Qt::Key_Delete, none, {}}};
        QTest::newRow("tilde is enter") << QStringLiteral("~") << true
                                        << Strokes{{Qt::Key_Return, none, QStringLiteral("\r")}};
        QTest::newRow("text") << QStringLiteral("a1") << true
                              << Strokes{{Qt::Key_A, none, QStringLiteral("a")}, {Qt::Key_1, none, QStringLiteral("1")}};
        // A capital brings Shift by itself, with no + before it, and keeps its upper-case text.
        QTest::newRow("capital") << QStringLiteral("B") << true
                                 << Strokes{{Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B")}};
        QTest::newRow("accented letter") << QStringLiteral("é") << true
                                         << Strokes{{Qt::Key_Eacute, none, QStringLiteral("é")}};
        // The count becomes separate strokes: 2 gives two equal Down entries in the list, not one
        // entry with a number.
        QTest::newRow("repeat") << QStringLiteral("{DOWN 2}") << true
                                << Strokes{{Qt::Key_Down, none, {}}, {Qt::Key_Down, none, {}}};
        QTest::newRow("shift tab") << QStringLiteral("+{TAB}") << true
                                   << Strokes{{Qt::Key_Tab, Qt::ShiftModifier, QStringLiteral("\t")}};
        QTest::newRow("ctrl and shift") << QStringLiteral("^+{END}") << true
                                        << Strokes{{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {}}};
        // A modifier before parentheses applies to each key inside. With Ctrl the letters carry no
        // text, unlike the plain "a1" above.
        QTest::newRow("ctrl group") << QStringLiteral("^(ac)") << true
                                    << Strokes{{Qt::Key_A, Qt::ControlModifier, {}}, {Qt::Key_C, Qt::ControlModifier, {}}};
        QTest::newRow("a brace itself") << QStringLiteral("{+}") << true
                                        << Strokes{{Qt::Key_Plus, none, QStringLiteral("+")}};
        // The first closing brace is the key's name and the second ends the notation, so a parser
        // that stops at the first one fails here.
        QTest::newRow("closing brace itself") << QStringLiteral("{}}") << true
                                              << Strokes{{Qt::Key_BraceRight, none, QStringLiteral("}")}};
        // A wrong notation sends nothing at all, not the keys around the error.
        QTest::newRow("unknown name") << QStringLiteral("{NOPE}") << false << Strokes{};
        QTest::newRow("unknown name before text") << QStringLiteral("{NOPE}x") << false << Strokes{};
        QTest::newRow("unclosed brace") << QStringLiteral("{TAB") << false << Strokes{};
        QTest::newRow("unclosed group") << QStringLiteral("+(ab") << false << Strokes{};
        // Empty text is valid: the optional holds an empty list, which differs from the missing
        // value of a wrong notation.
        QTest::newRow("empty") << QString() << true << Strokes{};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto strokes = keys::parseKeys(text);
        QCOMPARE(strokes.has_value(), valid);
        // A failed QCOMPARE has already returned, so the optional holds a value whenever this
        // dereferences it.
        if (valid)
            QTEST(*strokes, "expected");
    }

    void keysArriveAfterTheCallerReturns()
    {
        QLineEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        box.setFocus();
        // sendKeys is given no widget, so the box must be active and focused before the call.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QVERIFY(keys::sendKeys(QStringLiteral("ab{BS}c")));
        QCOMPARE(box.text(), QString()); // queued, not typed yet
        // Retries while events run: a and b are typed, {BS} removes b, then c gives "ac".
        QTRY_COMPARE(box.text(), QStringLiteral("ac"));
        QVERIFY(!keys::sendKeys(QStringLiteral("{NOPE}x")));
        // Lets the event loop deliver anything queued by mistake; a stray x would make the text
        // "acx".
        QTest::qWait(20);
        QCOMPARE(box.text(), QStringLiteral("ac"));
    }
};

QTEST_MAIN(tst_keystrokes)
#include "tst_keystrokes.moc"
