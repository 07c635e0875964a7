// The grid tool dispatcher on an order list: the initial condition kept in the calling
// window's Tag, the refusal of a column without field, the column marker, the right
// click's routes, the export to a spreadsheet and the print to a PDF file.
#include "listeof.h"
#include "platform/filechoice.h"
#include "platform/printpreview.h"
#include "shell/etat.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fcherche.h"
#include "tools/fselect.h"
#include "tools/outil_grille.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace tools;

namespace {

// Drives the grid tools through their dispatcher and through right clicks, on a list of orders
// shown in a window. Using a tool splits the list's query into the shared tool block, and the
// first split also stores the query's condition in the window's Tag. The tests read back that
// block, the Tag, the grid's active cell and header marks, the scripted prompts and the files
// written. The order database is opened once for the whole class, while prompts are renewed for
// each data row. Handlers for modal windows must be registered before the action that opens them.
QString unzipped(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Reads the Tag through the tools' own accessor. It is empty until a tool has split the query,
// then "***" for a query without condition, or the condition itself.
QString tag(const listeof::Fenetre &f)
{
    return Condition_Initiale(&f.window);
}

} // namespace

class tst_outil_grille : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all the tests; they change the query of their own list, not the orders, so the
    // expected row counts hold in any order of execution.
    db::Database m_base;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    // Valid only between init() and cleanup(), since the scope behind it is replaced for each data
    // row.
    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }

