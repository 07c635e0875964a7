/*
 * Tests the main menu window: the bar built from Entrees_Menu, the windows its entries open, the
 * shortcut buttons, the size and state rules, and the start and end of the program. A test
 * registers a window factory under an entry's name, builds MENUPLA, clicks, and asks
 * Instance_Fenetre what is open. Rights take another path: they are recorded in the shared
 * Marques_Menu and reach the actions through Appliquer_Marques. Marks and prompts would outlast a
 * test, so the cleanup resets both.
 */
#include "support/fixturefamily.h"
#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "shell/entrees_menu.h"
#include "shell/marquesmenu.h"
#include "shell/geometrie_menu.h"
#include "shell/menupla.h"
#include "shell/barreraccourcis.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/facceuil.h"
#include "shell/registre_fenetres.h"
#include "users/profils_demo.h"
#include "users/connexion.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>

using namespace shell;

class tst_menupla : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    void init() { m_scope.emplace(); }
    void cleanup()
    {
        // The marks live outside the window, so destroying a MENUPLA does not clear them.
        Marques_Menu().effacer();
        m_scope.reset();
    }

    void entriesWithCaptions();
    void barInOrder();
    void separatorsShown_data();
    void separatorsShown();
    void linesOfHiddenGroups_data();
    void linesOfHiddenGroups();
    void absentWindowsGreyed();
    void modelessOnce();
    void modalWaits();
    void marksOfTheLogIn();
    void shortcutButtons();
    void geometry();
    void minimiseAndRestore();
    void maximisedWindowKeepsBar();
    void f12Toggles();
    void quitEndsProgram();
    void loadRunsTheStart();
    void stoppedStartLeavesBarHidden();
};

void tst_menupla::entriesWithCaptions()
{
    MENUPLA menu(Vue_Etat());
    QCOMPARE(Fenetre_Menu(), &menu);
    // The loop compares the actions with the same table that supplies the expected values, so it
    // cannot notice a caption changed in that table; the literal caption checked after it can.
    for (const EntreeMenu &e : Entrees_Menu()) {
        QAction *a = menu.entree(e.nom);
        QVERIFY2(a, qPrintable(e.nom));
        QCOMPARE(a->objectName(), e.nom);
        QCOMPARE(a->property("Index").toInt(), e.index);
        // The table gives a separator a dash as its caption, but the action is drawn as a line, so
        // the flag is checked instead of the text.
        if (e.ouverture == Ouverture::Separateur)
            QVERIFY(a->isSeparator());
        else
            QCOMPARE(a->text(), e.legende);
    }
    QCOMPARE(menu.entree(QStringLiteral("M_LANC_AVANC"))->text(), QStringLiteral("Situation par &article"));
    QCOMPARE(menu.windowTitle(), QStringLiteral("VESTRAMO"));
}

void tst_menupla::barInOrder()
{
    MENUPLA menu(Vue_Etat());
    QStringList barre;
    for (QAction *a : menu.menuBar()->actions())
        barre << a->objectName();
    QCOMPARE(barre, (QStringList{"M_PLANN", "M_SUIVI", "M_TABLES", "M_UTIL", "M_INFOS", "M_QUIT"}));
    QStringList planification;
    for (QAction *a : menu.entree(QStringLiteral("M_PLANN"))->menu()->actions())
        planification << a->objectName();
    // The menu starts with a line, before its first entry; separatorsShown checks that such a line
    // is really drawn.
    QCOMPARE(planification, (QStringList{"M_SEPAR2", "M_PLANN_PREV", "M_SEP9", "M_PLANN_CHAR"}));
    QStringList tables;
    for (QAction *a : menu.entree(QStringLiteral("M_TABLES"))->menu()->actions())
        tables << a->objectName();
    QCOMPARE(tables, (QStringList{"M_SECTION", "M_OPER", "M_CAL", "M_SEPTAB0", "M_GAMME", "M_SEPAR5", "M_PARAM"}));
}

// Every line of a menu is drawn, those at its head and its end included.
void tst_menupla::separatorsShown_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("Planification") << "M_PLANN" << QStringList{"M_SEPAR2", "M_SEP9"};
    QTest::newRow("Suivi de production") << "M_SUIVI" << QStringList{"M_SEPAR3", "M_SEPAR8", "M_SEPAR10", "M_SEP20"};
    QTest::newRow("Tables") << "M_TABLES" << QStringList{"M_SEPTAB0", "M_SEPAR5"};
    QTest::newRow("Utilitaires") << "M_UTIL" << QStringList{"M_SEPAR6", "M_SEPAR7"};
}

