// The sort window driven as a user would, the messages scripted, on the order list
// "select * from TOFA order by TOFA_NUMOF DESC" (quantities: 000001 10, 000002 12.5,
// 000003 1.5, 000004 100, 000005 5).

#include "bloc_outil.h"
#include "listeof.h"
#include "shell/etat.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fclasse.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using tools::FCLASSE;

// Each test works on a fresh list and a fresh prompt recorder. It opens the window through fenetre
// or the dispatcher, clicks in it, then reads the result from the grid's query and rows and from
// the block that Bloc_Outil shares across calls.
class tst_fclasse : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    db::Database m_base;
    // Declared before m_liste, so the list is destroyed first even if cleanup does not run.
    std::unique_ptr<fixture::PromptsScope> m_scope;
    std::unique_ptr<listeof::Fenetre> m_liste;
    // Borrowed from m_liste: valid from init until cleanup resets the list.
    grid::GridView *m_grille = nullptr;
    const QString m_initiale = listeof::requete;

    // The window on a column, the block filled as the dispatcher does; champ: the
    // column's field when the grid spells it otherwise.
    std::unique_ptr<FCLASSE> fenetre(int col, const QString &champ = {})
    {
        // Bloc_Pour receives only the grid, so the column has to be made active before the block
        // is filled; the field's other spelling is then written over what it put there.
        m_grille->setActiveCell(col, 1);
        fixture::Bloc_Pour(m_grille);
        if (!champ.isEmpty())
            tools::Bloc_Outil().OG_Champ = champ;
        // Shown with show(), so the test goes on and clicks directly. The pointer returned dies
        // with the test body, before cleanup destroys the window given here as parent.
        auto f = std::make_unique<FCLASSE>(shell::Vue_Etat(), &m_liste->window);
        f->show();
        return f;
    }
    QString numeros() const
    {
        QStringList n;
        for (int r = 1; r <= m_grille->maxRows(); ++r)
            n << m_grille->text(1, r);
        return n.join(' ');
    }

