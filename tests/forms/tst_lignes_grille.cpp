// The shared row procedures of the entry grids, one table of cases per procedure.
#include "platform/dberror.h"
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "forms/lignes_grille.h"

#include <QTemporaryDir>
#include <QTest>

using namespace grid;
using Rows = QList<int>;

namespace {

// An unbound entry grid of `rows` rows whose column 1 reads "R1", "R2" ... except the
// rows listed as empty; the listed rows are hidden.
std::unique_ptr<GridView> entryGrid(int rows, const Rows &empty = {}, const Rows &hidden = {})
{
    // Rows count from 1. An empty row gets no setText() at all, and a hidden row keeps its "R<n>"
    // text, so hiding changes what is visible but neither the row count nor the content.
    auto g = std::make_unique<GridView>();
    g->setColumns(gridfixture::sectionColumns());
    g->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        if (!empty.contains(r))
            g->setText(1, r, QStringLiteral("R%1").arg(r));
    for (int r : hidden)
        g->setRowHidden(r, true);
    return g;
}

// Reads column 1 of rows 1 to maxRows(), hidden ones included, so one comparison checks row count,
// order and content together. A row removed from R1, R2, R3 gives a list of two; a row merely
// blanked leaves three entries with "" among them.
QStringList codes(GridView *g)
{
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r)
        out << g->text(1, r);
    return out;
}

} // namespace