private slots:
    void initTestCase() { m_base = listeof::base(m_dir); }
    void init() { m_prompts = std::make_unique<fixture::PromptsScope>(); }
    void cleanup() { m_prompts.reset(); }

    // The "***" marker separates "already read, no condition" from an empty Tag, which means "not
    // read yet". The stored condition is in capitals, quoted value included: 'abc' becomes 'ABC'.
    void initialConditionIsSetOnce_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("tag");
        QTest::newRow("no condition") << listeof::requete << "***";
        QTest::newRow("condition") << "select * from TOFA where TOFA_CodArt = 'abc' order by TOFA_NUMOF DESC"
                                   << "TOFA_CODART = 'ABC'";
    }

    void initialConditionIsSetOnce()
    {
        QFETCH(QString, query);
        listeof::Fenetre f(m_base, query);
        QCOMPARE(tag(f), QString());
        // Both queries give the same SELECT and ORDER BY parts, so these two checks hold for
        // either data row.
        Outil_Grille(shell::Vue_Etat(), 99, f.grille); // no tool, but the split and the Tag
        QTEST(tag(f), "tag");
        QCOMPARE(Bloc_Outil().OG_Select, QStringLiteral("SELECT * FROM TOFA"));
        QCOMPARE(Bloc_Outil().OG_OrderBy, QStringLiteral("TOFA_NUMOF DESC"));

        // A later use on another query leaves it as it is.
        f.grille->setRecordSource(QStringLiteral("select * from TOFA where TOFA_Qte > 5"));
        Outil_Grille(shell::Vue_Etat(), 99, f.grille);
        QCOMPARE(Bloc_Outil().OG_Where, QStringLiteral("TOFA_QTE > 5"));
        // The tool block follows the new query, but the Tag must still hold the condition of the
        // first one, or the list's starting point would be lost.
        QTEST(tag(f), "tag");
        QCOMPARE(prompts().shown().size(), 0);
    }

    // The cell is given as column then row, so (4, 2) means column 4. Reading it fills the block
    // with the column's field, title and cell type, even though action 99 runs no tool.
    void columnReadForTheTool()
    {
        listeof::Fenetre f(m_base);
        QVERIFY(f.grille->setActiveCell(4, 2));
        Outil_Grille(shell::Vue_Etat(), 99, f.grille);
        const Bloc_Outil_Grille &og = Bloc_Outil();
        QCOMPARE(og.OG_Col, 4);
        QCOMPARE(og.OG_Champ, QStringLiteral("TOFA_Qte"));
        QCOMPARE(og.OG_Titre, QStringLiteral("Quantité"));
        QCOMPARE(og.OG_TypeCellule, short(2));
        QCOMPARE(og.OG_Grille, nullptr); // cleared once the tool is done
    }

    // The three actions work on the field behind the active column, so each must refuse column 8,
    // which has none, with one beep and one message.
    void columnWithoutFieldIsRefused_data()
    {
        QTest::addColumn<short>("action");
        QTest::newRow("selection") << outil::Selection;
        QTest::newRow("search") << outil::Recherche;
        QTest::newRow("sort") << outil::Classement;
    }

    void columnWithoutFieldIsRefused()
    {
        QFETCH(short, action);
        listeof::Fenetre f(m_base);
        QVERIFY(f.grille->setActiveCell(8, 1));
        Outil_Grille(shell::Vue_Etat(), action, f.grille);
        QCOMPARE(prompts().beeps(), 1);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Opération impossible sur cette colonne.")});
        // The query was split before the column was refused, so the Tag is already set.
        QCOMPARE(tag(f), QStringLiteral("***"));
    }

    // Clearing stops at the first italic header found from the left: with 2 and 5 in italics and
    // column 3 active, 2 is cleared, 3 is marked and 5 stays. Code that keeps a single mark at a
    // time therefore sees the mark move.
    void markerClearsTheLeftmostItalicHeader()
    {
        listeof::Fenetre f(m_base);
        f.grille->setHeaderItalic(2, true);
        f.grille->setHeaderItalic(5, true);
        QVERIFY(f.grille->setActiveCell(3, 1));
        Marque_Colonne(f.grille);
        QVERIFY(!f.grille->headerItalic(2));
        QVERIFY(f.grille->headerItalic(3));
        QVERIFY(f.grille->headerItalic(5));
    }

    void rightClickRoutes()
    {
        listeof::Fenetre f(m_base);
        // Connects the grid's right click to the tools; the signals emitted below would otherwise
        // have no effect on them.
        Brancher_Outils(shell::Vue_Etat(), f.grille);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));

        // The row headers: nothing at all.
        emit f.grille->rightClick(0, 2, QPoint(5, 40));
        // Column 0 is the row header. The Tag is still empty, which shows that the query was not
        // even split.
        QCOMPARE(tag(f), QString());

        // A data cell: it becomes the active cell, its header is marked, the search runs on it.
        fixture::Quand_Modale<FCHERCHE>(this, [](FCHERCHE &fenetre) { fenetre.Cmd_FinCherche->click(); });
        emit f.grille->rightClick(3, 2, QPoint(200, 40));
        QCOMPARE(f.grille->activeCol(), 3);
        QCOMPARE(f.grille->activeRow(), 2);
        QVERIFY(f.grille->headerItalic(3));
        QCOMPARE(Bloc_Outil().OG_Champ, QStringLiteral("TOFA_CodArt"));
        QCOMPARE(tag(f), QStringLiteral("***"));
        // The click position kept in the block is back to zero once the tool is done.
        QCOMPARE(Bloc_Outil().OG_X, 0);
        QCOMPARE(Bloc_Outil().OG_Y, 0);

        // A column header: the selection window on that column, in the row already active.
        QString caption;
        fixture::Quand_Modale<FSELECT>(this, [&](FSELECT &w) { caption = w.windowTitle(); });
        // Row 0 is the column header: the active column changes to 4, but the active row stays at
        // 2 from the click before. The italic mark moves from 3 to 4.
        emit f.grille->rightClick(4, 0, QPoint(300, 5));
        QCOMPARE(caption, QStringLiteral("Sélection sur [Quantité]"));
        QCOMPARE(f.grille->activeCol(), 4);
        QCOMPARE(f.grille->activeRow(), 2);
        QVERIFY(!f.grille->headerItalic(3));
        QVERIFY(f.grille->headerItalic(4));
        QCOMPARE(Bloc_Outil().OG_Champ, QStringLiteral("TOFA_Qte"));
    }

    // Sends a real context menu event instead of the grid's own signal, to cover the step from a
    // mouse position to a column and row.
    void cellRightClickReachesTheTools()
    {
        listeof::Fenetre f(m_base);
        Brancher_Outils(shell::Vue_Etat(), f.grille);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QWidget *cells = f.grille->viewport();
        // The view counts columns and rows from 0 and the grid from 1: view column 2 and row 3 are
        // the grid's column 3 and row 4. The 5 pixels put the point inside the cell, off its
        // border.
        const QPoint at(f.grille->columnViewportPosition(2) + 5, f.grille->rowViewportPosition(3) + 5);
        // The event is addressed to the viewport, so its position is in viewport coordinates, with
        // the matching global one beside it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
        fixture::Quand_Modale<FCHERCHE>(this, [](FCHERCHE &fenetre) { fenetre.Cmd_FinCherche->click(); });
        QApplication::sendEvent(cells, &event);
        QCOMPARE(f.grille->activeCol(), 3);
        QCOMPARE(f.grille->activeRow(), 4);
        QCOMPARE(Bloc_Outil().OG_Champ, QStringLiteral("TOFA_CodArt"));
    }

    void exportAfterYes_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("orders") << false;
        QTest::newRow("empty list") << true;
    }

    void exportAfterYes()
    {
        QFETCH(bool, empty);
        QTemporaryDir here;
        const QString previous = QDir::currentPath();
        // The export writes to the current folder, so the test moves to an empty one of its own.
        // The old folder comes back before the checks, since a failed check leaves the method at
        // once.
        QDir::setCurrent(here.path());
        // No order has a negative quantity, so this condition gives an empty list, which must
        // still produce a file.
        listeof::Fenetre f(m_base, empty ? QStringLiteral("select * from TOFA where TOFA_Qte < 0") : listeof::requete);
        if (!empty)
            QVERIFY(f.grille->setActiveCell(2, 3));
        prompts().answer(ui::Answer::Yes);
        Outil_Grille(shell::Vue_Etat(), outil::Export, f.grille);
        QDir::setCurrent(previous);

        const QString file = here.filePath(QStringLiteral("Liste des OF.xlsx"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(prompts().texts(),
                 QStringList({QStringLiteral("Confirmez-vous la création du fichier Excel ?"),
                              QStringLiteral("Votre fichier Excel a été créé dans ") + QDir::toNativeSeparators(here.path())
                                  + QStringLiteral("   sous le nom :  Liste des OF.xlsx")}));
        QVERIFY(unzipped(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Feuille1\"")));
        const QString sheet = unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains(QStringLiteral("N° OF")));
        QVERIFY(sheet.contains(QStringLiteral("Quantité")));
        // The count includes the header row: one row for the empty list, and 1 + 5 for the five
        // orders.
        QCOMPARE(sheet.count(QStringLiteral("<row ")), empty ? 1 : 6);
        if (!empty) { // the active cell stays where it was
            // XML allows an apostrophe in text either as it is or as an entity, so both forms are
            // accepted.
            QVERIFY(sheet.contains(QStringLiteral("O&apos;BRIEN")) || sheet.contains(QStringLiteral("O'BRIEN")));
            QCOMPARE(f.grille->activeRow(), 3);
            QCOMPARE(f.grille->activeCol(), 2);
        }
    }

    void exportAfterNoWritesNothing()
    {
        QTemporaryDir here;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(here.path());
        listeof::Fenetre f(m_base);
        QVERIFY(f.grille->setActiveCell(3, 4));
        prompts().answer(ui::Answer::No);
        Outil_Grille(shell::Vue_Etat(), outil::Export, f.grille);
        QDir::setCurrent(previous);
        // Hidden files are listed too, so a temporary file left behind would also fail the test.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The question is the only message: after No there is no report of a created file.
        QCOMPARE(prompts().texts().size(), 1);
        QCOMPARE(f.grille->activeRow(), 4);
        QCOMPARE(tag(f), QString()); // the export splits nothing
    }

    void printGoesToAPdfFile()
    {
        listeof::Fenetre f(m_base);
        const QString pdf = m_dir.filePath(QStringLiteral("liste.pdf"));
        ui::setSaveFileChooser([&](const QString &, const QString &proposed, const QString &) {
            // QCOMPARE returns without a value when it fails, which does not compile in a lambda
            // that returns a path; the inner lambda gives it a void function to leave.
            [&] { QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Liste des OF.pdf")); }();
            return std::optional<QString>(pdf);
        });
        int pages = 0;
        bool saved = false;
        // Saving from inside the preview is what calls the file chooser installed above, so both
        // must be in place before the print starts.
        fixture::Quand_Modale<ui::PrintPreview>(this, [&](ui::PrintPreview &apercu) {
            pages = apercu.pageCount();
            saved = apercu.saveAsPdf();
        });
        Outil_Grille(shell::Vue_Etat(), outil::Impression, f.grille);
        // The chooser captures the local path by reference, so it is removed before the method can
        // end.
        ui::setSaveFileChooser({});
        QCOMPARE(pages, 1);
        QVERIFY(saved);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // The hidden part file beside the target must be gone once the PDF is saved.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral(".liste.pdf.part"))));
        const grid::PrintSettings &s = f.grille->printSettings();
        QVERIFY(s.PrintColHeaders && !s.PrintRowHeaders && s.PrintGrid && s.PrintBorder && !s.PrintColor);
        QCOMPARE(s.PrintOrientation, 2);
        // Unlike the export, the print splits the query, so the Tag is set.
        QCOMPARE(tag(f), QStringLiteral("***"));
    }
};

QTEST_MAIN(tst_outil_grille)
#include "tst_outil_grille.moc"
