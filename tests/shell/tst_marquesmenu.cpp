/*
 * Tests the table of menu entries and the rights laid over it. Entree_Menu finds an entry by its
 * name; Marques_Menu gives access to one shared object, where appliquer records a level of access
 * and the query methods read it back as hidden, tagged, read-only or visible. Because that object
 * outlives a test, the cleanup empties it, or the rights set by one test would reach the next.
 */
#include "shell/entrees_menu.h"
#include "shell/marquesmenu.h"

#include <QTest>

using namespace shell;

class tst_marquesmenu : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Marques_Menu().effacer(); }

    void entriesOfTheBar_data();
    void entriesOfTheBar();
    void rights_data();
    void rights();
    void unknownEntryChangesNothing();
    void hiddenMenuHidesItsEntries();
    void readOnlyKeyIgnoresCase();
};

// A few entries pinned with their caption, index, parent and way of opening: the log-in
// finds them by these names and the captions carry their access keys and blanks.
void tst_marquesmenu::entriesOfTheBar_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("ouverture");
    QTest::newRow("planning menu") << "M_PLANN" << "&Planification          " << 1000 << "" << ""
                                   << int(Ouverture::SousMenu);
    QTest::newRow("workbench") << "M_PLANN_PREV" << "&Simulation / lancement (standard)" << 1100 << "M_PLANN"
                               << "FPLAN" << int(Ouverture::NonModale);
    QTest::newRow("orders") << "M_LANC_ORFA" << "Gestion des &OF (standard)" << 2100 << "M_SUIVI" << "FORFA"
                            << int(Ouverture::NonModale);
    QTest::newRow("pick lists") << "M_LANC_EDISERV" << "Liste à servir" << 2350 << "M_SUIVI" << "FIMPServ"
                                << int(Ouverture::Modale);
    QTest::newRow("routing analysis") << "M_ANAGAMMES" << "Analyse des Gammes" << 0 << "M_SUIVI" << "FANAGAMM"
                                      << int(Ouverture::NonModale);
    QTest::newRow("tables menu") << "M_TABLES" << "      &Tables" << 0 << "" << "" << int(Ouverture::SousMenu);
    QTest::newRow("calendar") << "M_CAL" << "&Calendrier" << 0 << "M_TABLES" << "FCAL" << int(Ouverture::Modale);
    QTest::newRow("parameters") << "M_PARAM" << "Gestion des &paramètres généraux" << 3200 << "M_TABLES"
                                << "FPARPLAN" << int(Ouverture::Modale);
    QTest::newRow("security") << "M_SECUR" << "&Sécurité" << 3100 << "M_UTIL" << "F_INIMDP"
                              << int(Ouverture::NonModale);
    // An empty parent puts an entry on the bar itself; this one opens its window from there
    // instead of holding a submenu.
    QTest::newRow("informations") << "M_INFOS" << "      I&nformations" << 0 << "" << "F_EVOLUTION"
                                  << int(Ouverture::Modale);
    QTest::newRow("quit") << "M_QUIT" << "           &Quitter" << 4000 << "" << "" << int(Ouverture::Quitter);
    QTest::newRow("separator") << "M_SEPAR10" << "-" << 0 << "M_SUIVI" << "" << int(Ouverture::Separateur);
}

void tst_marquesmenu::entriesOfTheBar()
{
    QFETCH(QString, nom);
    const EntreeMenu *e = Entree_Menu(nom);
    // Ends the row when the name is not found, before the pointer is used.
    QVERIFY(e);
    QTEST(e->legende, "legende");
    QTEST(e->index, "index");
    QTEST(e->parent, "parent");
    QTEST(e->fenetre, "fenetre");
    QTEST(int(e->ouverture), "ouverture");
}

void tst_marquesmenu::rights_data()
{
    QTest::addColumn<int>("acces");
    QTest::addColumn<bool>("cachee");
    QTest::addColumn<QString>("tag");
    // A hidden entry carries no tag: hiding and the read-only mark are separate results of the one
    // level of access.
    QTest::newRow("invisible") << 0 << true << "";
    QTest::newRow("read-only") << 1 << false << "*RO*";
    QTest::newRow("negative reads as read-only") << -1 << false << "*RO*";
    QTest::newRow("full") << 2 << false << "";
}

void tst_marquesmenu::rights()
{
    QFETCH(int, acces);
    MarquesMenu &marques = Marques_Menu();
    QVERIFY(marques.appliquer(QStringLiteral("M_OPER"), acces));
    QTEST(marques.cachee(QStringLiteral("M_OPER")), "cachee");
    QTEST(marques.tag(QStringLiteral("M_OPER")), "tag");
    // The rule of the table as a formula: 1 and -1 are read-only, 0 and 2 are not.
    QCOMPARE(marques.lectureSeule(QStringLiteral("M_OPER")), acces == 1 || acces < 0);
    // The other entries keep their rights.
    QVERIFY(marques.visible(QStringLiteral("M_SECTION")));
    QVERIFY(marques.tag(QStringLiteral("M_SECTION")).isEmpty());
}

void tst_marquesmenu::unknownEntryChangesNothing()
{
    MarquesMenu &marques = Marques_Menu();
    QVERIFY(!marques.appliquer(QStringLiteral("M_NOWHERE"), 0));
    // Names are taken as written: a small-letter name is no entry of the bar.
    QVERIFY(!marques.appliquer(QStringLiteral("m_oper"), 0));
    QVERIFY(marques.visible(QStringLiteral("M_OPER")));
}

void tst_marquesmenu::hiddenMenuHidesItsEntries()
{
    MarquesMenu &marques = Marques_Menu();
    marques.appliquer(QStringLiteral("M_UTIL"), 0);
    QVERIFY(!marques.visible(QStringLiteral("M_UTIL")));
    QVERIFY(!marques.visible(QStringLiteral("M_SECUR")));
    // cachee tells the entry's own mark, while visible also takes the menu above into account.
    // M_SECUR has no mark of its own, yet it is out of sight because M_UTIL is hidden. M_PARAM
    // lies under M_TABLES and is not touched.
    QVERIFY(!marques.cachee(QStringLiteral("M_SECUR")));
    QVERIFY(marques.visible(QStringLiteral("M_PARAM")));
    marques.effacer();
    // Clearing the mark of the menu is enough to bring the entry back, since nothing was recorded
    // on the entry itself.
    QVERIFY(marques.visible(QStringLiteral("M_SECUR")));
}

void tst_marquesmenu::readOnlyKeyIgnoresCase()
{
    MarquesMenu &marques = Marques_Menu();
    marques.appliquer(QStringLiteral("M_PLANN_PREV"), 1);
    // This lookup ignores case, unlike appliquer, which refuses m_oper in
    // unknownEntryChangesNothing.
    QVERIFY(marques.lectureSeule(QStringLiteral("m_plann_prev")));
    QVERIFY(!marques.lectureSeule(QStringLiteral("M_TECHN_SEC")));
}

QTEST_GUILESS_MAIN(tst_marquesmenu)
#include "tst_marquesmenu.moc"
