// The sort window driven as a user would, the messages scripted.

#include "ofgrille.h"
#include "promptsscope.h"
#include "tools/fclasse.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using tools::FCLASSE;

class tst_fclasse : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_scope;
    std::unique_ptr<grid::GridView> m_grille;
    const QString m_initiale = "select * from TOFA order by TOFA_NUMOF DESC";

    // The window on a column, the block filled as the dispatcher does; champ: the
    // column's field when the grid spells it otherwise.
    std::unique_ptr<FCLASSE> fenetre(int col, const QString &champ = {})
    {
        ofgrille::bloc(*m_grille, col);
        if (!champ.isEmpty())
            tools::Bloc_Outil().OG_Champ = champ;
        auto f = std::make_unique<FCLASSE>();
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
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_scope = std::make_unique<fixture::PromptsScope>();
        ofgrille::remplir(*m_famille);
        m_grille = std::make_unique<grid::GridView>();
        ofgrille::lier(*m_grille, *m_famille, m_initiale);
    }
    void cleanup()
    {
        m_grille.reset();
        m_scope.reset();
        m_famille.reset();
    }

    void fenetreChargee()
    {
        auto f = fenetre(3);
        QCOMPARE(f->windowTitle(), QString("Classer sur [Qté]"));
        QVERIFY(f->FND3_OPTClasser[0]->isChecked());
        QCOMPARE(f->FND3_OPTClasser[1]->text(), QString("décroissant"));
        QVERIFY(!f->CHK_TYPTRI->isChecked());
        QCOMPARE(f->CHK_TYPTRI->text(), QString("Affiner le classement"));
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
        QTest::newRow("croissant") << false << false << "SELECT * FROM TOFA Order by TOFA_Qte;" << "A1 A2 A3 A4 A5";
        QTest::newRow("décroissant") << true << false << "SELECT * FROM TOFA Order by TOFA_Qte DESC;"
                                     << "A5 A4 A3 A2 A1";
        QTest::newRow("affiné") << false << true << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC, TOFA_Qte;"
                                << "A5 A4 A3 A2 A1";
    }
    void classe()
    {
        QFETCH(bool, decroissant);
        QFETCH(bool, affiner);
        QFETCH(QString, requete);
        QFETCH(QString, numeros);
        auto f = fenetre(3);
        f->FND3_OPTClasser[decroissant ? 1 : 0]->setChecked(true);
        f->CHK_TYPTRI->setChecked(affiner);
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), requete);
        QCOMPARE(this->numeros(), numeros);
        QCOMPARE(tools::Bloc_Outil().OG_OrderBy, decroissant ? QString("TOFA_Qte DESC") : QString("TOFA_Qte"));
        QCOMPARE(m_scope->prompts->shown().size(), 0);
    }

    // A condition in force stays; a sort refined twice on one column names it twice.
    void conditionEtAffinage()
    {
        m_grille->setRecordSource("SELECT * FROM TOFA Where TOFA_CodArt like 'v%'  Order by TOFA_NUMOF DESC;");
        auto f = fenetre(3);
        f->Cmd_GoClasser->click();
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Where TOFA_CODART LIKE 'V%'  Order by TOFA_Qte;");
        QCOMPARE(numeros(), QString("A1 A4"));
        auto g = fenetre(3);
        g->CHK_TYPTRI->setChecked(true);
        g->Cmd_GoClasser->click();
        QCOMPARE(m_grille->recordSource(),
                 "SELECT * FROM TOFA Where TOFA_CODART LIKE 'V%'  Order by TOFA_QTE, TOFA_Qte;");
    }

    // The new key equal to the order in force, letter case and all: the query stays.
    void sansChangement()
    {
        auto f = fenetre(1, "TOFA_NUMOF");
        f->FND3_OPTClasser[1]->setChecked(true);
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), m_initiale);
        auto g = fenetre(1);
        g->FND3_OPTClasser[1]->setChecked(true);
        g->Cmd_GoClasser->click();
        QCOMPARE(m_grille->recordSource(), "SELECT * FROM TOFA Order by TOFA_NumOF DESC;");
    }

    // A query the data base refuses: the message, the list as it was, the window closed.
    void refusee()
    {
        auto f = fenetre(3, "TOFA_Absent");
        f->Cmd_GoClasser->click();
        QVERIFY(f->isHidden());
        QCOMPARE(m_grille->recordSource(), m_initiale);
        QCOMPARE(numeros(), QString("A5 A4 A3 A2 A1"));
        QCOMPARE(m_scope->prompts->shown().size(), 1);
        QVERIFY(m_scope->prompts->texts().first().startsWith("CLASSER (ERR. "));
    }
};

QTEST_MAIN(tst_fclasse)
#include "tst_fclasse.moc"