void tst_menupla::separatorsShown()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, lignes);
    MENUPLA fenetre(Vue_Etat());
    QMenu *sousMenu = fenetre.entree(menu)->menu();
    // QMenu collapses separators at the head and the end by default, and it works out its layout
    // for display. The menu is therefore really popped up, and the rectangles are read only once
    // it is exposed.
    sousMenu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(sousMenu));
    for (const QString &ligne : lignes) {
        QAction *separateur = fenetre.entree(ligne);
        QVERIFY2(separateur->isVisible(), qPrintable(ligne));
        const QRect ligneMenu = sousMenu->actionGeometry(separateur);
        QVERIFY2(ligneMenu.height() > 0, qPrintable(ligne));
        // Drawn inside the menu, clear of its frame, so that a head or end line shows.
        QVERIFY2(ligneMenu.top() > 1 && ligneMenu.bottom() < sousMenu->height() - 2, qPrintable(ligne));
    }
    sousMenu->close();
}

// A line whose group of entries the profile no longer sees goes with it; the others,
// and a menu's end line, stay.
void tst_menupla::linesOfHiddenGroups_data()
{
    QTest::addColumn<QStringList>("cachees");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("lignes"); // the lines still shown
    QTest::newRow("nothing hidden") << QStringList{} << "M_PLANN" << QStringList{"M_SEPAR2", "M_SEP9"};
    // M_PLANN_CHAR is the only entry below M_SEP9, so that line goes with it; M_SEPAR2 still has
    // M_PLANN_PREV under it.
    QTest::newRow("load analysis hidden") << QStringList{"M_PLANN_CHAR"} << "M_PLANN" << QStringList{"M_SEPAR2"};
    QTest::newRow("one of a group") << QStringList{"M_ANAGAMMES"} << "M_SUIVI"
                                    << QStringList{"M_SEPAR3", "M_SEPAR8", "M_SEPAR10", "M_SEP20"};
    // M_SEPAR10 goes only when both M_ANAGAMMES and M_HISTO are hidden; with the first alone
    // hidden, as in the row above, it stays.
    QTest::newRow("a whole group") << QStringList{"M_ANAGAMMES", "M_HISTO"} << "M_SUIVI"
                                   << QStringList{"M_SEPAR3", "M_SEPAR8", "M_SEP20"};
    // M_SEPAR6 goes with the hidden entries, while M_SEPAR7 closes the menu and stays although
    // nothing follows it.
    QTest::newRow("end line stays") << QStringList{"M_SECUR", "M_MACROS"} << "M_UTIL" << QStringList{"M_SEPAR7"};
}

void tst_menupla::linesOfHiddenGroups()
{
    QFETCH(QStringList, cachees);
    QFETCH(QString, menu);
    MENUPLA fenetre(Vue_Etat());
    for (const QString &nom : std::as_const(cachees))
        QVERIFY(Marques_Menu().appliquer(nom, 0));
    // The actions were created before the marks were recorded, so they have to be brought up to
    // date explicitly.
    fenetre.Appliquer_Marques();
    QStringList lignes;
    for (QAction *a : fenetre.entree(menu)->menu()->actions())
        if (a->isSeparator() && a->isVisible())
            lignes << a->objectName();
    QTEST(lignes, "lignes");
}

void tst_menupla::absentWindowsGreyed()
{
    MENUPLA menu(Vue_Etat());
    for (const EntreeMenu &e : Entrees_Menu()) {
        // Submenus, separators and the quit entry open no registered window, so Fenetre_Disponible
        // says nothing about them.
        if (e.ouverture != Ouverture::Modale && e.ouverture != Ouverture::NonModale)
            continue;
        QCOMPARE(menu.entree(e.nom)->isEnabled(), Fenetre_Disponible(e.nom));
    }
    QVERIFY(menu.entree(QStringLiteral("M_QUIT"))->isEnabled());
    QVERIFY(menu.entree(QStringLiteral("M_PLANN"))->isEnabled());
    // Nothing opens behind a greyed entry.
    if (!Fenetre_Disponible(QStringLiteral("M_HISTO"))) {
        // Calls the handler directly, so that the refusal is tested in Clic_Entree itself and not
        // just in the greyed action.
        menu.Clic_Entree(QStringLiteral("M_HISTO"));
        QVERIFY(!Instance_Fenetre(QStringLiteral("M_HISTO")));
    }
}

