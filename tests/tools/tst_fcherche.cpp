// The search window driven as a user would, the messages scripted, on the order list
// "select * from TOFA order by TOFA_NUMOF DESC": rows 000005 ABCD, 000004 VIS-M6,
// 000003 O'BRIEN, 000002 abc, 000001 ABC.

#include "bloc_outil.h"
#include "listeof.h"
#include "shell/etat.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fcherche.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

using tools::FCHERCHE;

// Checks a search window by its effects: the grid's active row, the button captions, the text left
// in the box and the messages shown. One base serves the whole run, while init() gives each test
// its own message scope and list window. Most tests go through fenetre(), which sets the column
// and the shared tool block before opening the window, then lance(), which enters a value and
// clicks. The data-driven tests park the grid on row 3 before launching, so a row that moved and a
// row that stayed can be told apart.
class tst_fcherche : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory it was built in.
    db::Database m_base;
    std::unique_ptr<fixture::PromptsScope> m_scope;
    std::unique_ptr<listeof::Fenetre> m_liste;
    // Not owned: it points into the current list window, so it is good only from init() to the end
    // of a test.
    grid::GridView *m_grille = nullptr;

    std::unique_ptr<FCHERCHE> fenetre(int col, const QPoint &position = {})
    {
        // The order matters: the block call receives no column, so the active cell must already be
        // on it, and the block must be filled before the window is built.
        m_grille->setActiveCell(col, 1);
        fixture::Bloc_Pour(m_grille, position);
        auto f = std::make_unique<FCHERCHE>(shell::Vue_Etat(), &m_liste->window);
        f->show();
        return f;
    }
    // Types the value over the box's text and launches.
    static void lance(FCHERCHE &f, const QString &valeur = {})
    {
        // A null value leaves the box as it stands, which is how a test asks for the next match.
        // An empty but non-null value still goes through the selection, yet types no key.
        if (!valeur.isNull()) {
            f.CTX3_CHERCHE->selectAll();
            QTest::keyClicks(f.CTX3_CHERCHE, valeur);
        }
        f.Cmd_GoCherche->click();
    }
    // Accumulates from init() on, so a later check in the same test also counts the earlier
    // messages.
    QStringList messages() const { return m_scope->prompts->texts(); }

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
        // The list window goes first, while the message scope is still in place.
        m_liste.reset();
        m_scope.reset();
    }

    void fenetreChargee()
    {
        auto f = fenetre(3);
        QCOMPARE(f->windowTitle(), QString("Recherche sur [Article]"));
        QVERIFY(f->FND3_OPTRECH[2]->isChecked());
        QCOMPARE(f->FND3_OPTRECH[0]->text(), QString("Champ entier"));
        QCOMPARE(f->FND3_OPTRECH[1]->text(), QString("Début de champ"));
        QCOMPARE(f->FND3_OPTRECH[2]->text(), QString("N'importe où dans le champ"));
        QCOMPARE(f->Cmd_GoCherche->text(), QString("&Rechercher"));
        auto placee = fenetre(3, {300, 200});
        QCOMPARE(placee->pos(), QPoint(300, 200));
        // A zero x is enough for the position not to be taken as given, even with y at 200.
        auto centree = fenetre(3, {0, 200});
        QVERIFY(centree->pos() != QPoint(0, 200));
    }

    // Focus shown on the buttons: the search button's caption leaves bold, the close
    // button turns light cyan, each back once the focus leaves.
    void focusDesBoutons()
    {
        auto f = fenetre(3);
        f->activateWindow();
        // Focus changes reach the widgets only in an active window, so the checks below depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QVERIFY(f->Cmd_GoCherche->font().bold());
        f->Cmd_GoCherche->setFocus();
        QVERIFY(!f->Cmd_GoCherche->font().bold());
        f->Cmd_FinCherche->setFocus();
        QVERIFY(f->Cmd_GoCherche->font().bold());
        QVERIFY(f->Cmd_FinCherche->styleSheet().contains("rgb(192, 255, 255)"));
        f->FND3_OPTRECH[0]->setFocus();
        QCOMPARE(f->Cmd_FinCherche->styleSheet(), QString());
    }

    // Two matches: the first, the second, the end, the first again; a changed value
    // starts from the first row.
    void valeurParValeur()
    {
        auto f = fenetre(3);
        // Whole field ignoring case: "abc" matches rows 4 and 5 but not ABCD on row 1.
        f->FND3_OPTRECH[0]->setChecked(true);
        lance(*f, "abc");
        QCOMPARE(m_grille->activeRow(), 4);
        QCOMPARE(m_grille->activeCol(), 3);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Suivant"));
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 5);
        lance(*f);
        QCOMPARE(messages(), QStringList{"Elément non trouvé. Fin de la recherche."});
        // The reset caption has no ampersand, unlike the "&Rechercher" of a window just opened.
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Rechercher"));
        QCOMPARE(m_grille->activeRow(), 5);
        // The failed launch left the grid on row 5, yet this one finds row 4: reaching the end
        // rewinds the search.
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 4);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Suivant"));
        QTest::keyClick(f->CTX3_CHERCHE, Qt::Key_Backspace);
        QCOMPARE(f->Cmd_GoCherche->text(), QString("Rechercher"));
        f->FND3_OPTRECH[1]->setChecked(true);
        // Row 5, ABC, also begins with "ab", so landing on row 1 shows a restart from the top and
        // not a continuation after row 4.
        lance(*f);
        QCOMPARE(m_grille->activeRow(), 1); // "ab" begins ABCD
        f->FND3_OPTRECH[2]->setChecked(true);
        // The apostrophe is part of the value and must match literally inside O'BRIEN.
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
        QTest::newRow("whole field") << 3 << 0 << "vis-m6" << 2 << "vis-m6";
        QTest::newRow("whole field, part") << 3 << 0 << "vis" << 0 << "vis";
        QTest::newRow("anywhere") << 3 << 2 << "-M" << 2 << "-M";
        QTest::newRow("float, comma") << 4 << 2 << "12,5" << 4 << "12,5";
        QTest::newRow("float, point") << 4 << 2 << "10.0" << 5 << "10.0";
        // Option 2 looks anywhere in a text, but a float column compares numbers: 1 equals neither
        // 12,5 nor 10, though both are written with a 1.
        QTest::newRow("float, as text no more") << 4 << 2 << "1" << 0 << "1";
        QTest::newRow("date") << 2 << 2 << "29/02/2024" << 4 << "29/02/2024";
        // Read day first, with the year completed, and the box is rewritten in full form.
        QTest::newRow("date, two-digit year") << 2 << 2 << "3/2/24" << 5 << "03/02/2024";
        QTest::newRow("check, non") << 6 << 2 << "non" << 1 << "NON";
        QTest::newRow("check, vrai") << 6 << 2 << "Vrai" << 2 << "VRAI";
        QTest::newRow("number type as text") << 5 << 1 << "1,5" << 0 << "1,5"; // no real quantity yet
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
        // Rows 1 and 2 are expected in some cases although the grid stands on 3, so a first launch
        // must start from the top and not from the active row.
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
        QTest::newRow("empty value") << 3 << "" << QStringList();
        // An unknown check word is refused silently, whereas a wrong date or number brings a
        // message.
        QTest::newRow("other check word") << 6 << "bof" << QStringList();
        QTest::newRow("no such date") << 2 << "31/02/2024" << QStringList{"Saisie d'une date attendue."};
        QTest::newRow("date, null word") << 2 << "NULL" << QStringList{"Saisie d'une date attendue."};
        QTest::newRow("float, letters") << 4 << "abc" << QStringList{"Saisie d'une valeur numérique attendue."};
        QTest::newRow("float, both marks") << 4 << "1.000,5" << QStringList{"Saisie d'une valeur numérique attendue."};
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
        // Compared with "Suivant" because the caption may still carry its opening ampersand.
        QVERIFY(f->Cmd_GoCherche->text() != QString("Suivant"));
        QVERIFY(f->isVisible());
    }

    // A number box left empty reads 0; leaving a wrong date says so and keeps the focus.
    void sortieDuChamp()
    {
        auto f = fenetre(4);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->CTX3_CHERCHE->setFocus();
        f->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(f->CTX3_CHERCHE->text(), QString("0"));
        f.reset();
        auto d = fenetre(2);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->CTX3_CHERCHE->setFocus();
        QTest::keyClicks(d->CTX3_CHERCHE, "3/1/24");
        d->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(d->CTX3_CHERCHE->text(), QString("03/01/2024"));
        d->CTX3_CHERCHE->setFocus();
        d->CTX3_CHERCHE->setText("31/02/24");
        // The focus is read back below without any wait, so the refusal must return it during this
        // call.
        d->FND3_OPTRECH[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(messages(), QStringList{"Saisie d'une date attendue."});
        QVERIFY(d->CTX3_CHERCHE->hasFocus());
    }

    // A row past what the list has read: it is counted, made active and shown.
    void loinDansLaListe()
    {
        QTemporaryDir dir;
        QList<listeof::Ordre> ordres;
        // Numbers sort downwards, so order n stands on row 3001 - n; the only FIN, order 2, is on
        // row 2999.
        for (int i = 1; i <= 3000; ++i)
            ordres << listeof::Ordre{QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                                     i == 2 ? QStringLiteral("FIN") : QStringLiteral("X"), QDate(2024, 1, 1), 1, false, QString()};
        listeof::Fenetre liste(listeof::base(dir, ordres));
        m_grille = liste.grille;
        // Precondition of the test: were all rows already read, the search would never have to go
        // past them.
        QVERIFY(m_grille->grid()->fetchedRows() < 3000);
        m_grille->setActiveCell(3, 1);
        fixture::Bloc_Pour(m_grille);
        // Declared after the list, so it is destroyed before the window it was opened on.
        FCHERCHE f(shell::Vue_Etat(), &liste.window);
        f.show();
        lance(f, "fin");
        QCOMPARE(m_grille->activeRow(), 2999);
        QCOMPARE(messages(), QStringList());
    }

    // A right click on a cell opens the search on its column, at the place the
    // dispatcher computed; the window searches from there and the block is let go.
    void clicDroit()
    {
        tools::Brancher_Outils(shell::Vue_Etat(), m_grille);
        m_liste->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_liste->window));
        QPoint place;
        QString titre;
        // Set up before the signal, because place and titre are read as soon as the emit returns;
        // the closing click inside lets the modal window end.
        fixture::Quand_Modale<FCHERCHE>(this, [&](FCHERCHE &f) {
            place = f.pos();
            titre = f.windowTitle();
            f.FND3_OPTRECH[0]->setChecked(true);
            f.CTX3_CHERCHE->setText("o'brien");
            f.Cmd_GoCherche->click();
            f.Cmd_FinCherche->click();
        });
        emit m_grille->rightClick(3, 1, QPoint(200, 40));
        QCOMPARE(titre, QString("Recherche sur [Article]"));
        // x passes unchanged, while y is half the list window's y plus 40, rounded with halves
        // going to the even number: a window at 101 gives 90.5, hence 90.
        QCOMPARE(place, QPoint(200, int(std::nearbyint(m_liste->window.y() / 2.0 + 40))));
        QCOMPARE(m_grille->activeRow(), 3);
        QCOMPARE(tools::Bloc_Outil().OG_Grille, nullptr);
        QCOMPARE(messages(), QStringList());
    }

    // A field that the list's query does not read: the error, the window stays.
    void erreur()
    {
        m_grille->setActiveCell(3, 1);
        fixture::Bloc_Pour(m_grille);
        // Replaced between filling the block and building the window, which is why fenetre() is
        // not used here.
        tools::Bloc_Outil().OG_Champ = "TOFA_Absent";
        auto f = std::make_unique<FCHERCHE>(shell::Vue_Etat(), &m_liste->window);
        f->show();
        lance(*f, "x");
        QCOMPARE(messages().size(), 1);
        // Only the prefix is fixed; the wording after the number is left free.
        QVERIFY(messages().first().startsWith("Recherche (ERR. 3265): "));
        QVERIFY(f->isVisible());
    }
};

QTEST_MAIN(tst_fcherche)
#include "tst_fcherche.moc"
