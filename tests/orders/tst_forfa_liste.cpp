// The grid tools on the order window's list of the demo family's orders, driven from its
// tool buttons and its right click: select, narrow, restore, print to a PDF file, export.
#include "demo/demodata.h"
#include "explosionfixture.h"
#include "orders/forfa.h"
#include "platform/filechoice.h"
#include "platform/gridview.h"
#include "platform/printpreview.h"
#include "support/basesof.h"
#include "support/modale.h"
#include "support/runstate.h"
#include "tools/fcherche.h"
#include "tools/fclasse.h"
#include "tools/fselect.h"
#include "tools/selection.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace tools;
using orders::FORFA;

// One demo family is filled once and shared by all the tests, which change the list's query and
// not its orders; each test opens its own window. Expected counts are asked of the plan data base,
// so they follow the demo data. The tool buttons are 0 select, 1 search, 2 sort, 3 print and 4
// export, and the modal window each one opens is driven by a hook armed before the click.
class tst_forfa_liste : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_famille;
    std::optional<fixture::RunState> m_etat;
    // A separate access to the plan data base, used to work out what the list should show.
    db::Database m_plan;
    // Points into m_famille and owns nothing, so it is valid only until cleanupTestCase.
    fixture::PromptsScope *m_prompts = nullptr;

    // The condition is added right behind the table name, so it has to begin with a space; an
    // empty one counts all the orders.
    qint64 count(const QString &where, const db::Values &params = {})
    {
        return m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA") + where, params).toLong();
    }

    // One launch of the selection window opened by the tool button.
    void selectionne(FORFA &w, int col, int op, const QString &value)
    {
        // The selection applies to the active cell's column, and a cell can be made active only if
        // there is a row. With no row the column given is not used.
        if (w.DBG_Liste->grid()->rowCount() > 0)
            QVERIFY(w.DBG_Liste->setActiveCell(col, 1));
        fixture::Quand_Modale<FSELECT>(this, [&](FSELECT &f) {
            f.DBC3_SELECTION->setCurrentIndex(op);
            QTest::keyClicks(f.CTX3_SELECTION, value);
            QTest::mouseClick(f.Cmd_GoSelection, Qt::LeftButton);
        });
        QTest::mouseClick(w.Cmd_ToolBar.at(0), Qt::LeftButton);
    }

    // The rows are counted to the end first, so that rowCount gives the full total.
    static int lignes(FORFA &w)
    {
        w.DBG_Liste->grid()->countRows();
        return w.DBG_Liste->grid()->rowCount();
    }

