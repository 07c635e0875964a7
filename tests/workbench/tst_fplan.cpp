// The planning window driven as a user would: its opening from the menu and the shortcut,
// the rights, the checks of its activation, the selection of the grid and the toolbar that
// follows it, the clearing commands, and the initial states of its options frame.

#include "app/stock_run.h"
#include "testfplan.h"
#include "forms/f_calendar.h"
#include "platform/frenchlocale.h"
#include "shell/etat.h"
#include "platform/gridview.h"
#include "shell/barreraccourcis.h"
#include "shell/marquesmenu.h"
#include "shell/menupla.h"
#include "shell/registre_fenetres.h"
#include "support/modale.h"
#include "support/runstate.h"
#include "workbench/fenetres.h"
#include "workbench/fplan.h"
#include "stock/liste_articles.h"
#include "users/f_inimdp_avance.h"
#include "support/fenetre.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace workbench;
using ui::Answer;

namespace {

// The two literals join into one text, and the tests compare it whole, so its carriage return
// counts as much as its words.
const QString Sans_Article_F = QStringLiteral("Aucune plannification ne peut être faite : \r"
                                              "le fichier articles ne contient aucun article de type F !!!");

} // namespace

// Most tests seed the database through f() before opening the window, because the rights, the
// toolbar and the options are settled at the opening. They then act on the widgets of w and check
// four things: the grid with articlesVus, the toolbar with actives, the stored plan with
// lignesDuPlan and the prompts with messages. The pointer w empties itself when the window is
// destroyed, which is how the tests see a window close.
class tst_fplan : public fixture::TestFPLAN {
    Q_OBJECT


    // The lines in the grid; the blank row that the grid offers for typing is none.
    QStringList articlesVus() const
    {
        // Codes come out in the grid's own order, so comparing them also checks the sorting.
        QStringList codes;
        const int n = w->DBG_PLA->maxRows();
        // Rows count from 1 and only the last can be the typing row. With three lines and that
        // row, n is 4: rows 1 to 3 pass on the first test and row 4 is dropped as both new and
        // empty. In a grid that offers no typing row, the last row is a line and is kept.
        for (int row = 1; row <= n; ++row)
            if (row < n || !w->DBG_PLA->grid()->isNewRow(row) || !w->DBG_PLA->grid()->rowIsEmpty(row))
                codes << w->DBG_PLA->text(col_pla::Col_CodArt, row);
        return codes;
    }
    // The plan's commands that are enabled, by their buttons' names.
    QStringList actives() const
    {
        QStringList noms;
        // The expected lists are compared in order, so they must name the commands in the order
        // used here. The two check boxes sit among them although their options frame starts
        // hidden: isEnabled ignores visibility.
        const QList<QWidget *> commandes = {w->Cmd_Import,  w->Cmd_Vider,   w->Cmd_AddInduit,
                                            w->Cmd_Efface_Induits, w->Cmd_Simu, w->Cmd_AnnulSimu,
                                            w->Cmd_OF,      w->Cmd_Charges, w->Cmd_Manque,
                                            w->Cmd_Reaffich, w->CHK_REGR_AFS, w->CHK_REGR_PRIOR};
        for (QWidget *b : commandes)
            if (b->isEnabled())
                noms << b->objectName();
        return noms;
    }
    // An engine failure is told in French, the engine's own words only as the detail.
    static void enFrancais(const QString &message)
    {
        // A position of 0 would mean that nothing precedes the detail, and -1 that there is none,
        // so both fail. "no such" is how SQLite words a missing table or column; it may appear
        // only after the marker. A failure here leaves this helper alone: the calling test is
        // marked failed but runs on.
        const qsizetype detail = message.indexOf(QStringLiteral("\n(Détail : "));
        QVERIFY2(detail > 0 && !message.left(detail).contains(QStringLiteral("no such")), qPrintable(message));
    }
    // Reads the stored plan rather than the grid, in the order of the line counter, so that a
    // clearing is judged on what the database keeps. A date is reduced to a word: a scheduled line
    // gives "A100|0|planifiée", an unscheduled one "A100|0|".
    QStringList lignesDuPlan()
    {
        QStringList out;
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TPLA_CodArt, TPLA_Niv, TPLA_FinPrev FROM TPLA ORDER BY TPLA_COMPTEUR"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                  q.value(2).isNull() ? QString() : QStringLiteral("planifiée"));
        return out;
    }
    // The model plan of three unscheduled lines: A100 at level 0 and A150 at level 1 for job
    // B0012, then A250 at level 0 with a zero quantity for job B'12. The level, the zero and the
    // quote each serve a row of selectionFiltreGrille_data, so changing a line here changes the
    // results expected there.
    void planType()
    {
        f().fabriques({"A100", "A150", "A250"});
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5);
        f().ligne(QStringLiteral("A150"), QStringLiteral("B0012"), 1, 5);
        f().ligne(QStringLiteral("A250"), QStringLiteral("B'12"), 0, 0, {}, 2);
    }