// Each slot builds its own grid, calls one procedure on it and compares what is left; a slot named
// X_data fills the table that X is run over, once per row. QTEST compares a value with the column
// of that name, so the expected values stay in the tables. m_scope is optional so that it can be
// built and destroyed around each run.
class tst_lignes_grille : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    // Qt Test calls this before each data row, not once per function, so answers queued and texts
    // recorded in one row do not carry over to the next.
    void init() { m_scope.emplace(); }
    void cleanup()
    {
        m_scope.reset();
        // decimales() changes the default locale of the whole process; without this reset the
        // functions run after it would format numbers by the last locale tried.
        QLocale::setDefault(QLocale::c());
    }

    void lastVisibleRow()
    {
        // With rows 4 and 5 of five hidden, the search from row 1 gives 3. From row 4 only hidden
        // rows remain, and the answer is 0, which is no valid row number.
        auto g = entryGrid(5, {}, {4, 5});
        QCOMPARE(forms::Derniere_Ligne_Visible(g.get(), 1), 3);
        QCOMPARE(forms::Derniere_Ligne_Visible(g.get(), 4), 0);
    }

    void ajoutLigne_data()
    {
        // A row added shows in three ways: one more row, the active cell at column 1 of that row,
        // and the key set to 0. When nothing is added, the key and the active cell must come back
        // unchanged. lastColumn 0 stands for the grid's own last column, here 6; another value
        // replaces it, as in the case where 5 is given and Enter in column 5 adds a row.
        QTest::addColumn<Rows>("hidden");
        QTest::addColumn<Rows>("empty");
        QTest::addColumn<int>("activeRow");
        QTest::addColumn<int>("activeCol");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<int>("rows");      // expected
        QTest::addColumn<int>("keyAfter");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("colAfter");
        QTest::newRow("down on the last row") << Rows{} << Rows{} << 3 << 2 << 40 << 0 << 4 << 0 << 4 << 1;
        // Row 3 has no text, so Down must not stack a second empty row under it: the count stays 3
        // and the key stays 40.
        QTest::newRow("down on an empty last row") << Rows{} << Rows{3} << 3 << 2 << 40 << 0 << 3 << 40 << 3 << 2;
        QTest::newRow("down above the last row") << Rows{} << Rows{} << 2 << 2 << 40 << 0 << 3 << 40 << 2 << 2;
        QTest::newRow("enter in the last column") << Rows{} << Rows{} << 3 << 6 << 13 << 0 << 4 << 0 << 4 << 1;
        QTest::newRow("enter in another column") << Rows{} << Rows{} << 3 << 5 << 13 << 0 << 3 << 13 << 3 << 5;
        QTest::newRow("enter in the given last column") << Rows{} << Rows{} << 3 << 5 << 13 << 5 << 4 << 0 << 4 << 1;
        // The grid has 3 + 2 = 5 rows. Row 3 is the last visible one, so Down there counts as
        // leaving the end, and the new row comes after the hidden ones, as row 6.
        QTest::newRow("hidden rows follow") << Rows{4, 5} << Rows{} << 3 << 1 << 40 << 0 << 6 << 0 << 6 << 1;
        QTest::newRow("other key") << Rows{} << Rows{} << 3 << 1 << 38 << 0 << 3 << 38 << 3 << 1;
    }
    void ajoutLigne()
    {
        QFETCH(Rows, hidden);
        QFETCH(Rows, empty);
        QFETCH(int, activeRow);
        QFETCH(int, activeCol);
        QFETCH(int, key);
        QFETCH(int, lastColumn);
        // One row is added per hidden row, so the hidden numbers must start at 4 for row 3 to
        // remain the last visible row.
        auto g = entryGrid(3 + int(hidden.size()), empty, hidden);
        QVERIFY(g->setActiveCell(activeCol, activeRow));
        // The key goes in by reference and may be set to 0. QFETCH made a local copy, so the table
        // itself is not altered, and the copy is compared with keyAfter below.
        forms::Grille_AjoutLigne(g.get(), key, lastColumn);
        QTEST(g->maxRows(), "rows");
        QTEST(key, "keyAfter");
        QTEST(g->activeRow(), "rowAfter");
        QTEST(g->activeCol(), "colAfter");
    }

    void supprLigneVide_data()
    {
        QTest::addColumn<Rows>("empty");
        QTest::addColumn<Rows>("hidden");
        QTest::addColumn<int>("activeRow");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("filled row stays") << Rows{} << Rows{} << 2 << true
                                          << QStringList{"R1", "R2", "R3"};
        QTest::newRow("empty row removed") << Rows{2} << Rows{} << 2 << true << QStringList{"R1", "R3"};
        // Without saving by itself the grid still ends in a blank row: R1, R3 and "" make three
        // rows, where the case above leaves two.
        QTest::newRow("empty row, no save by itself") << Rows{2} << Rows{} << 2 << false
                                                      << QStringList{"R1", "R3", ""};
        QTest::newRow("empty last row dropped") << Rows{3} << Rows{} << 3 << true << QStringList{"R1", "R2"};
        QTest::newRow("only hidden rows follow") << Rows{2} << Rows{3} << 2 << true << QStringList{"R1", ""};
    }
    void supprLigneVide()
    {
        QFETCH(Rows, empty);
        QFETCH(Rows, hidden);
        QFETCH(int, activeRow);
        QFETCH(bool, autoSave);
        auto g = entryGrid(3, empty, hidden);
        // Set before the call, because the number of rows left after the removal depends on it.
        g->setAutoSave(autoSave);
        QVERIFY(g->setActiveCell(1, activeRow));
        forms::Grille_SupprLigneVide(g.get());
        QTEST(codes(g.get()), "after");
    }

    void supprLigneVideWithoutActiveRow()
    {
        // No cell is made active here. Both rows are empty and would qualify, yet the count must
        // stay 2, since there is no current row to remove.
        auto g = entryGrid(2, {1, 2});
        forms::Grille_SupprLigneVide(g.get());
        QCOMPARE(g->maxRows(), 2);
    }

    void leavingAnEmptyBoundRowRemovesIt()
    {
        // Follows an empty row through its whole life on a bound grid: Down on row 2 adds row 3,
        // moving to row 1 without typing anything removes it, and the table still holds its two
        // records.
        QTemporaryDir dir;
        db::Database base = gridfixture::sections(dir, QStringLiteral("plan.db"), 2);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("TSEC")));
        // Connected before the first move so that later moves pass through it. The test on newRow
        // keeps a move between two columns of one row from removing a row that is still being
        // filled in. The grid is also the context object, so the connection ends with it.
        connect(&g, &GridView::leaveCell, &g, [&g](int, int row, int, int newRow, bool *) {
            if (newRow != row)
                forms::Grille_SupprLigneVide(&g);
        });
        QVERIFY(g.setActiveCell(1, 2));
        int down = 40;
        forms::Grille_AjoutLigne(&g, down);
        QCOMPARE(g.maxRows(), 3);
        QVERIFY(g.setActiveCell(1, 1)); // the new row is left empty
        QCOMPARE(g.maxRows(), 2);
        // Counted in the table and not in the grid, to show that the empty row was not stored
        // either.
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 2);
    }

    // A delete the data base cannot make (a file kept read-only) says why, in French.
    void supprLignesOnAReadOnlyBase()
    {
        QTemporaryDir dir;
        // The file is created through a writable connection, which is closed before the same file
        // is opened again for reading only.
        gridfixture::sections(dir, QStringLiteral("plan.db"), 2).close();
        db::Database base = db::Database::open(dir.filePath(QStringLiteral("plan.db")), true);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("TSEC")));
        QVERIFY(g.setActiveCell(1, 1));
        forms::Grille_SelectLigne(&g, 1, 0);
        // The answer is queued before the call because the question is asked and answered inside
        // it.
        m_scope->prompts->answer(ui::Answer::Yes);
        QVERIFY(!forms::Grille_SupprLignes(&g));
        // The first text is the confirmation and the second the refusal: the base is found to be
        // read-only after the user has said yes.
        QCOMPARE(m_scope->prompts->texts().size(), 2);
        const QString refus = m_scope->prompts->texts().at(1);
        // The "\r" shows that the message goes on after its first sentence, with the reason and a
        // detail. In supprLignesRefusedByTheDataBase() that sentence must stand alone.
        QVERIFY2(refus.startsWith(QStringLiteral("Cette fiche ne peut pas être supprimée\r"))
                     && refus.contains(QStringLiteral("lecture seule")) && refus.contains(QStringLiteral("(Détail : ")),
                 qPrintable(refus));
        QCOMPARE(g.maxRows(), 2);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 2);
    }

    void insereLigne_data()
    {
        QTest::addColumn<bool>("block");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("no selection") << false << QStringList{"R1", "R2", "R3"};
        // The blank row goes in above the selected one, so R2 moves from row 2 to row 3.
        QTest::newRow("row 2 selected") << true << QStringList{"R1", "", "R2", "R3"};
    }
    void insereLigne()
    {
        QFETCH(bool, block);
        auto g = entryGrid(3);
        // The key check at the end depends on the keyboard focus, so the grid has to be exposed
        // first, then activated and focused.
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        g->activateWindow();
        g->setFocus();
        QList<int> keys;
        // Records the code of each key the grid receives; the signal hands over a pointer, so the
        // value is copied out at once.
        connect(g.get(), &GridView::keyDown, g.get(), [&keys](int *key, Qt::KeyboardModifiers) { keys << *key; });
        QVERIFY(g->setActiveCell(1, 2));
        if (block)
            forms::Grille_SelectLigne(g.get(), 2, 0);
        forms::Grille_InsereLigne(g.get());
        QTEST(codes(g.get()), "after");
        QVERIFY(!g->isBlockSelected());
        QCoreApplication::processEvents(); // the Delete key sent reaches the grid afterwards
        // Code 46 is expected only when a row was selected and some widget holds the focus. On a
        // platform that gives the window no focus, the same line requires that the key did not
        // arrive, so the test holds there too.
        QCOMPARE(keys.contains(46), block && QApplication::focusWidget() != nullptr);
    }

    void selectLigne_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("selected");
        QTest::newRow("row header") << 0 << true;
        QTest::newRow("data cell") << 3 << false;
    }
    void selectLigne()
    {
        QFETCH(int, col);
        auto g = entryGrid(3);
        // A block on row 1 exists beforehand. The data cell case thus proves that the old block is
        // cleared, and the header case that it moves to row 2.
        g->selectBlock(0, 1, 6, 1);
        forms::Grille_SelectLigne(g.get(), 2, col);
        QTEST(g->isBlockSelected(), "selected");
        // A block row and permanent edit mode are checked only for column 0, where a selection is
        // expected.
        if (col == 0) {
            QCOMPARE(g->blockRow(), 2);
            QVERIFY(g->editModePermanent());
        }
    }

    void supprLignes_data()
    {
        // The first seven columns set the scene or give the return value; the last four describe
        // the grid and the prompts afterwards. Where the active cell lands depends on what remains
        // below the deleted row, which is what the cases vary.
        QTest::addColumn<bool>("block");
        QTest::addColumn<int>("answer"); // 1 yes, 0 no
        QTest::addColumn<int>("rows");
        QTest::addColumn<Rows>("hidden");
        QTest::addColumn<int>("activeRow");
        QTest::addColumn<bool>("lockCol1");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("colAfter");
        QTest::addColumn<int>("questions");
        QTest::newRow("no selection") << false << 1 << 3 << Rows{} << 2 << false << false
                                      << QStringList{"R1", "R2", "R3"} << 2 << 1 << 0;
        QTest::newRow("answer no") << true << 0 << 3 << Rows{} << 2 << false << false
                                   << QStringList{"R1", "R2", "R3"} << 2 << 1 << 1;
        // R3 moves up into row 2, so the active row keeps its number but now shows another record.
        QTest::newRow("answer yes") << true << 1 << 3 << Rows{} << 2 << false << true << QStringList{"R1", "R3"} << 2
                                    << 1 << 1;
        QTest::newRow("last row: the one above") << true << 1 << 3 << Rows{} << 3 << false << true
                                                 << QStringList{"R1", "R2"} << 2 << 1 << 1;
        // Hidden R3 moves up to row 2 and stays hidden, so the active cell has to go up to row 1.
        QTest::newRow("hidden below: the one above") << true << 1 << 3 << Rows{3} << 2 << false << true
                                                     << QStringList{"R1", "R3"} << 1 << 1 << 1;
        // The grid is not left without rows: the deleted row is replaced by a blank one, so the
        // count is still 1.
        QTest::newRow("only row: a new empty one") << true << 1 << 1 << Rows{} << 1 << false << true
                                                   << QStringList{""} << 1 << 1 << 1;
        // The answer is no, so nothing is deleted, yet the active cell still moves from column 1
        // to column 2: the cursor is put back on an unlocked column after a refusal as well.
        QTest::newRow("locked code: first unlocked column") << true << 0 << 3 << Rows{} << 2 << true << false
                                                            << QStringList{"R1", "R2", "R3"} << 2 << 2 << 1;
    }
    void supprLignes()
    {
        QFETCH(bool, block);
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(Rows, hidden);
        QFETCH(int, activeRow);
        QFETCH(bool, lockCol1);
        auto g = entryGrid(rows, {}, hidden);
        if (lockCol1)
            g->setLock(1, -1, true);
        QVERIFY(g->setActiveCell(1, activeRow));
        if (block)
            forms::Grille_SelectLigne(g.get(), activeRow, 0);
        // Queued even when no question should come; the "questions" column then shows whether one
        // was asked.
        m_scope->prompts->answer(answer ? ui::Answer::Yes : ui::Answer::No);
        QTEST(forms::Grille_SupprLignes(g.get()), "result");
        QTEST(codes(g.get()), "after");
        // QTEST needs the very type the column was declared with, hence the cast of the list's
        // size to int.
        QTEST(int(m_scope->prompts->shown().size()), "questions");
        // With no selection nothing was asked, and first() on an empty list would fail, so the
        // details are checked only after a question.
        if (!m_scope->prompts->shown().isEmpty()) {
            QCOMPARE(m_scope->prompts->texts().first(), QStringLiteral("Confirmez-vous la suppression?"));
            QCOMPARE(m_scope->prompts->shown().first().buttons, ui::Buttons::YesNo);
            QVERIFY(!g->isBlockSelected());
            QTEST(g->activeRow(), "rowAfter");
            QTEST(g->activeCol(), "colAfter");
            QCOMPARE(g->changeMade(), answer == 1);
        }
    }

    void supprLignesRefusedByTheDataBase()
    {
        QTemporaryDir dir;
        db::Database base = gridfixture::sections(dir, QStringLiteral("plan.db"), 2);
        // RAISE(ABORT) in a BEFORE DELETE trigger makes SQLite refuse the delete while reads still
        // work, so the grid loads normally and the failure comes only after the confirmation.
        base.execute(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON TSEC BEGIN SELECT RAISE(ABORT, 'refus'); END"));
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("TSEC")));
        QVERIFY(g.setActiveCell(1, 1));
        forms::Grille_SelectLigne(&g, 1, 0);
        m_scope->prompts->answer(ui::Answer::Yes);
        QVERIFY(!forms::Grille_SupprLignes(&g));
        // Compared whole: the trigger's own word "refus" must not show up in what the user reads.
        QCOMPARE(m_scope->prompts->texts(), (QStringList{QStringLiteral("Confirmez-vous la suppression?"),
                                                 QStringLiteral("Cette fiche ne peut pas être supprimée")}));
        // Grid and table must agree after the failure: the row refused by the base may not vanish
        // from the screen.
        QCOMPARE(g.maxRows(), 2);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 2);
    }

    void decimales_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        // Only the decimal sign follows the locale. The thousands are set apart by a blank in both
        // cases, even for the United States: 1234.5 reads "1 234,50" or "1 234.50".
        QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France) << QStringLiteral("1 234,50");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("1 234.50");
    }
    void decimales()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        QWidget window;
        // The window owns the grid and deletes it. The procedure is given the window, so it has to
        // find the grid among its children.
        auto *g = new GridView(&window);
        QList<Column> columns = gridfixture::sectionColumns();
        // A seventh column, also of decimal type, shows that the treatment does not stop at the
        // first such column, number 3.
        columns << floatColumn(QStringLiteral("F"), {}, 1);
        g->setColumns(columns);
        g->setMaxRows(1);
        g->setText(3, 1, QStringLiteral("1234.5"));
        forms::Grille_Decimales(&window);
        QTEST(g->text(3, 1), "shown");
        QCOMPARE(g->grid()->column(7).decimalChar, g->grid()->column(3).decimalChar);
        QCOMPARE(g->grid()->column(1).decimalChar, QLatin1Char('.')); // other columns untouched
        // A comma is typed under both locales and must give 2.25 each time, so entry is not tied
        // to the sign displayed.
        QVERIFY(g->grid()->editText(3, 1, QStringLiteral("2,25")));
        QCOMPARE(g->grid()->cell(3, 1).toDouble(), 2.25);
    }
};

// Grids are widgets and need a QApplication, which this macro creates. The .moc file is included
// after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_lignes_grille)
#include "tst_lignes_grille.moc"