private slots:
    void initTestCase() { m_base = listeof::base(m_dir); }
    void init()
    {
        m_scope = std::make_unique<fixture::PromptsScope>();
        m_liste = std::make_unique<listeof::Fenetre>(m_base);
        m_grille = m_liste->grille;
    }
    void cleanup()
    {
        m_liste.reset();
        m_scope.reset();
    }

    void fenetreChargee()
    {
        auto f = fenetre(4);
        QCOMPARE(f->windowTitle(), QString("Classer sur [Quantité]"));
        QVERIFY(f->FND3_OPTClasser[0]->isChecked());
        QCOMPARE(f->FND3_OPTClasser[1]->text(), QString("décroissant"));
        QVERIFY(!f->CHK_TYPTRI->isChecked());
        QCOMPARE(f->CHK_TYPTRI->text(), QString("Affiner le classement"));
        // Leaving by this button hides the window and leaves the query exactly as it was.
        f->Cmd_FinClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), m_initiale);
    }

    void classe_data()
    {
        QTest::addColumn<bool>("decroissant");
        QTest::addColumn<bool>("affiner");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QString>("numeros");
        // The order is numeric: 1.5, 5, 10, 12.5, 100. Sorted as text, 000005 would come last.
        QTest::newRow("croissant") << false << false << "SELECT * FROM TOFA Order by TOFA_Qte;"
                                   << "000003 000005 000001 000002 000004";
        QTest::newRow("décroissant") << true << false << "SELECT * FROM TOFA Order by TOFA_Qte DESC;"
                                     << "000004 000002 000001 000005 000003";
        // A refined sort adds its key after the order in force. The order numbers all differ, so
        // the quantity never decides and the rows keep their places.
        QTest::newRow("affiné") << false << true << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC, TOFA_Qte;"
                                << "000005 000004 000003 000002 000001";
    }
    void classe()
    {
        QFETCH(bool, decroissant);
        QFETCH(bool, affiner);
        QFETCH(QString, requete);
        QFETCH(QString, numeros);
        auto f = fenetre(4);
        f->FND3_OPTClasser[decroissant ? 1 : 0]->setChecked(true);
        f->CHK_TYPTRI->setChecked(affiner);
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), requete);
        // The fetched variable numeros hides the method of that name, hence this->.
        QCOMPARE(this->numeros(), numeros);
        // The block keeps the new key alone: the refined case expects TOFA_Qte here although the
        // query has two keys.
        QCOMPARE(tools::Bloc_Outil().OG_OrderBy, decroissant ? QString("TOFA_Qte DESC") : QString("TOFA_Qte"));
        QCOMPARE(m_scope->prompts->shown().size(), 0);
    }

    // A condition in force stays; a sort refined twice on one column names it twice.
    void conditionEtAffinage()
    {
        m_grille->setRecordSource("SELECT * FROM TOFA Where TOFA_CodArt like 'a%'  Order by TOFA_NUMOF DESC;");
        auto f = fenetre(4);
        f->Cmd_GoClasser->click();
        // The condition comes back in capitals, quoted text included, and 'A%' still finds the
        // same articles; the rows follow the quantities 5, 10, 12.5.
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Where TOFA_CODART LIKE 'A%'  Order by TOFA_Qte;");
        QCOMPARE(numeros(), QString("000005 000001 000002"));
        auto g = fenetre(4);
        g->CHK_TYPTRI->setChecked(true);
        g->Cmd_GoClasser->click();
        // The key in force returns from the split in capitals while the added one keeps the
        // field's spelling, so the repeated key appears in two spellings.
        QCOMPARE(m_grille->recordSource(),
                 "SELECT * FROM TOFA Where TOFA_CODART LIKE 'A%'  Order by TOFA_QTE, TOFA_Qte;");
    }

    // The new key equal to the order in force, letter case and all: the query stays.
    void sansChangement()
    {
        auto f = fenetre(1, "TOFA_NUMOF");
        f->FND3_OPTClasser[1]->setChecked(true);
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        // The initial query is written in lower case, so even a rewrite to the same order would
        // show here.
        QCOMPARE(m_grille->recordSource(), m_initiale);
        // Without the override the field is spelled TOFA_NumOF, which differs from TOFA_NUMOF by
        // case alone, and that is enough for a rewrite.
        auto g = fenetre(1);
        g->FND3_OPTClasser[1]->setChecked(true);
        g->Cmd_GoClasser->click();
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Order by TOFA_NumOF DESC;");
    }

    // The sort button's caption is bold, except while the button has the focus.
    void grasHorsFocus()
    {
        auto f = fenetre(1);
        f->activateWindow();
        // Focus changes take effect only in the active window, so the test waits for it before
        // looking at the font.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QVERIFY(f->Cmd_GoClasser->font().bold());
        f->Cmd_GoClasser->setFocus();
        QVERIFY(!f->Cmd_GoClasser->font().bold());
        f->FND3_OPTClasser[0]->setFocus();
        QVERIFY(f->Cmd_GoClasser->font().bold());
    }

    // Through the dispatcher: the sort rewrites the query, the next call splits it again.
    void parLeDispatcher()
    {
        QVERIFY(m_grille->setActiveCell(4, 2));
        // The actions are registered first because the dispatcher call below returns only when the
        // window has been dealt with.
        fixture::Quand_Modale<FCLASSE>(this, [](FCLASSE &f) {
            f.FND3_OPTClasser[1]->setChecked(true);
            f.Cmd_GoClasser->click();
        });
        tools::Outil_Grille(shell::Vue_Etat(), tools::outil::Classement, m_grille);
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Order by TOFA_Qte DESC;");
        QVERIFY(m_grille->setActiveCell(1, 1));
        fixture::Quand_Modale<FCLASSE>(this, [](FCLASSE &f) {
            f.CHK_TYPTRI->setChecked(true);
            f.Cmd_GoClasser->click();
        });
        tools::Outil_Grille(shell::Vue_Etat(), tools::outil::Classement, m_grille);
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Order by TOFA_QTE DESC, TOFA_NumOF;");
        // The quantities all differ, so the second key changes nothing: 100, 12.5, 10, 5, 1.5.
        QCOMPARE(numeros(), QString("000004 000002 000001 000005 000003"));
        // Once the dispatcher has returned, the block no longer points to the grid.
        QCOMPARE(tools::Bloc_Outil().OG_Grille, nullptr);
    }

    // A query the data base refuses: the message, the list as it was, the window closed.
    void refusee()
    {
        // The unknown field goes into the block only; the window builds its query from it and the
        // data base does the refusing.
        auto f = fenetre(4, "TOFA_Absent");
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), m_initiale);
        QCOMPARE(numeros(), QString("000005 000004 000003 000002 000001"));
        QCOMPARE(m_scope->prompts->shown().size(), 1);
        QVERIFY(m_scope->prompts->texts().first().startsWith("CLASSER (ERR. "));
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included after the class.
QTEST_MAIN(tst_fclasse)
#include "tst_fclasse.moc"