void tst_menupla::modelessOnce()
{
    int construites = 0;
    // Registered before MENUPLA is built, and the entry comes out enabled. The counter tells a
    // window brought back from one built anew.
    Enregistrer_Fenetre(QStringLiteral("M_LANC_AVANC"), [&construites](const VueEtat &) {
        ++construites;
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("Favanc"));
        return w;
    });
    MENUPLA menu(Vue_Etat());
    QVERIFY(menu.entree(QStringLiteral("M_LANC_AVANC"))->isEnabled());
    menu.entree(QStringLiteral("M_LANC_AVANC"))->trigger();
    QWidget *w = Instance_Fenetre(QStringLiteral("M_LANC_AVANC"));
    QVERIFY(w && w->isVisible());
    menu.Clic_Entree(QStringLiteral("M_LANC_AVANC"));
    QCOMPARE(construites, 1);
    QCOMPARE(Instance_Fenetre(QStringLiteral("M_LANC_AVANC")), w);
    w->close();
    // The closed window may be freed only once the event loop has run, so the check is repeated
    // for a while instead of made once.
    QTRY_VERIFY(!Instance_Fenetre(QStringLiteral("M_LANC_AVANC")));
}

void tst_menupla::modalWaits()
{
    // A QPointer turns null when its object is deleted, which is how the last check sees that the
    // dialog is gone.
    QPointer<QDialog> montre;
    Enregistrer_Fenetre(QStringLiteral("M_PARAM"), [&montre](const VueEtat &) {
        montre = new QDialog;
        // The click blocks until the dialog ends, so code placed after it could not close the
        // dialog. A zero timer fires inside the dialog's own event loop, checks there that it is
        // modal and accepts it.
        QTimer::singleShot(0, montre, [&montre] {
            QVERIFY(montre->isModal());
            montre->accept();
        });
        return montre.data();
    });
    MENUPLA menu(Vue_Etat());
    menu.Clic_Entree(QStringLiteral("M_PARAM"));
    QVERIFY(!montre); // shown, waited for, and gone when the click returns
}

void tst_menupla::marksOfTheLogIn()
{
    MENUPLA menu(Vue_Etat());
    Marques_Menu().appliquer(QStringLiteral("M_UTIL"), 0);
    Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    menu.Appliquer_Marques();
    QVERIFY(!menu.entree(QStringLiteral("M_UTIL"))->isVisible());
    QCOMPARE(menu.entree(QStringLiteral("M_OPER"))->property(Propriete_Tag).toString(), QStringLiteral("*RO*"));
    QVERIFY(menu.entree(QStringLiteral("M_OPER"))->isVisible());
    // An entry without a mark must lack the property altogether; an empty text would still be a
    // valid value.
    QVERIFY(!menu.entree(QStringLiteral("M_PARAM"))->property(Propriete_Tag).isValid());
}