private slots:
    void initTestCase()
    {
        m_famille = std::make_unique<fixture::ExplosionSession>();
        // The demo orders are written before the session opens the family.
        demo::remplirFamille(m_famille->family());
        m_etat.emplace(*m_famille);
        QVERIFY(m_famille->ouvre());
        m_plan = m_famille->open(m_famille->family().planPath);
        m_prompts = m_famille.get();
        // Guards the other tests: on a nearly empty list, selecting and restoring would prove
        // little.
        QVERIFY(count(QString()) > 20);
    }
    void cleanupTestCase()
    {
        m_etat.reset();
        m_famille.reset();
    }
    // The prompts outlive each test here, so texts left by one would be counted in the next.
    void init() { m_prompts->prompts->clear(); }

    void selectNarrowRestore()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int toutes = lignes(w);
        QCOMPARE(toutes, count(QString()));
        // Typed in lower case on purpose: the selection has to ignore case, as the count below
        // does with upper on both sides.
        const QString prefixe = w.DBG_Liste->text(3, 1).left(2).toLower();

        selectionne(w, 3, operateur::CommencantPar, prefixe);
        const qint64 articles = count(QStringLiteral(" WHERE upper(substr(TOFA_CodArt, 1, 2)) = upper(?)"), {prefixe});
        QCOMPARE(lignes(w), articles);
        QCOMPARE(w.DBG_Liste->activeRow(), 1);
        QCOMPARE(w.DBG_Liste->activeCol(), 3);

        // A second selection narrows the first. "non" on this yes/no column becomes "not
        // TOFA_EDITE", joined to the article condition with "and".
        selectionne(w, 8, operateur::EgalA, QStringLiteral("non"));
        QCOMPARE(lignes(w), count(QStringLiteral(" WHERE upper(substr(TOFA_CodArt, 1, 2)) = upper(?) AND NOT TOFA_EDITE"),
                                  {prefixe}));
        QVERIFY(w.DBG_Liste->recordSource().contains(QStringLiteral(" and not TOFA_EDITE")));

        // An empty value drops both conditions at once and brings back the list's first query, its
        // order included.
        selectionne(w, 1, operateur::EgalA, QString());
        QCOMPARE(lignes(w), toutes);
        QCOMPARE(w.DBG_Liste->recordSource(), QStringLiteral("SELECT * FROM TOFA Order by TOFA_NUMOF DESC;"));
        QCOMPARE(m_prompts->prompts->shown().size(), 0);
    }

    // Sort, refine, then search an article value by value down to the end of the list.
    void sortRefineAndSearch()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.DBG_Liste->setActiveCell(3, 1));
        fixture::Quand_Modale<FCLASSE>(this, [](FCLASSE &f) {
            // The second option sorts downwards. This sort replaces the list's own order by
            // number.
            f.FND3_OPTClasser[1]->setChecked(true);
            QTest::mouseClick(f.Cmd_GoClasser, Qt::LeftButton);
        });
        QTest::mouseClick(w.Cmd_ToolBar.at(2), Qt::LeftButton);
        QCOMPARE(w.DBG_Liste->recordSource(), QStringLiteral("SELECT * FROM TOFA Order by TOFA_CodArt DESC;"));
        QVERIFY(w.DBG_Liste->setActiveCell(1, 1));
        fixture::Quand_Modale<FCLASSE>(this, [](FCLASSE &f) {
            // Ticked, the new column is added behind the sort already there: article downwards,
            // then order number.
            f.CHK_TYPTRI->setChecked(true);
            QTest::mouseClick(f.Cmd_GoClasser, Qt::LeftButton);
        });
        QTest::mouseClick(w.Cmd_ToolBar.at(2), Qt::LeftButton);
        QCOMPARE(w.DBG_Liste->recordSource(),
                 QStringLiteral("SELECT * FROM TOFA Order by TOFA_CODART DESC, TOFA_NumOF;"));

        // The list is sorted by article, so the orders of the first row's article fill rows 1 to n
        // without a gap.
        const QString article = w.DBG_Liste->text(3, 1);
        QVERIFY(w.DBG_Liste->setActiveCell(3, 1));
        QList<int> trouvees;
        fixture::Quand_Modale<FCHERCHE>(this, [&](FCHERCHE &f) {
            f.FND3_OPTRECH[0]->setChecked(true);
            QTest::keyClicks(f.CTX3_CHERCHE, article.toLower());
            // Searches until the end message appears; the limit of 1000 keeps the test from
            // running for ever if it never does.
            while (m_prompts->prompts->shown().isEmpty() && trouvees.size() < 1000) {
                QTest::mouseClick(f.Cmd_GoCherche, Qt::LeftButton);
                // Noted after the last, failing launch too. With 3 orders of the article the list
                // holds rows 1, 2 and 3, then a fourth entry, which the loop below leaves out.
                trouvees << w.DBG_Liste->activeRow();
            }
            QTest::mouseClick(f.Cmd_FinCherche, Qt::LeftButton);
        });
        QTest::mouseClick(w.Cmd_ToolBar.at(1), Qt::LeftButton);
        const qint64 n = count(QStringLiteral(" WHERE TOFA_CodArt = ?"), {article});
        QCOMPARE(trouvees.size(), n + 1); // the last launch finds no more
        for (int i = 0; i < n; ++i)
            QCOMPARE(trouvees.at(i), i + 1); // the list is sorted by article
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Elément non trouvé. Fin de la recherche."});
    }

    void rightClickOnAHeaderOpensTheSelection()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *header = w.DBG_Liste->horizontalHeader();
        // The middle of section 2. Header sections count from 0 and the grid's columns from 1, so
        // this is column 3, the one checked for italics at the end.
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QString caption;
        fixture::Quand_Modale<FSELECT>(this, [&](FSELECT &f) { caption = f.windowTitle(); });
        // Sent by hand, as a simulated right click need not bring a context menu event with it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
        QCOMPARE(caption, QStringLiteral("Sélection sur [Code article]"));
        QVERIFY(w.DBG_Liste->headerItalic(3));
    }

    void printAndExport()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QTemporaryDir ici;
        const QString avant = QDir::currentPath();
        // The export writes under a bare file name, so it lands in the current directory, here a
        // temporary one.
        QDir::setCurrent(ici.path());
        const QString pdf = ici.filePath(QStringLiteral("liste.pdf"));
        // Answers the save dialog with the PDF path when the preview saves. It refers to a local
        // variable, so it is removed as soon as the preview is closed.
        ui::setSaveFileChooser([&](const QString &, const QString &, const QString &) { return std::optional<QString>(pdf); });
        int pages = 0;
        fixture::Quand_Modale<ui::PrintPreview>(this, [&](ui::PrintPreview &p) {
            pages = p.pageCount();
            p.saveAsPdf();
        });
        QTest::mouseClick(w.Cmd_ToolBar.at(3), Qt::LeftButton);
        ui::setSaveFileChooser({});
        m_prompts->prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w.Cmd_ToolBar.at(4), Qt::LeftButton);
        // Put back before the first check, because a failed check returns at once and would leave
        // the other tests in a deleted directory.
        QDir::setCurrent(avant);

        QVERIFY(pages >= 1);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(QFileInfo::exists(ici.filePath(QStringLiteral("Liste des OF.xlsx"))));
        // The export's question and its closing message; the preview and its PDF add none.
        QCOMPARE(m_prompts->prompts->texts().size(), 2);
        QVERIFY(m_prompts->prompts->texts().at(1).endsWith(QStringLiteral("sous le nom :  Liste des OF.xlsx")));
    }

    // An empty selection empties the list on screen: no row left to open, the record tab
    // shows no order.
    void emptySelectionEmptiesTheList()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(lignes(w) > 0);
        selectionne(w, 1, operateur::EgalA, QStringLiteral("9"));
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Sélection vide."});
        // The model, the row header and the view are each checked, as a row could stay on screen
        // after the model has lost it.
        QCOMPARE(w.DBG_Liste->model()->rowCount(), 0);
        QCOMPARE(w.DBG_Liste->verticalHeader()->count(), 0);
        QVERIFY(!w.DBG_Liste->indexAt(QPoint(5, 5)).isValid());
        QCOMPARE(w.numeroCourant(), QString());
        // Asked for a row that no longer exists, the window has to stay on the list tab.
        w.Ouvre_Fiche(1);
        QCOMPARE(w.SST_Onglet->currentIndex(), 0);
    }

    void printOfAnEmptyListShowsNothing()
    {
        FORFA w(shell::Vue_Etat(), fixture::Stock_OF_Run());
        selectionne(w, 1, operateur::EgalA, QStringLiteral("ZZZZZZ"));
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Sélection vide."});
        bool shown = false;
        fixture::Quand_Modale<ui::PrintPreview>(this, [&](ui::PrintPreview &) { shown = true; });
        QTest::mouseClick(w.Cmd_ToolBar.at(3), Qt::LeftButton);
        // Gives a preview opened late the time to appear; checked at once, its absence would prove
        // nothing.
        QTest::qWait(30);
        QVERIFY(!shown);
    }
};

QTEST_MAIN(tst_forfa_liste)
#include "tst_forfa_liste.moc"
