// The key notation of the keystrokes the program sends to its own window.
#include "platform/keystrokes.h"

#include <QLineEdit>
#include <QtTest>

using keys::Stroke;
using Strokes = QList<Stroke>;

class TestKeystrokes : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Strokes>("expected");
        QTest::newRow("tab") << QStringLiteral("{TAB}") << Strokes{{Qt::Key_Tab, {}, QStringLiteral("\t")}};
        QTest::newRow("delete") << QStringLiteral("{DEL}") << Strokes{{Qt::Key_Delete, {}, {}}};
        QTest::newRow("f4 lower case") << QStringLiteral("{f4}") << Strokes{{Qt::Key_F4, {}, {}}};
        QTest::newRow("tilde is enter") << QStringLiteral("~") << Strokes{{Qt::Key_Return, {}, QStringLiteral("\r")}};
        QTest::newRow("text") << QStringLiteral("a1")
                              << Strokes{{Qt::Key_A, {}, QStringLiteral("a")}, {Qt::Key_1, {}, QStringLiteral("1")}};
        QTest::newRow("ctrl and shift") << QStringLiteral("^+{END}")
                                        << Strokes{{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {}}};
        QTest::newRow("a brace itself") << QStringLiteral("{+}") << Strokes{{'+', {}, QStringLiteral("+")}};
        QTest::newRow("unknown name skipped") << QStringLiteral("{NOPE}x") << Strokes{{Qt::Key_X, {}, QStringLiteral("x")}};
    }
    void parse()
    {
        QFETCH(QString, text);
        QTEST(keys::parseKeys(text), "expected");
    }

    void keysArriveAfterTheCallerReturns()
    {
        QLineEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        box.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        keys::sendKeys(QStringLiteral("ab{BS}c"));
        QCOMPARE(box.text(), QString()); // queued, not typed yet
        QTRY_COMPARE(box.text(), QStringLiteral("ac"));
    }
};

QTEST_MAIN(TestKeystrokes)
#include "tst_keystrokes.moc"