void tst_menupla::shortcutButtons()
{
    int construites = 0;
    Enregistrer_Fenetre(QStringLiteral("M_PLANN_PREV"), [&construites](const VueEtat &) {
        ++construites;
        return new QWidget;
    });
    MENUPLA menu(Vue_Etat());
    // isVisible is true only when the parents are shown as well, so without this even a lit button
    // would be reported as invisible.
    menu.show();
    QToolButton *plann = menu.bouton(QStringLiteral("CMD_M_PLANN"));
    QToolButton *orfa = menu.bouton(QStringLiteral("CMD_M_LANC_ORFA"));
    QVERIFY(plann && orfa);
    QCOMPARE(plann->property(Propriete_Tag).toString(), QStringLiteral("Plannification / lancement"));
    QCOMPARE(orfa->property(Propriete_Tag).toString(), QStringLiteral("Gestion des ordres de fabricatio"));
    QVERIFY(!plann->isVisible());

    Allumer_Menu(QStringLiteral("CMD_M_LANC_ORFA"));
    Allumer_Menu(QStringLiteral("CMD_M_PLANN"));
    QVERIFY(orfa->isVisible() && plann->isVisible());
    QCOMPARE(orfa->x(), Twips_Vers_Pixels(45));
    // The margin of 45 twips, one button width and the gap of 45 twips are added first and
    // converted once; converting the parts separately could round to another pixel.
    QCOMPARE(plann->x(), Twips_Vers_Pixels(45 + BarreRaccourcis::Largeur + 45));
    QCOMPARE(plann->y(), Twips_Vers_Pixels(BarreRaccourcis::Top));

    // The button opens, then only brings forward, its window.
    QTest::mouseClick(plann, Qt::LeftButton);
    QTest::mouseClick(plann, Qt::LeftButton);
    QCOMPARE(construites, 1);
    // The modeless window outlives the clicks. It is deleted here so that it does not stay open
    // under this entry for the tests that follow.
    delete Instance_Fenetre(QStringLiteral("M_PLANN_PREV"));

    Eteindre_Menu(QStringLiteral("CMD_M_LANC_ORFA"));
    QVERIFY(!orfa->isVisible());
    QCOMPARE(plann->x(), Twips_Vers_Pixels(45));
    Eteindre_Menu(QStringLiteral("CMD_M_PLANN"));
    QVERIFY(m_scope->prompts->shown().isEmpty());
}

void tst_menupla::geometry()
{
    MENUPLA menu(Vue_Etat());
    // The call sizes and places the bar and returns the top for the other windows, which the
    // caller has to store. It must run before the frame is measured below.
    Reglages.Top_Fenetres = menu.Geometrie_Demarrage();
    QCOMPARE(menu.frameGeometry().width(), Twips_Vers_Pixels(Largeur_Menu(Largeur_Ecran())));
    QCOMPARE(menu.pos(), QPoint(0, 0));
    // The height includes the window frame and is turned back into twips, the unit in which the
    // tops are reckoned.
    QCOMPARE(Reglages.Top_Fenetres, Haut_Fenetres(Hauteur_Ecran(), Pixels_Vers_Twips(menu.frameGeometry().height())));
    auto *macro = menu.findChild<QWidget *>(QStringLiteral("Pic_Boutons_Macro"));
    QVERIFY(macro && macro->isHidden());
    QCOMPARE(macro->x() + macro->width(), menu.width() - Twips_Vers_Pixels(75));
}

void tst_menupla::minimiseAndRestore()
{
    MENUPLA menu(Vue_Etat());
    QWidget a, b, cachee;
    menu.show();
    a.show();
    b.show();
    b.showMinimized(); // minimised by the user before
    menu.showMinimized();
    QVERIFY(a.isMinimized());
    QVERIFY(b.isMinimized());
    QVERIFY(cachee.isMinimized()); // loaded but hidden windows go too
    QVERIFY(!cachee.isVisible());
    // The state from before is not remembered: b was minimised ahead of the bar and still comes
    // back with the others.
    menu.showNormal();
    QVERIFY(!a.isMinimized());
    QVERIFY(!b.isMinimized());
    QVERIFY(!cachee.isMinimized());
    // Another window's own state changes nothing of the bar.
    a.showMinimized();
    QVERIFY(!menu.isMinimized());
    QVERIFY(!b.isMinimized());
}

void tst_menupla::maximisedWindowKeepsBar()
{
    MENUPLA menu(Vue_Etat());
    QWidget plan, autre;
    menu.show();
    plan.showMaximized();
    autre.show();
    menu.showMinimized();
    // One maximised window is enough to undo the minimising: the bar does not stay down, and
    // autre, which would otherwise have followed it, is left as it was.
    QVERIFY(!menu.isMinimized());
    QVERIFY(plan.isMaximized());
    QVERIFY(!autre.isMinimized());
}

void tst_menupla::f12Toggles()
{
    MENUPLA menu(Vue_Etat());
    QWidget autre;
    menu.show();
    autre.showMinimized();
    QTest::keyClick(&menu, Qt::Key_F12);
    QVERIFY(menu.isMaximized());
    QVERIFY(!autre.isMinimized()); // each change runs the restore rule
    // Minimised again so that the second key press has something to restore; otherwise the last
    // check would already hold from the first press.
    autre.showMinimized();
    QTest::keyClick(&menu, Qt::Key_F12);
    QVERIFY(!menu.isMaximized());
    QVERIFY(!autre.isMinimized());
}

