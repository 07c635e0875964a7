// The grid widget driven as a user would: leaving cells and rows, bound writes on row
// leave and their refusal, refused keys, row-header blocks, lazy display of a long list,
// print to PDF and export to a spreadsheet file.
#include "platform/dberror.h"
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using namespace grid;

class tst_gridview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_fileNo = 0;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    db::Database sections(int rows)
    {
        return gridfixture::sections(m_dir, QStringLiteral("plan%1.db").arg(++m_fileNo), rows);
    }

    // A shown grid over the sections, in permanent edit mode.
    std::unique_ptr<GridView> boundGrid(const db::Database &base)
    {
        auto g = std::make_unique<GridView>();
        g->setColumns(gridfixture::sectionColumns());
        g->bind(std::make_shared<RecordSource>(base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec")));
        g->resize(700, 300);
        g->show();
        if (!QTest::qWaitForWindowExposed(g.get()))
            qWarning("grid not exposed");
        return g;
    }

    QLineEdit *editor(GridView *g)
    {
        if (!QTest::qWaitFor([g] { return g->editMode(); }, 1000))
            return nullptr;
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }

private slots:
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup() { ui::setPrompts(nullptr); }

    // Deleting the row being typed, not stored yet, leaves nothing in the table: the row
    // is gone, not left, so it is neither checked nor written on its way out.
    void deletedNewRowIsNotWritten()
    {
        db::Database base = sections(3);
        auto g = boundGrid(base);
        int departs = 0;
        connect(g.get(), &GridView::leaveCell, g.get(), [&departs](int, int row, int, int newRow, bool *) {
            departs += row == 4 && newRow != row;
        });
        g->setMaxRows(4);
        QVERIFY(g->setActiveCell(1, 4));
        QVERIFY(g->grid()->editText(1, 4, QStringLiteral("NEW")));
        g->deleteRow(4);
        g->setMaxRows(3);
        QVERIFY(g->setActiveCell(1, 3));
        QCOMPARE(departs, 0);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 3);
        QCOMPARE(m_prompts->shown().size(), 0);
    }

    void leaveCellCancelKeepsTheCursor()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        connect(&g, &GridView::leaveCell, &g, [&g](int col, int row, int, int newRow, bool *cancel) {
            if (col == 1 && newRow != row && g.text(col, row).isEmpty())
                *cancel = true; // a code is needed before leaving the row
        });
        QVERIFY(g.setActiveCell(1, 1));
        QVERIFY(g.setActiveCell(2, 1)); // same row: allowed
        QVERIFY(g.setActiveCell(1, 1));
        QVERIFY(!g.setActiveCell(1, 2));
        QCOMPARE(g.activeRow(), 1);
        QCOMPARE(g.activeCol(), 1);
        g.grid()->editText(1, 1, QStringLiteral("A"));
        QVERIFY(g.setActiveCell(1, 2));
        QCOMPARE(g.activeRow(), 2);
    }

    // A click that LeaveCell refuses leaves the selection on the cell the cursor kept.
    void refusedClickKeepsTheSelection()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        connect(&g, &GridView::leaveCell, &g, [](int, int row, int, int newRow, bool *cancel) {
            *cancel = newRow != row;
        });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setActiveCell(2, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 0)).center());
        QCOMPARE(g.activeRow(), 1);
        QCOMPARE(g.selectionModel()->selectedIndexes(), QModelIndexList{g.model()->index(0, 1)});
    }

    // A move by key that LeaveCell refuses, from the cell or from its editor, leaves the
    // selection on the cell the cursor kept: the keys typed next go where it shows.
    void refusedKeyKeepsTheSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("fromEditor");
        QTest::newRow("down") << int(Qt::Key_Down) << false;
        QTest::newRow("up") << int(Qt::Key_Up) << false;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << false;
        QTest::newRow("up from the editor") << int(Qt::Key_Up) << true;
    }
    void refusedKeyKeepsTheSelection()
    {
        QFETCH(int, key);
        QFETCH(bool, fromEditor);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        QVERIFY(g.setActiveCell(2, 2));
        connect(&g, &GridView::leaveCell, &g, [](int, int row, int, int newRow, bool *cancel) {
            *cancel = newRow != row;
        });
        QWidget *target = &g;
        if (fromEditor) {
            g.setEditMode(true);
            target = editor(&g);
            QVERIFY(target);
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(g.activeRow(), 2);
        QCOMPARE(g.selectionModel()->selectedIndexes(), QModelIndexList{g.model()->index(1, 1)});
    }

    // A LeaveCell handler that fails in an unforeseen way: its message is shown and the
    // cursor stays in the cell, as after a cancel.
    void leaveCellFailureKeepsTheCursor()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        bool fail = true;
        connect(&g, &GridView::leaveCell, &g, [&fail](int, int, int, int, bool *) {
            if (fail)
                throw std::runtime_error("Calcul impossible");
        });
        fail = false;
        QVERIFY(g.setActiveCell(2, 1));
        fail = true;
        QVERIFY(!g.setActiveCell(2, 2));
        QCOMPARE(g.activeRow(), 1);
        QCOMPARE(g.activeCol(), 2);
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Calcul impossible")});
        fail = false;
        QVERIFY(g.setActiveCell(2, 2));
        QCOMPARE(m_prompts->shown().size(), 1);
    }

    // An unknown code typed: a handler gives the focus to a pick list of its own, as soon
    // as the code is committed (Change, the cell cleared) or when the cell is left
    // (LeaveCell), and LeaveCell refuses the move while the list shows. The list keeps the
    // focus and no editor opens on the cell the move was heading for, whatever the move's
    // key or click; in permanent edit mode the kept cell's editor opens when the grid has
    // the focus back.
    void refusedMoveLeavesTheHandlersFocus_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<bool>("onChange");
        for (const bool onChange : {false, true})
            for (const bool permanent : {false, true})
                for (const char *move : {"tab", "enter", "double click"})
                    QTest::addRow("%s%s, list from %s", move, permanent ? ", permanent edit" : "",
                                  onChange ? "Change" : "LeaveCell")
                        << QString::fromLatin1(move) << permanent << onChange;
    }
    void refusedMoveLeavesTheHandlersFocus()
    {
        QFETCH(QString, move);
        QFETCH(bool, permanent);
        QFETCH(bool, onChange);
        QWidget window;
        auto *g = new GridView(&window);
        auto *list = new QLineEdit(&window); // the handler's pick list
        g->setGeometry(0, 0, 600, 250);
        list->setGeometry(0, 260, 200, 30);
        list->hide();
        g->setColumns(gridfixture::sectionColumns());
        g->setMaxRows(3);
        const auto showList = [list] {
            list->show();
            list->setFocus();
        };
        connect(g, &GridView::change, g, [=](int col, int row) {
            if (onChange && col == 1 && g->text(col, row) == QLatin1String("XX")) { // an unknown code
                g->grid()->setCell(col, row, QVariant());
                showList();
            }
        });
        connect(g, &GridView::leaveCell, g, [=](int col, int row, int, int, bool *cancel) {
            if (!onChange && col == 1 && g->text(col, row) == QLatin1String("XX"))
                showList();
            *cancel = list->isVisible();
        });
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        g->setFocus();
        QVERIFY(g->setActiveCell(1, 1));
        g->setEditModePermanent(permanent);
        g->setEditMode(true);
        QLineEdit *line = editor(g);
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("XX"));

        const QModelIndex kept = g->model()->index(0, 0);
        if (move == QLatin1String("tab")) {
            QTest::keyClick(line, Qt::Key_Tab);
        } else if (move == QLatin1String("enter")) {
            QTest::keyClick(line, Qt::Key_Return);
        } else {
            const QPoint other = g->visualRect(g->model()->index(1, 1)).center();
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, other);
        }
        QTest::qWait(50); // the grid's deferred work
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(g->currentIndex(), kept);
        QCOMPARE(g->text(1, 1), onChange ? QString() : QStringLiteral("XX"));
        const auto openEditors = [g] {
            QList<QRect> open;
            for (QWidget *w : g->viewport()->findChildren<QWidget *>())
                if (w->isVisible())
                    open << w->geometry();
            return open;
        };
        QVERIFY(openEditors().isEmpty());

        // The handler's list hands the focus back.
        list->hide();
        g->setFocus();
        QTest::qWait(50);
        if (permanent) {
            QCOMPARE(openEditors().size(), 1);
            QVERIFY(g->visualRect(kept).contains(openEditors().first().center()));
            QVERIFY(g->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != g);
        } else {
            QVERIFY(openEditors().isEmpty());
        }
    }

    void typedRowIsWrittenWhenLeft()
    {
        db::Database base = sections(3);
        auto g = boundGrid(base);
        QSignalSpy changes(g.get(), &GridView::change);
        g->setEditModePermanent(true);
        QVERIFY(g->setActiveCell(2, 1));
        QLineEdit *line = editor(g.get());
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("Tournage"));
        QTest::keyClick(line, Qt::Key_Down);
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString(),
                 QStringLiteral("Tournage"));
        QVERIFY(!g->grid()->rowChanged(1));
        QCOMPARE(g->property("ChangeMade").toBool(), false);
    }

    void conflictingWriteIsReportedAndKept()
    {
        db::Database base = sections(3);
        auto g = boundGrid(base);
        QList<int> codes;
        connect(g.get(), &GridView::editError, g.get(), [&codes](int, int, int code) { codes << code; });
        QVERIFY(g->setActiveCell(2, 1));
        QVERIFY(g->grid()->editText(2, 1, QStringLiteral("Fraisage")));
        db::Database::open(base.path()).execute(QStringLiteral("UPDATE TSEC SET TSEC_LibSec='Autre' WHERE TSEC_CodSec='S01'"));
        QVERIFY(g->setActiveCell(2, 2));
        QCOMPARE(codes, QList<int>{editerr::RowChanged});
        QVERIFY(g->grid()->rowChanged(1));
        QCOMPARE(g->text(2, 1), QStringLiteral("Fraisage"));
        QVERIFY(g->property("ChangeMade").toBool());
        QVERIFY(g->writeChanges()); // the retry
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString(),
                 QStringLiteral("Fraisage"));
    }

    // A row left that another program deleted meanwhile is reported and leaves the grid;
    // the cursor stays on a row of the grid, with or without a handler of EditError, and
    // no later write adds the row again.
    // A text the cell refuses keeps the cursor in the cell, the window told by EditError:
    // on the move that committed it, or on the next one when the editor lost the focus.
    // Escape gives the text up, and the next move leaves the cell as any other, once the
    // refusal was reported.
    void refusedTextKeepsTheCursorUntilGivenUp_data()
    {
        QTest::addColumn<QString>("refusal"); // how the typed text leaves the editor
        QTest::addColumn<bool>("escape");
        QTest::newRow("Down, then Escape") << QStringLiteral("Down") << true;
        QTest::newRow("Tab, then Escape") << QStringLiteral("Tab") << true;
        QTest::newRow("focus lost, then Escape") << QStringLiteral("focus") << true;
        QTest::newRow("focus lost, then a move") << QStringLiteral("focus") << false;
    }
    void refusedTextKeepsTheCursorUntilGivenUp()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, escape);
        db::Database base = sections(3);
        auto g = boundGrid(base);
        g->setEditModePermanent(true);
        QList<int> codes;
        int departs = 0;
        connect(g.get(), &GridView::editError, g.get(), [&codes](int, int, int code) { codes << code; });
        connect(g.get(), &GridView::leaveCell, g.get(), [&departs](int, int, int, int, bool *) { ++departs; });
        QVERIFY(g->setActiveCell(3, 2));
        departs = 0;
        const QString before = g->text(3, 2);
        QLineEdit *line = editor(g.get());
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("123456789012")); // beyond the cell's range
        QLineEdit other(g.get());
        if (refusal == QStringLiteral("Down")) {
            QTest::keyClick(line, Qt::Key_Down);
        } else if (refusal == QStringLiteral("Tab")) {
            QTest::keyClick(line, Qt::Key_Tab);
        } else {
            other.show();
            other.setFocus();
            QTRY_VERIFY(!g->editMode());
        }
        QCOMPARE(codes, QList<int>{editerr::InvalidValue});
        QCOMPARE(g->text(3, 2), before);
        if (refusal == QStringLiteral("focus") && !escape) {
            QVERIFY(!g->setActiveCell(3, 3));
            QCOMPARE(departs, 0);
        }
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(g->activeCol(), 3);
        if (escape) {
            g->setFocus(); // back in the cell, whose editor shows its value again
            g->setEditMode(true);
            line = editor(g.get());
            QVERIFY(line);
            QTest::keyClick(line, Qt::Key_Escape);
            QVERIFY(!g->editMode());
        }
        QVERIFY(g->setActiveCell(3, 3));
        QCOMPARE(departs, 1);
        QCOMPARE(codes.size(), 1);
    }

    void rowDeletedMeanwhileLeavesTheView_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::newRow("EditError handled") << true;
        QTest::newRow("no handler: a message") << false;
    }
    void rowDeletedMeanwhileLeavesTheView()
    {
        QFETCH(bool, handler);
        db::Database base = sections(3);
        auto g = boundGrid(base);
        g->setEditModePermanent(true);
        QList<int> codes;
        if (handler)
            connect(g.get(), &GridView::editError, g.get(), [&codes](int, int, int code) { codes << code; });
        QVERIFY(g->setActiveCell(2, 2));
        QLineEdit *line = editor(g.get());
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("Fraisage"));
        db::Database::open(base.path()).execute(QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec='S02'"));
        QTest::keyClick(line, Qt::Key_Down);
        if (handler) {
            QCOMPARE(codes, QList<int>{editerr::RowDeleted});
        } else {
            QCOMPARE(m_prompts->shown().size(), 1);
            QVERIFY(m_prompts->texts().first().startsWith(QStringLiteral("(107): ")));
        }
        QVERIFY(g->lastErrorText().contains(QStringLiteral("supprimée par un autre poste")));
        QCOMPARE(g->grid()->rowCount(), 2);
        QCOMPARE(g->text(1, 1) + g->text(1, 2), QStringLiteral("S01S03"));
        QVERIFY(g->activeRow() >= 1 && g->activeRow() <= 2);
        QVERIFY(g->writeChanges());
        QCOMPARE(base.scalar(QStringLiteral("SELECT GROUP_CONCAT(TSEC_CodSec || TSEC_LibSec, '|') FROM TSEC")).toString(),
                 QStringLiteral("S01Section 1|S03Section 3"));
        QVERIFY(!g->changeMade());
    }

    // Writing the changed rows from the window: a conflict on the second row leaves the
    // first unwritten too, the refused row is the one reported, and the retry writes both.
    void writeChangesReportsTheRefusedRowAndWritesNothing()
    {
        db::Database base = sections(3);
        auto g = boundGrid(base);
        g->setAutoSave(false);
        QList<int> rows, codes;
        connect(g.get(), &GridView::editError, g.get(), [&](int, int row, int code) {
            rows << row;
            codes << code;
        });
        QVERIFY(g->grid()->editText(2, 1, QStringLiteral("Tournage")));
        QVERIFY(g->grid()->editText(2, 2, QStringLiteral("Fraisage")));
        db::Database::open(base.path()).execute(QStringLiteral("UPDATE TSEC SET TSEC_LibSec='Autre' WHERE TSEC_CodSec='S02'"));
        QVERIFY(!g->writeChanges());
        QCOMPARE(rows, QList<int>{2});
        QCOMPARE(codes, QList<int>{editerr::RowChanged});
        QVERIFY(!g->lastErrorText().isEmpty());
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString(),
                 QStringLiteral("Section 1"));
        QVERIFY(g->grid()->rowChanged(1) && g->grid()->rowChanged(2));
        QVERIFY(g->writeChanges());
        QCOMPARE(base.scalar(QStringLiteral("SELECT GROUP_CONCAT(TSEC_LibSec, '|') FROM TSEC WHERE TSEC_CodSec < 'S03'"))
                     .toString(),
                 QStringLiteral("Tournage|Fraisage"));
        QVERIFY(!g->changeMade());
    }

    // A pending delete or a row's write that the grid's check refuses, as every change is
    // written, is reported with its own code and the check's text; nothing is written and
    // the row is in the grid as stored (the delete) or as typed (the write).
    void checkRefusalTellsItsReason_data()
    {
        QTest::addColumn<bool>("deletion"); // else a changed row
        QTest::addColumn<bool>("handler");
        QTest::newRow("delete, EditError handled") << true << true;
        QTest::newRow("delete, no handler: a message") << true << false;
        QTest::newRow("write, EditError handled") << false << true;
        QTest::newRow("write, no handler: a message") << false << false;
    }
    void checkRefusalTellsItsReason()
    {
        QFETCH(bool, deletion);
        QFETCH(bool, handler);
        db::Database base = sections(3);
        const auto table = [&base] {
            return base.scalar(QStringLiteral("SELECT GROUP_CONCAT(TSEC_CodSec || TSEC_LibSec, '|') FROM TSEC")).toString();
        };
        const QString before = table();
        auto g = boundGrid(base);
        g->setAutoSave(false);
        const QString reason = QStringLiteral("Utilisée ailleurs.");
        QList<int> rows, codes;
        if (handler)
            connect(g.get(), &GridView::editError, g.get(), [&](int, int row, int code) {
                rows << row;
                codes << code;
            });
        if (deletion) {
            g->grid()->setDeleteCheck([&](qint64) { return reason; });
            g->deleteRow(2);
        } else {
            g->grid()->setUpdateCheck([&](int, qint64) { return reason; });
            QVERIFY(g->grid()->editText(2, 2, QStringLiteral("Fraisage")));
        }
        QVERIFY(!g->writeChanges());
        const int code = deletion ? editerr::DeleteRefused : editerr::UpdateRefused;
        if (handler) {
            QCOMPARE(rows, QList<int>{2});
            QCOMPARE(codes, QList<int>{code});
        } else {
            QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("(%1): ").arg(code) + reason});
        }
        QCOMPARE(g->lastErrorText(), reason);
        QCOMPARE(table(), before);
        QCOMPARE(g->grid()->rowCount(), 3);
        QCOMPARE(g->text(1, 2) + g->text(2, 2), deletion ? QStringLiteral("S02Section 2") : QStringLiteral("S02Fraisage"));
        QCOMPARE(g->grid()->rowChanged(2), !deletion);
    }

    void writeFailureWithoutHandlerShowsAMessage()
    {
        db::Database base = sections(2);
        auto g = boundGrid(base);
        QVERIFY(g->grid()->editText(1, 2, QStringLiteral("S01"))); // a key already used
        QVERIFY(!g->writeChanges());
        QCOMPARE(m_prompts->shown().size(), 1);
        QVERIFY(m_prompts->texts().first().startsWith(QStringLiteral("(104): ")));
        QVERIFY(g->grid()->rowChanged(2));
    }

    void refusedKeysBeep_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("beeps");
        QTest::newRow("letters in a number") << 3 << QStringLiteral("1a2") << QStringLiteral("12") << 1;
        QTest::newRow("second decimal point") << 3 << QStringLiteral("1.2.3") << QStringLiteral("1.23") << 1;
        QTest::newRow("sign inside") << 4 << QStringLiteral("1-2") << QStringLiteral("12") << 1;
        QTest::newRow("letters in a date") << 5 << QStringLiteral("01x/02") << QStringLiteral("01/02") << 1;
        QTest::newRow("text cell takes all") << 2 << QStringLiteral("a-1.") << QStringLiteral("a-1.") << 0;
    }
    void refusedKeysBeep()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, beeps);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setActiveCell(col, 1));
        g.setEditMode(true);
        QLineEdit *line = editor(&g);
        QVERIFY(line);
        line->clear();
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), kept);
        QCOMPARE(m_prompts->beeps(), beeps);
    }

    void invalidDateIsRefusedWithAnEditError()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setText(5, 1, QStringLiteral("01/01/2026"));
        QList<int> codes;
        connect(&g, &GridView::editError, &g, [&codes](int, int, int code) { codes << code; });
        QVERIFY(g.setActiveCell(5, 1));
        g.setEditMode(true);
        QLineEdit *line = editor(&g);
        QVERIFY(line);
        line->setText(QStringLiteral("31/02/2026"));
        g.setEditMode(false);
        QCOMPARE(codes, QList<int>{editerr::InvalidValue});
        QCOMPARE(g.text(5, 1), QStringLiteral("01/01/2026"));
        QVERIFY(!g.grid()->rowChanged(1));
    }

    void rowHeaderClickSelectsABlock()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicks(&g, &GridView::click);
        QHeaderView *header = g.verticalHeader();
        const QPoint atRow3(header->width() / 2, header->sectionViewportPosition(2) + header->sectionSize(2) / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, atRow3);
        QVERIFY(g.isBlockSelected());
        QCOMPARE(g.blockRow(), 3);
        QCOMPARE(g.activeRow(), 3);
        QCOMPARE(clicks.last().at(0).toInt(), 0);
        QCOMPARE(g.selectionModel()->selectedIndexes().size(), g.maxCols());
        const QRect cell = g.visualRect(g.model()->index(0, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!g.isBlockSelected());
    }

    // The row header keeps its width whatever it shows, so the columns never move: a
    // changed mark set and cleared, the marker of the current row, every header blank
    // (as when a routing is read again), no rows at all.
    void rowHeaderKeepsItsWidth_data()
    {
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("header"); // of row 2
        QTest::newRow("row numbers") << true << QString();
        QTest::newRow("marker") << false << QStringLiteral(">>");
        QTest::newRow("blank") << false << QString();
    }
    void rowHeaderKeepsItsWidth()
    {
        QFETCH(bool, numbers);
        QFETCH(QString, header);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(4);
        g.grid()->setRowNumbers(numbers);
        if (!header.isEmpty())
            g.grid()->setRowHeaderText(2, header);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // A new size lays the grid out again, taking the header's width afresh.
        auto laidOut = [&g] {
            g.resize(g.width() + 1, g.height());
            QCoreApplication::processEvents();
            return std::pair(g.verticalHeader()->width(), g.columnViewportPosition(0) + g.viewport()->x());
        };
        const auto start = laidOut();

        g.grid()->setRowChanged(2, true);
        QCOMPARE(laidOut(), start);
        g.grid()->setRowChanged(2, false);
        QCOMPARE(laidOut(), start);
        g.grid()->setRowNumbers(false);
        for (int r = 1; r <= 4; ++r)
            g.grid()->setRowHeaderText(r, QString());
        QCOMPARE(laidOut(), start);
        g.setMaxRows(0);
        QCOMPARE(laidOut(), start);
        g.setMaxRows(4);
        g.grid()->setRowHeaderText(1, QStringLiteral(">>"));
        QCOMPARE(laidOut(), start);
        // Room for the marker and a number of three digits, each with the mark.
        const QFontMetrics bold = [&g] {
            QFont f = g.verticalHeader()->font();
            f.setBold(true);
            return QFontMetrics(f);
        }();
        QVERIFY(start.first > bold.horizontalAdvance(QStringLiteral(">> ") + GridModel::changedMark()));
        QVERIFY(start.first > bold.horizontalAdvance(QStringLiteral("999 ") + GridModel::changedMark()));
    }

    void keyDownMaySwallowAKey()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setActiveCell(1, 1));
        QList<int> seen;
        connect(&g, &GridView::keyDown, &g, [&seen](int *key, Qt::KeyboardModifiers) {
            seen << *key;
            if (*key == 40)
                *key = 0;
        });
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.activeRow(), 1);
        QTest::keyClick(&g, Qt::Key_Return); // Enter moves to the next cell
        QCOMPARE(g.activeCol(), 2);
        QCOMPARE(seen, (QList<int>{40, 13}));
    }

    void longListShowsOnlyWhatIsOnScreen()
    {
        db::Database base = sections(5000);
        QList<int> filled;
        GridView g;
        connect(&g, &GridView::dataFill, &g, [&](int row) {
            filled << row;
            if (row == 2)
                g.grid()->setRowHidden(4, true);
        });
        g.setColumns(gridfixture::sectionColumns());
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("TSEC")));
        g.resize(600, 250);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_VERIFY(!filled.isEmpty());
        QVERIFY(g.grid()->fetchedRows() < 500);
        QVERIFY(filled.size() < 40);
        QVERIFY(g.isRowHidden(3));
        g.scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(g.grid()->fetchedRows() < 5000);
    }

    void printsToPdf()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(120); // more than a page
        for (int r = 1; r <= 120; ++r)
            g.setText(1, r, QStringLiteral("R%1").arg(r));
        g.grid()->setBackColor(-1, 2, QColor(224, 224, 224));
        g.printSettings().PrintOrientation = 2;
        g.printSettings().PrintRowHeaders = false;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("grille.pdf"));
        printer.setOutputFileName(pdf);
        QVERIFY(g.printSheet(&printer));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == "%PDF");
        QVERIFY(file.size() > 1000);
    }

    void exportsASpreadsheetFile()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(3);
        g.setText(1, 1, QStringLiteral("S01"));
        g.setText(2, 1, QStringLiteral("Tournage"));
        g.setText(3, 1, QStringLiteral("7,5"));
        g.setText(5, 1, QStringLiteral("15/06/2026"));
        g.setText(6, 1, QStringLiteral("1"));
        g.setText(1, 2, QStringLiteral("CACHE"));
        g.setRowHidden(2, true);
        const QString file = m_dir.filePath(QStringLiteral("Liste des OF.XLS"));
        const QString log = m_dir.filePath(QStringLiteral("export.log"));
        QVERIFY(g.exportToExcel(file, QStringLiteral("Feuille1"), log));
        QVERIFY(QFile::exists(log));

        const auto member = [&file](const QString &name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
            unzip.waitForFinished();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        QVERIFY(member(QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Feuille1\"")));
        // Texts are written in their cells (the sheet is written row by row).
        const QString strings = member(QStringLiteral("xl/sharedStrings.xml")) + member(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(strings.contains(QStringLiteral("Tournage")));
        QVERIFY(strings.contains(QStringLiteral("Libellé")));
        QVERIFY(!strings.contains(QStringLiteral("CACHE"))); // hidden rows stay out
        const QString sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains(QStringLiteral("<v>7.5</v>")));
        QVERIFY(sheet.contains(QStringLiteral("<v>46188</v>"))); // 15/06/2026 as a date serial
    }

    // A long list is counted when bound: the scroll bar spans every row and Ctrl+End goes
    // to the last one, whose cells show, while only the rows shown are read.
    void longListKnowsItsLength()
    {
        db::Database base = sections(9000);
        auto g = boundGrid(base);
        QTRY_COMPARE(g->grid()->rowCount(), 9000); // counted once the first screen is drawn
        QVERIFY(g->grid()->fetchedRows() < 100);
        const int shown = g->rowAt(g->viewport()->height() - 1) + 1;
        QVERIFY(shown > 0);
        QCOMPARE(g->verticalScrollBar()->maximum(), 9000 - g->verticalScrollBar()->pageStep());
        QVERIFY(g->setActiveCell(1, 1));
        QTest::keyClick(g.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g->activeRow(), 9000);
        const QString last = base.scalar(QStringLiteral("SELECT TSEC_CodSec FROM TSEC ORDER BY TSEC_CodSec DESC LIMIT 1")).toString();
        QCOMPARE(g->grid()->data(g->grid()->index(8999, 0)).toString(), last);
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->grid()->index(8999, 0))));
        QVERIFY(g->grid()->fetchedRows() < 100); // the end was read, not the rows before it
        // A row of the end edited: the rows before it are read in order, then it is written.
        g->setEditModePermanent(false);
        QVERIFY(g->grid()->editText(2, 9000, QStringLiteral("Dernière")));
        QCOMPARE(g->grid()->fetchedRows(), 9000);
        QVERIFY(g->writeChanges());
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec = ?"), {last}).toString(),
                 QStringLiteral("Dernière"));
    }
};

QTEST_MAIN(tst_gridview)
#include "tst_gridview.moc"
