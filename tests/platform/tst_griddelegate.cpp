// The grid's cell editors as a user types in them: what a number cell stores for the
// text typed, which keys are refused, and how wide a column of so many characters is.
#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

using namespace grid;

// Types real keys into the editors of a shown GridView, leaves them with Tab, and compares what
// the cell stores and how many beeps were counted. Qt Test runs init before each data row, so each
// row has new ScriptedPrompts and its beeps start from zero. The typing tests take the editor to
// be the application's focus widget, which is why they wait for the window to be exposed and for
// edit mode before they look for it. The last test types nothing and measures column widths
// against the fonts.
class tst_griddelegate : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    // A cost column with the comma of a French system, and the same with a point.
    static QList<Column> costColumns()
    {
        // Column 1 of the grid gets the comma; column 2 keeps the decimal character that
        // numberColumn gives it, which the rows below expect to be a point.
        Column comma = numberColumn(QStringLiteral("Coût h. revient"), {}, 2, 15);
        comma.decimalChar = QLatin1Char(',');
        return {comma, numberColumn(QStringLiteral("Coût h. vente"), {}, 2, 15)};
    }

private slots:
    void init()
    {
        // The test keeps its own pointer to the prompts it installs, so that it can read the beeps
        // after the keys are typed.
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup() { ui::setPrompts(nullptr); }

    void typedNumberIsStored_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("edited"); // the editor's text once typed
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        for (int col : {1, 2}) {
            // The separator expected in the editor is the column's own, whichever one was typed:
            // "1.2" must read "1,2" in column 1 and "1.2" in column 2. The stored text has a point
            // and two decimals in both, here "1.20".
            const QString sep = col == 1 ? QStringLiteral(",") : QStringLiteral(".");
            const auto row = [col](const char *name) -> QTestData & { return QTest::addRow("%s, column %d", name, col); };
            row("comma") << col << QStringLiteral("1,2") << QStringLiteral("1") + sep + QStringLiteral("2")
                         << QStringLiteral("1.20") << 0;
            row("other comma") << col << QStringLiteral("3,5") << QStringLiteral("3") + sep + QStringLiteral("5")
                               << QStringLiteral("3.50") << 0;
            row("number pad point") << col << QStringLiteral("1.2") << QStringLiteral("1") + sep + QStringLiteral("2")
                                    << QStringLiteral("1.20") << 0;
            row("negative") << col << QStringLiteral("-4,25") << QStringLiteral("-4") + sep + QStringLiteral("25")
                            << QStringLiteral("-4.25") << 0;
            row("whole") << col << QStringLiteral("12") << QStringLiteral("12") << QStringLiteral("12.00") << 0;
            row("empty") << col << QString() << QString() << QString() << 0;
            // The x and the z are refused with one beep each, and the keys between them still go
            // in.
            row("letters refused") << col << QStringLiteral("x1,2z") << QStringLiteral("1") + sep + QStringLiteral("2")
                                   << QStringLiteral("1.20") << 2;
            // The point is refused because a separator is already there, and typing goes on after
            // it: "1,2" then "3" gives 1.23 with one beep.
            row("second separator refused") << col << QStringLiteral("1,2.3")
                                            << QStringLiteral("1") + sep + QStringLiteral("23") << QStringLiteral("1.23")
                                            << 1;
        }
    }
    void typedNumberIsStored()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        GridView g;
        g.setColumns(costColumns());
        g.setMaxRows(2);
        // The cell starts at 9 so that the "empty" row proves something: clearing the editor must
        // store an empty value, not leave the 9.
        g.grid()->setText(col, 1, QStringLiteral("9"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy errors(&g, &GridView::editError);
        QVERIFY(g.setActiveCell(col, 1));
        g.setEditMode(true);
        QVERIFY(QTest::qWaitFor([&g] { return g.editMode(); }, 1000));
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        // Emptied without a key press, so the beeps counted later come from the typed text alone.
        line->clear();
        QTest::keyClicks(line, typed);
        QTEST(line->text(), "edited");
        // Tab ends the edit and stores the value, so the editor's text has to be compared before
        // it and the cell after it.
        QTest::keyClick(line, Qt::Key_Tab);
        QTEST(g.grid()->value(col, 1), "stored");
        QTEST(m_prompts->beeps(), "beeps");
        // A refused key is only beeped at; it must not reach the grid's editError signal.
        QCOMPARE(errors.count(), 0);
    }

    // Keys typed in a whole-number, a decimal and a date cell, the editor opened by the
    // first key itself or already open: what the cell stores and how many beeps the user
    // heard. A blank passes in a number (a group blank); a text left that is no date
    // beeps once more when the cell refuses it.
    void refusedKeysBeep_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("firstKeyOpens");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        struct Case {
            const char *name;
            int col;
            const char *typed;
            const char *stored;
            int beeps;
        };
        // Beeps count the refused keys. In "Essai H5" the six letters are refused while the blank
        // and the 5 pass, so the cell holds 5. In "4-2" the sign comes after a digit and is
        // dropped, leaving 42. In "03-02-2025" both dashes are refused, and the remaining
        // "03022025" is no date, so Tab adds a third beep and the cell stays empty.
        const Case cases[] = {
            {"decimal: words and a number", 2, "Essai H5", "5.00", 6},
            {"decimal: comma", 2, "12,5", "12.50", 0},
            {"decimal: second separator", 2, "1,2,3", "1.23", 1},
            {"decimal: sign inside", 2, "4-2", "42.00", 1},
            {"decimal: letters only", 2, "abc", "", 3},
            {"whole: words and a number", 1, "Essai H5", "5", 6},
            {"whole: no decimal key", 1, "1,5", "15", 1},
            {"whole: signed", 1, "-7", "-7", 0},
            {"date: digits and slashes", 3, "03/02/2025", "2025-02-03", 0},
            {"date: letters between", 3, "0a3/02/2x025", "2025-02-03", 2},
            {"date: dashes", 3, "03-02-2025", "", 3},
        };
        // Each case runs twice with the same expected value and beeps, so opening the editor by
        // its first key must neither lose that key nor count it twice.
        for (const Case &c : cases)
            for (bool firstKeyOpens : {false, true})
                QTest::addRow("%s, %s", c.name, firstKeyOpens ? "first key opens" : "editor open")
                    << c.col << firstKeyOpens << QString::fromLatin1(c.typed) << QString::fromLatin1(c.stored)
                    << c.beeps;
    }
    void refusedKeysBeep()
    {
        QFETCH(int, col);
        QFETCH(bool, firstKeyOpens);
        QFETCH(QString, typed);
        GridView g;
        Column rate = numberColumn(QStringLiteral("Coût h. revient"), {}, 2, 15);
        rate.decimalChar = QLatin1Char(',');
        // The order fixes the numbers used in the cases: 1 is the whole number, 2 the decimal and
        // 3 the date.
        g.setColumns({integerColumn(QStringLiteral("% max."), {}), rate, dateColumn(QStringLiteral("Date"))});
        g.setMaxRows(2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setActiveCell(col, 1));
        if (firstKeyOpens) {
            g.setFocus();
            QVERIFY(QTest::qWaitFor([&g] { return g.hasFocus(); }, 1000));
            // Proves that the key sent next is what opens the editor.
            QVERIFY(!g.editMode());
            // The first key goes to the grid itself. It may be one the cell refuses, such as the E
            // of "Essai H5", and must still open the editor and beep.
            QTest::keyClicks(&g, typed.left(1));
            // What is left goes to the editor once it is open.
            typed = typed.mid(1);
        } else {
            g.setEditMode(true);
        }
        QVERIFY(QTest::qWaitFor([&g] { return g.editMode(); }, 1000));
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Tab);
        QTEST(g.grid()->value(col, 1), "stored");
        QTEST(m_prompts->beeps(), "beeps");
    }

    // The editor open on a cell's value with the caret after it (a click in the cell): a
    // sign typed before anything else starts the value; once the user has typed, a sign
    // that cannot go there is refused.
    void signStartsTheValue_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        for (int col : {1, 2}) {
            // The whole-number column stores no decimals and the other one three, so the same keys
            // give "-1" or "-1.000".
            const bool whole = col == 1;
            const auto row = [col](const char *name) -> QTestData & { return QTest::addRow("%s, column %d", name, col); };
            row("minus first") << col << "-1" << (whole ? "-1" : "-1.000") << 0;
            row("plus first") << col << "+3" << (whole ? "3" : "3.000") << 0;
            // The digit goes after the value, whatever the column writes of it.
            row("digit first") << col << "4" << QString() << 0;
            // An empty expected value tells the test to check only that the editor's text ends in
            // 4. Here the 4 is accepted and the sign after it is refused, hence one beep and the
            // same ending.
            row("sign after a digit") << col << "4-" << QString() << 1;
        }
    }
    void signStartsTheValue()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        GridView g;
        g.setColumns({integerColumn(QStringLiteral("Entier"), {}), numberColumn(QStringLiteral("Qté"), {}, 3, 15)});
        g.setMaxRows(2);
        g.grid()->setText(col, 1, col == 1 ? QStringLiteral("9") : QStringLiteral("9.5"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setActiveCell(col, 1));
        g.setEditMode(true);
        QVERIFY(QTest::qWaitFor([&g] { return g.editMode(); }, 1000));
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        // Puts the caret after the value with nothing selected. With the text selected, the first
        // key would replace it anyway and the test would prove nothing about the sign.
        line->deselect();
        line->end(false);
        QTest::keyClicks(line, typed);
        QFETCH(QString, stored);
        // Looked at before Tab, while the editor still holds the text as typed.
        if (stored.isEmpty())
            QVERIFY(line->text().endsWith(QLatin1Char('4')));
        QTest::keyClick(line, Qt::Key_Tab);
        if (!stored.isEmpty())
            QCOMPARE(g.grid()->value(col, 1), stored);
        QTEST(m_prompts->beeps(), "beeps");
    }

    void columnFitsItsCharacters_data()
    {
        QTest::addColumn<double>("characters");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("code of 3") << 3.0 << QStringLiteral("Sec") << QStringLiteral("DOC");
        QTest::newRow("code of 4") << 4.0 << QStringLiteral("Code") << QStringLiteral("AGAR");
        QTest::newRow("wide capitals of 3") << 3.0 << QStringLiteral("Sec") << QStringLiteral("MWM");
        QTest::newRow("wide capitals of 4") << 4.0 << QStringLiteral("Poste") << QStringLiteral("WMWM");
        QTest::newRow("wide capitals of 2") << 2.0 << QStringLiteral("Ty") << QStringLiteral("WM");
        QTest::newRow("wide capitals of 1") << 1.0 << QStringLiteral("T") << QStringLiteral("W");
        QTest::newRow("cost caption") << 15.0 << QStringLiteral("Coût h. revient") << QStringLiteral("99 999 999,99");
        QTest::newRow("fraction") << 7.5 << QStringLiteral("Capacit") << QStringLiteral("1234,50");
    }
    void columnFitsItsCharacters()
    {
        QFETCH(double, characters);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        GridView g;
        g.setColumns({textColumn(caption, {}, 0, characters), textColumn(QStringLiteral("B"))});
        const QFontMetrics cells = g.fontMetrics();
        const QHeaderView *header = g.horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A fractional width is rounded up to whole digits: 7.5 characters must leave room for 8
        // zeros.
        const int digits = int(std::ceil(characters)) * cells.horizontalAdvance(QLatin1Char('0'));
        // The first pass measures the width that setColumns gave, the second the one from
        // setColWidth, so both ways must give enough room. setColWidth counts columns from 1 and
        // columnWidth from 0, so both mean the first column.
        for (int pass = 0; pass < 2; ++pass) { // as declared, then as set by the window
            if (pass == 1)
                g.setColWidth(1, characters);
            const int width = g.columnWidth(0);
            // The cell is the column less its grid line, the text inset on both sides.
            QVERIFY2(width >= digits + 2 * cellTextInset + 1, qPrintable(QString::number(width)));
            // Capitals such as "WMWM" can be wider than the same number of digits, so the digit
            // check alone would let them be cut.
            QVERIFY2(width >= cells.horizontalAdvance(code) + 2 * cellTextInset + 1,
                     qPrintable(QStringLiteral("%1 < %2").arg(width).arg(cells.horizontalAdvance(code))));
            // The caption is drawn in the header's font, which may differ from that of the cells,
            // with the style's margin on both sides.
            QVERIFY(width >= header->fontMetrics().horizontalAdvance(caption) + 2 * margin);
        }
    }
};

QTEST_MAIN(tst_griddelegate)
#include "tst_griddelegate.moc"