private slots:
    // Qt Test runs this once, before any other slot. The texts expected further down are in French
    // form, such as "112,5" for 112.5.
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        // Qt Test calls init before each test and each data row, and does not run the test when
        // this check fails.
        QVERIFY(demarre());
    }
    void cleanup()
    {
        // Called after each row, even when a failed check left the test early. The menu marks are
        // reached through a shared shell object, so the one that lectureSeule applies would
        // otherwise carry over into the next test.
        termine();
        shell::Marques_Menu().effacer();
    }

    // The menu entry opens the window and lights its shortcut; the shortcut and the entry
    // then only bring it forward; closing it puts the shortcut out.
    void ouvertureMenuEtRaccourci()
    {
        planType();
        // The windows must be registered before the menu entry is triggered, since the shell finds
        // them by their key.
        workbench::Enregistrer_Fenetres(app::Stock_Run());
        shell::MENUPLA menu(shell::Vue_Etat());
        menu.show();
        menu.entree(QStringLiteral("M_PLANN_PREV"))->trigger();
        // The cast gives null for a missing instance as well as for a window of another type, so
        // the next check covers both.
        w = qobject_cast<FPLAN *>(shell::Instance_Fenetre(QStringLiteral("M_PLANN_PREV")));
        QVERIFY(w);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Planning prévisionnel / lancement")));
        QToolButton *raccourci = menu.bouton(QStringLiteral("CMD_M_PLANN"));
        QVERIFY(raccourci->isVisible());
        QTest::mouseClick(raccourci, Qt::LeftButton);
        menu.entree(QStringLiteral("M_PLANN_PREV"))->trigger();
        // The count goes through the application's top-level widgets, which would reveal a second
        // window that the shell's register does not hold.
        int fenetres = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            fenetres += qobject_cast<FPLAN *>(t) ? 1 : 0;
        QCOMPARE(fenetres, 1);
        QCOMPARE(shell::Instance_Fenetre(QStringLiteral("M_PLANN_PREV")), w.data());
        QCOMPARE(w->SST_GRAPH->count(), 2);
        QCOMPARE(w->SST_GRAPH->currentIndex(), onglet::Liste);
        QCOMPARE(w->DBG_PLA->maxCols(), 16);
        // These parts must start hidden in their own right. isHidden tests just that, whereas
        // isVisible is also false for a child whose parent or tab is not shown.
        const QList<QWidget *> caches = {w->Frm_Options, w->Frm_Select, w->Frm_Cdes,     w->FRM1_ListeArti,
                                         w->FRM1_DET,    w->Frm_CREOF,  w->Pic_Boutons_Macro};
        for (QWidget *cache : caches)
            QVERIFY2(cache->isHidden(), qPrintable(cache->objectName()));
        // A single site: no site list.
        QVERIFY(w->DBC_SITE->isHidden() && w->CTL_Site->isHidden());
        w->Cmd_Quitter->click();
        // The destruction may wait for the event loop, hence the retrying form of the check. The
        // shortcut belongs to the menu, so it can still be read afterwards.
        QTRY_VERIFY(!w);
        QVERIFY(!raccourci->isVisible());
        QCOMPARE(messages(), QStringList{});
    }

    void sitesMultiples()
    {
        // init has already started a single-site fixture. It is ended first, then a new family is
        // built and opened, and the state is made from that family, so this order matters. The
        // list must then offer two sites with none chosen.
        termine();
        m_family = std::make_unique<fixture::PlanFixture>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre(3, false, false, 2));
        f().fabriques({"A100"});
        ouvre();
        QVERIFY(!w->DBC_SITE->isHidden());
        QCOMPARE(w->DBC_SITE->count(), 2);
        QCOMPARE(w->DBC_SITE->currentText(), QString());
    }

    // A load step that fails is told and the window opens all the same; a window whose
    // rights cannot be read is not opened, and its shortcut stays out.
    void chargementPartiel()
    {
        f().fabriques({"A100"});
        // TPAR holds the general parameters that the options frame starts from, so that step of
        // the load fails. Exactly one message may result, and the window must still be there.
        f().execute(f().family().planPath, QStringLiteral("DROP TABLE TPAR"));
        ouvre();
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().at(0).startsWith(QStringLiteral("(Load): ")));
        enFrancais(messages().at(0));
    }
    void droitsIllisibles()
    {
        f().fabriques({"A100"});
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        db::Query tables = f().open(f().family().planPath)
                               .query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TZCH%'"));
        // The names are gathered before the first drop because SQLite can refuse to drop a table
        // while a query is still being read.
        QStringList noms;
        while (tables.next())
            noms << tables.value(0).toString();
        for (const QString &nom : noms)
            f().execute(f().family().planPath, QStringLiteral("DROP TABLE IF EXISTS ") + nom);
        workbench::Enregistrer_Fenetres(app::Stock_Run());
        // The window is opened through the shell here, since the refusal shows in the null result.
        // The checks that follow do not wait: no window may be left by the time the call returns.
        QCOMPARE(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_PLANN_PREV")), nullptr);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().at(0).startsWith(QStringLiteral("(Load): ")));
        enFrancais(messages().at(0));
        for (QWidget *t : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<FPLAN *>(t));
        QVERIFY(!shell::Barre_Raccourcis().bouton(QStringLiteral("CMD_M_PLANN"))->visible);
    }

    // A read-only profile sees the plan but neither clears it nor launches it.
    void lectureSeule()
    {
        f().fabriques({"A100"});
        // With a dated line in the plan, a full profile would be offered the scheduling commands
        // too, as the scheduled rows of etatsDuPlan show. Their absence below therefore comes from
        // the rights and not from the plan's state.
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5, QDate(2024, 5, 20));
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 3, {}, 2);
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        // The menu mark must be set before the opening, which takes the window's access level from
        // it: mark 1 gives Niveau_Acces 1.
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_PLANN_PREV"), 1));
        ouvre();
        QCOMPARE(w->Niveau_Acces, short(1));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Planning prévisionnel / lancement (Lecture seule)")));
        // The plan grid, untagged, takes no line all the same.
        QVERIFY(w->DBG_PLA->readOnly() && w->DBG_PLADET->readOnly());
        // The shortages and overloads only show the plan: a reader sees them too.
        QCOMPARE(actives(), (QStringList{"Cmd_Charges", "Cmd_Manque", "Cmd_Reaffich"}));
        QVERIFY(w->Cmd_Quitter->isEnabled() && w->Cmd_Select->isEnabled() && w->Cmd_Options->isEnabled());
        // The selection only changes the view: a reader makes one.
        w->Cmd_Select->click();
        QVERIFY(!w->CTX_SEL_NUMAFF->isReadOnly() && w->BXO_SEL.at(1)->isEnabled());
        // Both lines belong to job B0012, so this job matches none. The count falls to 0 because a
        // read-only grid has no typing row either.
        w->CTX_SEL_NUMAFF->setText(QStringLiteral("B9999"));
        w->Cmd_Reaffich->click();
        QCOMPARE(w->DBG_PLA->maxRows(), 0);
        // The buttons are disabled, so the methods are called directly to show that they refuse by
        // themselves: one beep each, hence two in all, with no question asked and both lines left
        // as they were.
        w->Vider();
        w->AnnulSimu();
        QCOMPARE(f().prompts->beeps(), 2);
        QCOMPARE(lignesDuPlan(), (QStringList{"A100|0|planifiée", "A100|0|"}));
        QCOMPARE(messages(), QStringList{});
    }

    // A button that the profile's field rights make read-only stays so through the
    // toolbar's own enabling (the plan's state after an import, a scheduling, an activation),
    // every button that the rights administration lists for the window.
    void droitsDesBoutons_data()
    {
        QTest::addColumn<int>("etat"); // 0 empty plan (the import offered), 1 scheduled
        QTest::newRow("vide") << 0;
        QTest::newRow("échelonné") << 1;
    }
    void droitsDesBoutons()
    {
        QFETCH(int, etat);
        f().fabriques({"A100"});
        if (etat == 1) {
            f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5, QDate(2024, 5, 20));
            // Gives each plan line one load row, linked by the line's counter. Dates alone would
            // make the state that etatsDuPlan calls "dates sans charge".
            f().execute(f().family().planPath,
                        QStringLiteral("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                                       "TPLA_DETAIL_DUREE) SELECT TPLA_COMPTEUR, 'S1', '2024-05-20', 2 FROM TPLA"));
        }
        // The buttons as the administration lists them, each made read-only.
        QStringList boutons;
        {
            // This window is never shown and serves only to list the fields that can be protected.
            // The inner block destroys it before the profile changes and the tested window opens.
            workbench::FPLAN modele(m_etat->vue(), app::Stock_Run());
            for (const users::ChampProtegeable &c : users::Champs_Protegeables(&modele))
                if (c.texte.startsWith(QLatin1String("<Btn> "))) {
                    boutons << c.nom;
                    f().insert(f().family().planPath, QStringLiteral("TZCH"),
                               fixture::Champs{{"TZCH_PROFIL", "LECTEUR"}, {"TZCH_FRMNOM", "FPLAN"},
                                               {"TZCH_CHPNOM", c.nom}, {"TZCH_ACCES", 1}, {"TZCH_CHPTAG", c.texte}});
                }
        }
        // Guards the checks that follow: with an empty list, actifs() would be empty too and the
        // test would pass without proving anything.
        QVERIFY(boutons.contains(QStringLiteral("Cmd_Simu")) && boutons.contains(QStringLiteral("Cmd_Import")));
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        ouvre();
        // Level 2, against 1 in lectureSeule: the window itself is not read-only, so the disabled
        // buttons are due to the field rights alone.
        QCOMPARE(w->Niveau_Acces, short(2));
        // Looks each name up again in the opened window. The lookup relies on every listed name
        // being that of a QPushButton there, as the list comes from the same window class.
        const auto actifs = [this, &boutons] {
            QStringList noms;
            for (const QString &nom : std::as_const(boutons))
                if (w->findChild<QPushButton *>(nom)->isEnabled())
                    noms << nom;
            return noms;
        };
        QCOMPARE(actifs(), QStringList{});
        w->Cache_Boutons();
        QCOMPARE(actifs(), QStringList{});
        // The window is deactivated first, because setting the window that is already active would
        // bring no new activation, and so no new enabling to test.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(w);
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(actifs(), QStringList{});
    }

    // The first activation checks that the stock has an article to plan; the window
    // closes when it has none, after saying so.
    void activationSansArticle_data()
    {
        QTest::addColumn<QStringList>("articles");
        QTest::addColumn<QString>("message");
        // An entry such as "A1:STT" gives a code and its type. An empty message means that the
        // window must stay open, which one KIT article is enough to obtain, while STT and FOR
        // articles do not count.
        QTest::newRow("aucun article") << QStringList{} << Sans_Article_F;
        QTest::newRow("sous-traités et FOR seulement") << QStringList{"A1:STT", "A2:FOR"} << Sans_Article_F;
        QTest::newRow("un article planifiable") << QStringList{"A1:STT", "A2:KIT"} << QString();
    }
    void activationSansArticle()
    {
        QFETCH(QStringList, articles);
        QFETCH(QString, message);
        f().fabriques(articles);
        // The window is built by hand, as in the failing rows it closes itself during its first
        // activation.
        w = new FPLAN(m_etat->vue(), app::Stock_Run());
        w->show();
        w->activateWindow();
        if (message.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The messages are read only once the loading flag has dropped. Read earlier, they
            // could be empty merely because the activation had not finished.
            QTRY_VERIFY(!w->En_Chargement);
            QCOMPARE(messages(), QStringList{});
            return;
        }
        // Waiting for the window to go first ensures that the message has already been given when
        // it is compared.
        QTRY_VERIFY(!w);
        QCOMPARE(messages(), QStringList{message});
    }

    void articlesIlisibles()
    {
        f().fabriques({"A100"});
        ouvre();
        // The table is renamed after a normal opening, so the failure falls on the later
        // activation. That one must also close the window, with its own message and not the one
        // for a stock without articles.
        f().execute(f().stockPath(), QStringLiteral("ALTER TABLE TARTI RENAME TO TARTI_AILLEURS"));
        w->Activation();
        QTRY_VERIFY(!w);
        QCOMPARE(messages(), QStringList{"Table des articles inaccessible"});
    }

    // A selection keeps the grid to its lines, with its values bound: a quote or "%" is
    // only a character of the code; the toolbar follows the lines in view.
    void selectionFiltreGrille_data()
    {
        QTest::addColumn<bool>("cacher");
        QTest::addColumn<QStringList>("champs"); // article from, to, level from, to, job, date
        QTest::addColumn<bool>("sansZero");
        QTest::addColumn<QStringList>("vus");
        QTest::addColumn<QStringList>("commandes");
        // Two toolbars for an unscheduled plan. The first applies when the lines in view are all
        // at level 0, the second as soon as the dependent line A150 is among them.
        const QStringList direct{"Cmd_Vider", "Cmd_AddInduit", "Cmd_Simu", "Cmd_Reaffich", "CHK_REGR_AFS",
                                 "CHK_REGR_PRIOR"};
        const QStringList induits{"Cmd_Vider", "Cmd_Efface_Induits", "Cmd_Simu", "Cmd_Reaffich"};
        // The upper bound takes in the codes that begin with it: A150 sorts after "A1" in a plain
        // comparison but is kept, while A250 is out.
        QTest::newRow("articles de A100 à A1") << false << QStringList{"A100", "A1", "", "", "", ""} << false
                                               << QStringList{"A150", "A100"} << induits;
        QTest::newRow("niveau 0 seulement") << false << QStringList{"", "", "0", "0", "", ""} << false
                                            << QStringList{"A100", "A250"} << direct;
        // The same level bounds with the opposite sense: level 1 is hidden, which removes A150,
        // and the zero-quantity box removes A250, so A100 remains.
        QTest::newRow("cacher le niveau 1 et les quantités nulles")
            << true << QStringList{"", "", "1", "1", "", ""} << true << QStringList{"A100"} << direct;
        QTest::newRow("affaire avec une apostrophe") << false << QStringList{"", "", "", "", "B'12", ""} << false
                                                     << QStringList{"A250"} << direct;
        // Taken as a pattern, "%" would match every job; as plain text it matches none. The view
        // is empty but the plan is not, so clearing stays offered and the import does not.
        QTest::newRow("joker sans effet") << false << QStringList{"", "", "", "", "%", ""} << false
                                          << QStringList{} << QStringList{"Cmd_Vider", "Cmd_Reaffich"};
        QTest::newRow("livrer avant le 02/06/2024") << false << QStringList{"", "", "", "", "", "02/06/2024"} << false
                                                    << QStringList{"A100", "A250"} << direct;
    }
    void selectionFiltreGrille()
    {
        QFETCH(bool, cacher);
        QFETCH(QStringList, champs);
        QFETCH(bool, sansZero);
        QFETCH(QStringList, vus);
        QFETCH(QStringList, commandes);
        planType();
        ouvre();
        QVERIFY(w->Sans_Selection);
        QCOMPARE(articlesVus().size(), 3);
        w->Cmd_Select->click();
        QVERIFY(w->Frm_Select->isVisible());
        // The first button keeps the lines that match the selection, the second hides them.
        w->BXO_SEL.at(cacher ? 1 : 0)->setChecked(true);
        // The fields follow the order of the strings in "champs", as the loop pairs them by index.
        const QList<QLineEdit *> saisies{w->CTX_SEL_DEBART, w->CTX_SEL_FINART, w->CTX_SEL_NIVDEB,
                                         w->CTX_SEL_NIVFIN, w->CTX_SEL_NUMAFF, w->CTX_SEL_DATLIVR};
        for (int i = 0; i < saisies.size(); ++i)
            saisies.at(i)->setText(champs.at(i));
        w->CHK_SEL_lignazero->setChecked(sansZero);
        w->Cmd_Reaffich->click();
        QVERIFY(w->Frm_Select->isHidden());
        QCOMPARE(articlesVus(), vus);
        QVERIFY(!w->Sans_Selection);
        QCOMPARE(actives(), commandes);
        // An activation keeps the selection in force.
        w->Activation();
        QVERIFY(!w->Sans_Selection);
        QCOMPARE(articlesVus(), vus);
        QCOMPARE(messages(), QStringList{});
    }

    // The toolbar at the opening, by the plan's state.
    void etatsDuPlan_data()
    {
        // 0 empty, 1 direct lines, 2 with dependent lines, 3 scheduled, 4 dates left over an
        // emptied load (a cancelled run): the launch is offered, and tells there is no load
        QTest::addColumn<int>("etat");
        QTest::addColumn<QStringList>("commandes");
        // Among these states, the import is offered for the empty plan alone.
        QTest::newRow("vide") << 0 << QStringList{"Cmd_Import"};
        QTest::newRow("besoins directs")
            << 1 << QStringList{"Cmd_Vider", "Cmd_AddInduit", "Cmd_Simu", "Cmd_Reaffich", "CHK_REGR_AFS", "CHK_REGR_PRIOR"};
        // Once dependent lines exist, clearing them replaces adding them, and the two grouping
        // boxes are disabled.
        QTest::newRow("avec induits") << 2 << QStringList{"Cmd_Vider", "Cmd_Efface_Induits", "Cmd_Simu", "Cmd_Reaffich"};
        QTest::newRow("échelonné") << 3
                                   << QStringList{"Cmd_Vider", "Cmd_Efface_Induits", "Cmd_Simu", "Cmd_AnnulSimu",
                                                  "Cmd_OF", "Cmd_Charges", "Cmd_Manque",
                                                  "Cmd_Reaffich"};
        QTest::newRow("dates sans charge") << 4
                                           << QStringList{"Cmd_Vider", "Cmd_Efface_Induits", "Cmd_Simu", "Cmd_AnnulSimu",
                                                          "Cmd_OF", "Cmd_Charges", "Cmd_Manque", "Cmd_Reaffich"};
    }
    void etatsDuPlan()
    {
        QFETCH(int, etat);
        QFETCH(QStringList, commandes);
        f().fabriques({"A100", "A150"});
        // The states build on one another: 1 adds the direct line, 2 the dependent one, and 3 and
        // 4 date both. Only 3 also gets load rows, so 4 has two dated lines over an empty
        // TPLA_DETAIL. Below 3 the date is invalid and the lines stay unscheduled.
        const QDate fin = etat >= 3 ? QDate(2024, 5, 20) : QDate();
        if (etat >= 1)
            f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5, fin);
        if (etat >= 2)
            f().ligne(QStringLiteral("A150"), QStringLiteral("B0012"), 1, 5, fin, 2);
        if (etat == 3)
            f().execute(f().family().planPath,
                        QStringLiteral("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                                       "TPLA_DETAIL_DUREE) SELECT TPLA_COMPTEUR, 'S1', '2024-05-20', 2 FROM TPLA"));
        ouvre();
        QCOMPARE(actives(), commandes);
        QVERIFY(w->Cmd_Select->isEnabled() && w->Cmd_Options->isEnabled() && w->Cmd_Quitter->isEnabled());
    }

    // The schedule is read on the first line the grid shows: at the opening, the newest
    // line of the first priority; after a redisplay, the first job's.
    void premiereLigneDeLaGrille()
    {
        f().fabriques({"A100", "A150"});
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0001"), 0, 5);
        f().ligne(QStringLiteral("A150"), QStringLiteral("B0002"), 0, 5, QDate(2024, 5, 20));
        ouvre();
        QCOMPARE(articlesVus(), (QStringList{"A150", "A100"}));
        // A150 is dated and comes first here, so the cancelling is offered. The redisplay changes
        // only the order: A100, undated, then comes first and the same button goes out with the
        // stored data untouched.
        QVERIFY(w->Cmd_AnnulSimu->isEnabled());
        w->Reaffich();
        QCOMPARE(articlesVus(), (QStringList{"A100", "A150"}));
        QVERIFY(!w->Cmd_AnnulSimu->isEnabled());
    }

    // Each clearing asks first, then clears in full or not at all; the schedule goes with
    // every clearing that the planner confirms, and with the dependent lines' clearing
    // whatever the answer.
    void effacements_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("lignes");
        // The values in each row must have exactly the type of their column, hence the qint64 and
        // int conversions below.
        QTest::addColumn<qint64>("charge");
        const QString planning = QStringLiteral("Confirmez-vous l'effacement du planning ?");
        const QString induits = QStringLiteral("Confirmez-vous l'effacement des induits ?");
        const QStringList intact{"A100|0|planifiée", "A150|1|planifiée"};
        QTest::newRow("planning, oui") << "Cmd_Vider" << int(Answer::Yes) << QStringList{planning} << QStringList{}
                                       << qint64(0);
        QTest::newRow("planning, non") << "Cmd_Vider" << int(Answer::No) << QStringList{planning} << intact << qint64(1);
        QTest::newRow("induits, oui") << "Cmd_Efface_Induits" << int(Answer::Yes) << QStringList{induits}
                                      << QStringList{"A100|0|"} << qint64(0);
        // Refusing still costs the schedule: both lines stay, but their dates and the load are
        // gone.
        QTest::newRow("induits, non") << "Cmd_Efface_Induits" << int(Answer::No) << QStringList{induits}
                                      << QStringList{"A100|0|", "A150|1|"} << qint64(0);
        // Cancelling the schedule asks nothing, so no answer is prepared for it.
        QTest::newRow("échelonnement") << "Cmd_AnnulSimu" << int(Answer::Yes) << QStringList{}
                                       << QStringList{"A100|0|", "A150|1|"} << qint64(0);
    }
    void effacements()
    {
        QFETCH(QString, commande);
        QFETCH(int, reponse);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, lignes);
        QFETCH(qint64, charge);
        f().fabriques({"A100", "A150"});
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5, QDate(2024, 5, 20));
        f().ligne(QStringLiteral("A150"), QStringLiteral("B0012"), 1, 5, QDate(2024, 5, 18), 2);
        f().charge();
        ouvre();
        // The schedule's options come back to their defaults once it is cleared.
        f().execute(f().family().planPath, QStringLiteral("UPDATE TPAR SET TPAR_TypeplanDef = 'O', TPAR_CapaDef = 'F'"));
        // The window was opened before the table was updated, so its own copies of the defaults
        // are set as well.
        w->Typeplan_Def = QStringLiteral("O");
        w->Capa_Def = QStringLiteral("F");
        // Both pairs are moved to their second button, so that the return to the first, which "O"
        // and "F" stand for, can be seen.
        w->BXO_typeplan.at(1)->setChecked(true);
        w->BXO_capa.at(1)->setChecked(true);
        // The answer must be ready before the click, because the question is asked while the click
        // is being handled.
        if (!questions.isEmpty())
            f().prompts->answer(Answer(reponse));
        QPushButton *bouton = w->findChild<QPushButton *>(commande);
        QVERIFY(bouton->isEnabled());
        bouton->click();
        QCOMPARE(messages(), questions);
        QCOMPARE(lignesDuPlan(), lignes);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")), charge);
        QCOMPARE(articlesVus().size(), lignes.size());
        // Where the load has gone, the cancelling must be disabled. The refused clearing of the
        // whole plan keeps its one load row, so nothing is asked of the button there.
        QVERIFY(!w->Cmd_AnnulSimu->isEnabled() || charge == 1);
        // Nothing left to clear once the plan is empty.
        QCOMPARE(w->Cmd_Vider->isEnabled(), !lignes.isEmpty());
        if (charge == 0) {
            QVERIFY(w->BXO_typeplan.at(0)->isChecked());
            QVERIFY(w->BXO_capa.at(0)->isChecked());
        }
    }

    // The options frame starts from the general parameters; a change lasts until the
    // window closes and nothing is written back.
    void optionsInitiales_data()
    {
        // Typeplan, capa, TypeplanDef, CapaDef, SansGamDef, ImportDef, RegroupDef
        QTest::addColumn<QStringList>("tpar");
        QTest::addColumn<QVariantList>("graph"); // MaxJours, NbrFrac, LargFrac
        QTest::addColumn<bool>("planifie");      // a schedule exists: the activation keeps the pair
        QTest::addColumn<QString>("etats");      // typeplan capa lancvis sansgamme import afs prior
        QTest::addColumn<QStringList>("textes");
        // The digits give the index of the button checked in each pair, or 1 for a checked box,
        // and "-" a pair with none. With a schedule, the current codes "O" and "F" are used and
        // give "0 0", although the defaults are "A" and "I".
        QTest::newRow("au plus tôt, finie, stock, par affaire")
            << QStringList{"O", "F", "A", "I", "1", "S", "A"} << QVariantList{30, 4, 112.5} << true
            << "0 0 1 1 1 1 0" << QStringList{"30", "4", "112,5"};
        // The same codes without a schedule: the defaults "A" and "I" win and give "1 1". The
        // empty import code checks neither button, and the missing numbers leave their fields
        // empty.
        QTest::newRow("sans échelonnement : les défauts, par priorité")
            << QStringList{"O", "F", "A", "I", "0", "", "P"} << QVariantList{QVariant(), 2, QVariant()} << false
            << "1 1 1 0 - 0 1" << QStringList{"", "2", ""};
        QTest::newRow("défauts au plus tôt, finie") << QStringList{"A", "I", "O", "F", "0", "Z", ""}
                                                    << QVariantList{QVariant(), QVariant(), QVariant()} << false
                                                    << "0 0 1 0 - 0 0" << QStringList{"", "", ""};
        // Unknown or empty codes select the second button of the first two pairs, leave the import
        // pair unchecked and check neither grouping box.
        QTest::newRow("codes inconnus ou vides") << QStringList{"", "x", "", "", "0", "Z", ""}
                                                 << QVariantList{QVariant(), QVariant(), QVariant()} << false
                                                 << "1 1 1 0 - 0 0" << QStringList{"", "", ""};
    }
    void optionsInitiales()
    {
        QFETCH(QStringList, tpar);
        QFETCH(QVariantList, graph);
        QFETCH(bool, planifie);
        QFETCH(QString, etats);
        QFETCH(QStringList, textes);
        f().fabriques({"A100"});
        if (planifie)
            f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5, QDate(2024, 5, 20));
        // An invalid variant becomes an empty database value, so that a row can leave a graph
        // setting unset.
        const auto valeur = [](const QVariant &v) { return v.isValid() ? db::Value::fromVariant(v) : db::Value(); };
        f().execute(f().family().planPath,
                    QStringLiteral("UPDATE TPAR SET TPAR_Typeplan = ?, TPAR_capa = ?, TPAR_TypeplanDef = ?, "
                                   "TPAR_CapaDef = ?, TPAR_SansGamDef = ?, TPAR_ImportDef = ?, TPAR_RegroupDef = ?, "
                                   "TPAR_Graph_Maxjours = ?, TPAR_Graph_NbrFrac = ?, TPAR_Graph_LargFrac = ?"),
                    {tpar.at(0), tpar.at(1), tpar.at(2), tpar.at(3), tpar.at(4) == QLatin1String("1"), tpar.at(5),
                     tpar.at(6), valeur(graph.at(0)), valeur(graph.at(1)), valeur(graph.at(2))});
        ouvre();
        const auto choix = [](const QList<QRadioButton *> &paire) {
            return paire.at(0)->isChecked() ? QStringLiteral("0")
                   : paire.at(1)->isChecked() ? QStringLiteral("1")
                                              : QStringLiteral("-");
        };
        const QStringList lus{choix(w->BXO_typeplan),
                              choix(w->BXO_capa),
                              choix(w->BXO_LANCVIS),
                              w->CHK_SansGamme->isChecked() ? "1" : "0",
                              choix(w->BXO_IMPORT),
                              w->CHK_REGR_AFS->isChecked() ? "1" : "0",
                              w->CHK_REGR_PRIOR->isChecked() ? "1" : "0"};
        QCOMPARE(lus.join(u' '), etats);
        QCOMPARE((QStringList{w->CTX_Graph_MaxJours->text(), w->CTX_Graph_NbrFrac->text(),
                              w->CTX_Graph_LargFrac->text()}),
                 textes);
        QVERIFY(w->Frm_Options->isHidden());
        w->Cmd_Options->click();
        QVERIFY(w->Frm_Options->isVisible());
        w->Cmd_FermerOptions->click();
        QVERIFY(w->Frm_Options->isHidden());
    }

    // The two grouping boxes are never checked together.
    void regroupementExclusif()
    {
        f().fabriques({"A100"});
        // One direct, unscheduled line is the state in which the grouping boxes are enabled.
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5);
        ouvre();
        w->Cmd_Options->click();
        QVERIFY(w->CHK_REGR_AFS->isEnabled());
        // The start is set by code, with only the priority box checked; the three clicks then
        // exchange the boxes in both directions.
        w->CHK_REGR_AFS->setChecked(false);
        w->CHK_REGR_PRIOR->setChecked(true);
        // The click is aimed near the left edge, where the box is drawn. The default target is the
        // widget's centre, which may lie beyond the label, where a check box does not react.
        QTest::mouseClick(w->CHK_REGR_AFS, Qt::LeftButton, {}, QPoint(6, w->CHK_REGR_AFS->height() / 2));
        QVERIFY(w->CHK_REGR_AFS->isChecked() && !w->CHK_REGR_PRIOR->isChecked());
        QTest::mouseClick(w->CHK_REGR_PRIOR, Qt::LeftButton, {}, QPoint(6, w->CHK_REGR_PRIOR->height() / 2));
        QVERIFY(!w->CHK_REGR_AFS->isChecked() && w->CHK_REGR_PRIOR->isChecked());
        QTest::mouseClick(w->CHK_REGR_AFS, Qt::LeftButton, {}, QPoint(6, w->CHK_REGR_AFS->height() / 2));
        QVERIFY(w->CHK_REGR_AFS->isChecked() && !w->CHK_REGR_PRIOR->isChecked());
    }

    // The delivery date limit is checked when left; Enter moves on; the levels take only
    // a number.
    void champsDeSelection_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("reste");
        QTest::addColumn<QStringList>("messagesAttendus");
        QTest::newRow("date lisible") << "5/3/24" << "05/03/2024" << QStringList{};
        QTest::newRow("vide") << "" << "" << QStringList{};
        // There is no 31 February: the text stays as typed for correction and the focus stays in
        // the field.
        QTest::newRow("illisible") << "31/02/2024" << "31/02/2024" << QStringList{"Date incorrecte"};
    }
    void champsDeSelection()
    {
        QFETCH(QString, tape);
        QFETCH(QString, reste);
        QFETCH(QStringList, messagesAttendus);
        f().fabriques({"A100"});
        ouvre();
        w->Cmd_Select->click();
        w->CTX_SEL_NUMAFF->setFocus();
        QTest::keyClick(w->CTX_SEL_NUMAFF, Qt::Key_Return);
        QTRY_VERIFY(w->CTX_SEL_DATLIVR->hasFocus());
        QTest::keyClicks(w->CTX_SEL_DATLIVR, tape);
        QTest::keyClick(w->CTX_SEL_DATLIVR, Qt::Key_Return);
        // For a date that can be read, Enter must move the focus on; the opposite case is checked
        // after the message.
        if (messagesAttendus.isEmpty())
            QTRY_VERIFY(!w->CTX_SEL_DATLIVR->hasFocus());
        QTRY_COMPARE(messages(), messagesAttendus);
        QCOMPARE(w->CTX_SEL_DATLIVR->text(), reste);
        if (!messagesAttendus.isEmpty())
            QVERIFY(w->CTX_SEL_DATLIVR->hasFocus());
        w->CTX_SEL_NIVDEB->setFocus();
        // The letter is refused with a beep and the digits around it are kept, giving "12". The
        // count of one also shows that the date check does not beep.
        QTest::keyClicks(w->CTX_SEL_NIVDEB, QStringLiteral("1a2"));
        QCOMPARE(w->CTX_SEL_NIVDEB->text(), QStringLiteral("12"));
        QCOMPARE(f().prompts->beeps(), 1);
    }

    // The picker opens from the delivery date by F4 or by its button, without the date
    // check's message, and writes the date chosen.
    void calendrier_data()
    {
        QTest::addColumn<bool>("bouton");
        QTest::newRow("bouton") << true;
        QTest::newRow("F4") << false;
    }
    void calendrier()
    {
        QFETCH(bool, bouton);
        f().fabriques({"A100"});
        ouvre();
        w->Cmd_Select->click();
        w->CTX_SEL_DATLIVR->setFocus();
        // This is no date, so an ordinary exit from the field would bring the check's message.
        // Opening the picker must not, and the chosen date must replace the text.
        QTest::keyClicks(w->CTX_SEL_DATLIVR, QStringLiteral("xx"));
        bool ouvert = false;
        // The handler is set before the picker opens, because a modal dialog can hold up the click
        // or key press until it is closed.
        fixture::Quand_Modale<forms::F_CALENDAR>(this, [&ouvert](forms::F_CALENDAR &picker) {
            ouvert = true;
            picker.pick(QDate(2024, 3, 14));
        });
        if (bouton)
            w->Cmd_Cal_DateRef->click();
        else
            QTest::keyClick(w->CTX_SEL_DATLIVR, Qt::Key_F4);
        QTRY_VERIFY(ouvert);
        QCOMPARE(w->CTX_SEL_DATLIVR->text(), QStringLiteral("14/03/2024"));
        QCOMPARE(messages(), QStringList{});
    }
};

// Supplies main with the QApplication that the widgets need. The generated file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_fplan)
#include "tst_fplan.moc"
