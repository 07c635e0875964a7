// The search window driven as a user would, the messages scripted.

#include "ofgrille.h"
#include "promptsscope.h"
#include "tools/fcherche.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using tools::FCHERCHE;

class tst_fcherche : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_scope;
    std::unique_ptr<grid::GridView> m_grille;

    std::unique_ptr<FCHERCHE> fenetre(int col, const QPoint &position = {})
    {
        m_grille->setActiveCell(col, 1);
        ofgrille::bloc(*m_grille, col, position);
        auto f = std::make_unique<FCHERCHE>();
        f->show();
        return f;
    }
    // Types the value over the box's text and launches.
    static void lance(FCHERCHE &f, const QString &valeur = {})
    {
        if (!valeur.isNull()) {
            f.CTX3_CHERCHE->selectAll();
            QTest::keyClicks(f.CTX3_CHERCHE, valeur);
        }
        f.Cmd_GoCherche->click();
    }
    QStringList messages() const { return m_scope->prompts->texts(); }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_scope = std::make_unique<fixture::PromptsScope>();
        ofgrille::remplir(*m_famille);
        m_grille = std::make_unique<grid::GridView>();
        ofgrille::lier(*m_grille, *m_famille, "select * from TOFA order by TOFA_NUMOF");
    }
    void cleanup()
    {
        m_grille.reset();
        m_scope.reset();
        m_famille.reset();
    }

    void fenetreChargee()
    {
        auto f = fenetre(2);
        QCOMPARE(f->windowTitle(), QString("Recherche sur [Article]"));
        QVERIFY(f->FND3_OPTRECH[2]->isChecked());
        QCOMPARE(f->FND3_OPTRECH[0]->text(), QString("Champ entier"));
        QCOMPARE(f->FND3_OPTRECH[1]->text(), QString("Début de champ"));
        QCOMPARE(f->FND3_OPTRECH[2]->text(), QString("N'importe où dans le champ"));
        QCOMPARE(f->Cmd_GoCherche->text(), QString("&Rechercher"));
        auto placee = fenetre(2, {300, 200});
        QCOMPARE(placee->pos(), QPoint(300, 200));
        auto centree = fenetre(2, {0, 200});
        QVERIFY(centree->pos() != QPoint(0, 200));
    }

    // Two matches: the first, the second, the end, the first again; a changed value
    // starts from the first row.
    void valeurParValeur()
    {
        auto f = fenetre(2);
        f->FND3_OPTRECH[1]->setChecked(true);
        lance(*f, "vis");
        QCOMPARE(m_grille->activeRow(), 1);
        QCOMPARE(m_grille->activeCol(), 2);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Suivant"));
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 4);
        lance(*f);
        QCOMPARE(messages(), QStringList{"Elément non trouvé. Fin de la recherche."});
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Rechercher"));
        QCOMPARE(m_grille->activeRow(), 4);
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 1);
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 4);
        QTest::keyClick(f->CTX3_CHERCHE, Qt::Key_Backspace);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Rechercher"));
        lance(*f, "o'b");
        QCOMPARE(m_grille->activeRow(), 3);
        QVERIFY(f->isVisible());
        QCOMPARE(messages().size(), 1);
    }

    void parType_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<int>("ligne");    // 0: none found, the message shown
        QTest::addColumn<QString>("boite"); // the box's text after the launch
        QTest::newRow("whole field") << 2 << 0 << "ecrou" << 2 << "ecrou";
        QTest::newRow("whole field, part") << 2 << 0 << "ecro" << 0 << "ecro";
        QTest::newRow("anywhere") << 2 << 2 << "-2" << 4 << "-2";
        QTest::newRow("float, comma") << 3 << 2 << "2,5" << 3 << "2,5";
        QTest::newRow("float, point") << 3 << 2 << "4.5" << 5 << "4.5";
        QTest::newRow("float, as text no more") << 3 << 2 << "5" << 0 << "5";
        QTest::newRow("date") << 4 << 2 << "04/01/2024" << 4 << "04/01/2024";
        QTest::newRow("date, two-digit year") << 4 << 2 << "2/1/24" << 2 << "02/01/2024";
        QTest::newRow("check, non") << 5 << 2 << "non" << 2 << "NON";
        QTest::newRow("check, vrai") << 5 << 2 << "Vrai" << 1 << "VRAI";
        QTest::newRow("number type as text") << 6 << 1 << "1,5" << 2 << "1,5";
    }
    void parType()
    {
        QFETCH(int, col);
        QFETCH(int, option);
        QFETCH(QString, valeur);
        QFETCH(int, ligne);
        QFETCH(QString, boite);
        auto f = fenetre(col);
        f->FND3_OPTRECH[option]->setChecked(true);
        QVERIFY(m_grille->setActiveCell(col, 3));
        lance(*f, valeur);
        QCOMPARE(f->CTX3_CHERCHE->text(), boite);
        if (ligne) {
            QCOMPARE(m_grille->activeRow(), ligne);
            QCOMPARE(messages(), QStringList());
        } else {
            QCOMPARE(m_grille->activeRow(), 3);
            QCOMPARE(messages(), QStringList{"Elément non trouvé. Fin de la recherche."});
        }
    }

    void refus_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("empty value") << 2 << "" << QStringList();
        QTest::newRow("other check word") << 5 << "peut-être" << QStringList();
        QTest::newRow("no such date") << 4 << "31/02/2024" << QStringList{"Saisie d'une date attendue."};
        QTest::newRow("date, null word") << 4 << "NULL" << QStringList{"Saisie d'une date attendue."};
        QTest::newRow("float, letters") << 3 << "abc" << QStringList{"Saisie d'une valeur numérique attendue."};
        QTest::newRow("float, both marks") << 3 << "1.000,5" << QStringList{"Saisie d'une valeur numérique attendue."};
    }
    // Nothing is sought and the row stays.
    void refus()
    {
        QFETCH(int, col);
        QFETCH(QString, valeur);
        QFETCH(QStringList, attendus);
        auto f = fenetre(col);
        QVERIFY(m_grille->setActiveCell(col, 3));
        lance(*f, valeur);
        QCOMPARE(messages(), attendus);
        QCOMPARE(m_grille->activeRow(), 3);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("&Rechercher"));
        QVERIFY(f->isVisible());
    }

    // A number box left empty reads 0; leaving a wrong date says so and keeps the focus.
    void sortieDuChamp()
    {
        auto f = fenetre(3);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->CTX3_CHERCHE->setFocus();
        f->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(f->CTX3_CHERCHE->text(), QString("0"));
        auto d = fenetre(4);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->CTX3_CHERCHE->setFocus();
        QTest::keyClicks(d->CTX3_CHERCHE, "3/1/24");
        d->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(d->CTX3_CHERCHE->text(), QString("03/01/2024"));
        d->CTX3_CHERCHE->setFocus();
        d->CTX3_CHERCHE->setText("31/02/24");
        d->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(messages(), QStringList{"Saisie d'une date attendue."});
        QVERIFY(d->CTX3_CHERCHE->hasFocus());
    }

    // A field that the list's query does not read: the error, the window stays.
    void erreur()
    {
        ofgrille::bloc(*m_grille, 2);
        tools::Bloc_Outil().OG_Champ = "TOFA_Absent";
        auto f = std::make_unique<FCHERCHE>();
        f->show();
        lance(*f, "x");
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().startsWith("Recherche (ERR. 3265): "));
        QVERIFY(f->isVisible());
    }
};

QTEST_MAIN(tst_fcherche)
#include "tst_fcherche.moc"