void tst_menupla::quitEndsProgram()
{
    QTemporaryDir dir;
    // A real file is opened so that its closing can be observed. Quitting has to close it before
    // the temporary directory is removed at the end of the test.
    Bases.Base_Plan = db::Database::create(dir.filePath(QStringLiteral("PLAN.MDB")));
    MENUPLA menu(Vue_Etat());
    QDialog ouverte; // unsaved input elsewhere is not asked about
    bool fermee = false;
    // A dialog closed in the ordinary way emits finished, so the flag would reveal that quitting
    // had gone through it.
    QObject::connect(&ouverte, &QDialog::finished, &ouverte, [&fermee] { fermee = true; });
    ouverte.show();
    menu.show();
    QSignalSpy fin(&menu, &MENUPLA::finProgramme);
    menu.entree(QStringLiteral("M_QUIT"))->trigger();
    QCOMPARE(fin.count(), 1);
    QVERIFY(!Bases.Base_Plan.isOpen());
    QVERIFY(!menu.isVisible());
    QVERIFY(!fermee);
    QVERIFY(m_scope->prompts->shown().isEmpty());
}

// The load on a demo family: the reader logs in, and the bar comes out captioned, with the
// reader's entries hidden and marked, the welcome window under it.
void tst_menupla::loadRunsTheStart()
{
    fixture::FixtureFamily family;
    users::Ecrire_Profils_Demo(db::Database::open(family.family().planPath));
    fixture::DossierCourant here(family.programDir());
    MENUPLA menu(Vue_Etat());
    Etapes_Demarrage etapes;
    etapes.modules = QList<ModuleAcces>{};
    etapes.controleMdp = [](const db::Database &base) {
        // Controle_MDP passes a Connexion to the callback, which plays the user: one attempt with
        // the reader's credentials lets the start go on.
        return users::Controle_MDP(base, shell::Session, shell::Chemins.Code_Appli, [](users::Connexion &c) {
            c.essayer(QStringLiteral("LECTEUR"), QStringLiteral("lire"));
        });
    };
    QVERIFY(menu.Form_Load(etapes));
    QVERIFY2(m_scope->prompts->shown().isEmpty(), qPrintable(m_scope->prompts->texts().join(QLatin1Char('|'))));
    QCOMPARE(menu.windowTitle(), QStringLiteral("VESTRAMO   V9.5.09") + QString(26, u' ') + Chemins.Nom_Dossier);
    // The title check above would also hold with an empty name on both sides, so the name is
    // checked on its own.
    QVERIFY(!Chemins.Nom_Dossier.isEmpty());
    QVERIFY(!menu.entree(QStringLiteral("M_UTIL"))->isVisible());
    QCOMPARE(menu.entree(QStringLiteral("M_LANC_ORFA"))->property(Propriete_Tag).toString(), QStringLiteral("*RO*"));
    QVERIFY(Fenetre_Accueil() && Fenetre_Accueil()->isVisible());
    QVERIFY(!menu.isVisible()); // shown by the caller once the load has run
    Fenetre_Accueil()->close();
    Fin_Execution();
}

// An abandoned log-in stops the start: the bar is never shown.
void tst_menupla::stoppedStartLeavesBarHidden()
{
    fixture::FixtureFamily family;
    users::Ecrire_Profils_Demo(db::Database::open(family.family().planPath));
    fixture::DossierCourant here(family.programDir());
    Marques_Menu().effacer();
    MENUPLA menu(Vue_Etat());
    Etapes_Demarrage etapes;
    etapes.modules = QList<ModuleAcces>{};
    etapes.controleMdp = [](const db::Database &base) {
        // The callback returns without an attempt, which plays the user giving up; no log-in takes
        // place and Form_Load returns false.
        return users::Controle_MDP(base, shell::Session, shell::Chemins.Code_Appli, [](users::Connexion &) {});
    };
    QVERIFY(!menu.Form_Load(etapes));
    // The reader's profile hides this menu in loadRunsTheStart. Here it is still visible, so no
    // profile's rights were laid on the bar.
    QVERIFY(menu.entree(QStringLiteral("M_UTIL"))->isVisible());
    QCOMPARE(menu.windowTitle(), QStringLiteral("VESTRAMO"));
    Fin_Execution();
}

QTEST_MAIN(tst_menupla)
#include "tst_menupla.moc"
