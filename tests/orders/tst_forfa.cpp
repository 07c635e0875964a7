// The order window driven as a user would: its list and record tabs, the entry of a new
// order with its checks, the save, the cancel and refresh, the refusals while changes are
// pending, the rights, the sites and the captions of the user fields.

#include "explosionfixture.h"
#include "forms/f_calendar.h"
#include "forms/listechoix.h"
#include "orders/forfa.h"
#include "orders/ligne_matiere.h"
#include "platform/gridview.h"
#include "shell/barreraccourcis.h"
#include "shell/marquesmenu.h"
#include "shell/registre_fenetres.h"
#include "shell/valeurs.h"
#include "stock/liste_articles.h"
#include "support/basesof.h"
#include "support/fenetre.h"
#include "support/modale.h"
#include "support/runstate.h"
#include "techdata/codecompose.h"
#include "tools/boutons_filtre.h"
#include "tools/outil_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace orders;

// A test opens the bases with f().ouvre(), writes its articles, links and orders, then calls
// ouvre() to create the window, in that order because the window reads its list while opening. It
// then acts through the widgets or the public methods of FORFA, and checks the fields, the
// recorded messages and beeps, and the stored rows. A failed check in a helper returns from the
// helper only, so the test itself continues.
class tst_forfa : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;
    // Built from m_family, hence optional: it can be created after the session in init() and
    // released before it in cleanup().
    std::optional<fixture::RunState> m_etat;
    // Owned by the test and deleted in cleanup(). A test that lets the window delete itself must
    // set this back to null, or cleanup() would delete it twice.
    FORFA *w = nullptr;

    // The counts and texts accumulate from the start of the test. A check made after several
    // actions therefore covers all of them, and an unchanged size proves that the last action said
    // nothing.
    fixture::ExplosionSession &f() { return *m_family; }
    QStringList messages() const { return m_family->prompts->texts(); }
    int bips() const { return m_family->prompts->beeps(); }

    // The window must be shown, not just built, since the tests rely on focus, key presses and
    // isVisible().
    void ouvre()
    {
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QVERIFY(fixture::montre(w));
    }
    // Types a field's text as the user does, then leaves it for the next field.
    void tape(QLineEdit *champ, const QString &texte)
    {
        // The old content is selected so that typing replaces it. The checks run when the field is
        // left, so focus then moves to CTX_OFA_IMPUT. If that is the field being typed in, the
        // focus does not move and the caller has to leave it by other means.
        champ->setFocus();
        champ->selectAll();
        QTest::keyClicks(champ, texte);
        w->CTX_OFA_IMPUT->setFocus();
    }
    // Leaves a complete creation pending, ready to be saved: article, bill index "00", quantity 4
    // and a planned start. The window must be open and free of unsaved changes, or Ajouter()
    // refuses. The article is typed without tape() because the add has already put the focus
    // there. It is checked when the next field takes the focus.
    void saisitNouvelOrdre(const QString &article)
    {
        w->Ajouter();
        QVERIFY(w->CTX_OFA_CodArt->hasFocus());
        QTest::keyClicks(w->CTX_OFA_CodArt, article);
        tape(w->CTX_OFA_VARNOM, QStringLiteral("00"));
        tape(w->CTX_OFA_Qte, QStringLiteral("4"));
        tape(w->CTX_OFA_DebPrev, QStringLiteral("15/03/2024"));
    }

private slots:
    // The caption of user field 2 is null on purpose: with fields 1 and 3 named, the tests can
    // tell a hidden field from shown ones. The bases are not opened here, since sites() opens them
    // with other arguments.
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        m_etat.emplace(*m_family);
        f().execute(f().family().planPath, QStringLiteral("UPDATE TPAR SET TPAR_LibUser1 = 'Client', "
                                                           "TPAR_LibUser2 = NULL, TPAR_LibUser3 = 'Repère'"));
    }
    // The window goes first because it works on the session's bases, and the run state before the
    // session it was built from. Menu marks and a waiting composed code live outside the session,
    // so they are cleared by hand or they would reach the next test.
    void cleanup()
    {
        delete w;
        w = nullptr;
        shell::Marques_Menu().effacer();
        techdata::Oublie_Code_Compose();
        m_etat.reset();
        m_family.reset();
    }

    void listeColonnesEtCouleurs()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        f().ordre(QStringLiteral("000002"), QStringLiteral("P"), 2.0);
        // "T" closes the first order only, which gives one closed and one open row to compare
        // colours on.
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'T' WHERE TOFA_NumOF = '000001'"));
        ouvre();
        QCOMPARE(w->SST_Onglet->currentIndex(), 0);
        QCOMPARE(w->DBG_Liste->maxCols(), 13);
        QStringList entetes;
        // Columns are numbered from 1, so the position in the expected list plus one is the column
        // number used in the other tests, for instance 10 for the state.
        for (int c = 1; c <= 13; ++c)
            entetes << w->DBG_Liste->column(c).header;
        QCOMPARE(entetes, (QStringList{"N° d'OF", "Date", "Code article", "Var. GAM.", "Qte", "Imputation", "Id. prod.",
                                       "Ed", "Dern clôture  ", "Etat  ", "Site", "Client", "  "}));
        // Visibility depends on the data: column 11 needs sites, while 12 and 13 need a caption
        // for user fields 1 and 2. Here only "Client" is defined, so 12 is shown and 13 is hidden.
        QVERIFY(w->DBG_Liste->column(11).hidden); // no sites
        QVERIFY(!w->DBG_Liste->column(12).hidden);
        QVERIFY(w->DBG_Liste->column(13).hidden);
        // isHidden() is used because these widgets are on the record tab, which is not the current
        // one. isVisible() would be false for them whether or not the window had hidden them.
        QVERIFY(w->DBC_SITE->isHidden() && w->CTL_Site->isHidden());
        QCOMPARE(w->DBG_Liste->toolTip(), QStringLiteral("Liste des OF"));
        // Highest number first; the closed order in light yellow, the open one white.
        QCOMPARE(w->DBG_Liste->text(1, 1), QStringLiteral("000002"));
        // Arguments are column then row. With the highest number first, row 2 is order 000001, the
        // closed one.
        QCOMPARE(w->DBG_Liste->grid()->backColor(3, 2), QColor(255, 255, 192));
        QVERIFY(w->DBG_Liste->grid()->backColor(3, 1) != QColor(255, 255, 192));
        // User field 2 has no caption: hidden with its label; 3 shown.
        QVERIFY(w->CTX_OFA_USER2->isHidden());
        // The third caption is not shifted into the place of the missing second one: each user
        // field keeps its own label.
        QVERIFY(!w->CTX_OFA_USER3->isHidden());
        QCOMPARE(w->CTL_LIBUSER3->text(), QStringLiteral("Repère"));
        // The shortcut button is lit while the window is open.
        QVERIFY(shell::Barre_Raccourcis().bouton(QStringLiteral("CMD_M_LANC_ORFA"))->visible);
    }

    void ouvreUneFicheParDoubleClic()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        // State "P" gives the label "CLOTURE PARTIELLE" checked below. A null state reads "NON
        // CLOTURE" in other tests.
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'P'"));
        ouvre();
        w->DBG_Liste->setFocus();
        // Return on the list opens the current row, here the only order.
        QTest::keyClick(w->DBG_Liste, Qt::Key_Return);
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000001"));
        QCOMPARE(w->CTX_OFA_CodArt->text(), QStringLiteral("P"));
        QCOMPARE(w->CTX_LIBART->text(), QStringLiteral("P"));
        QCOMPARE(w->CTX_OFA_DebPrev->text(), QStringLiteral("15/03/2024"));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("CLOTURE PARTIELLE"));
        // On a stored order the article is locked while the quantity stays open to entry. The
        // article can be typed only during a creation.
        QVERIFY(w->CTX_OFA_CodArt->isReadOnly());
        QVERIFY(!w->CTX_OFA_Qte->isReadOnly());
        QVERIFY(w->Pic_boutons_2->isVisible());
        // F8: back to the list, nothing pending.
        w->Touche_F8();
        QCOMPARE(w->SST_Onglet->currentIndex(), 0);
        QVERIFY(!w->Pic_boutons_2->isVisible());
        QCOMPARE(messages(), QStringList{});
    }

    // The record tab of a stored order shows its whole button bar: the window keeps the
    // size it opens with and fits a 1024 × 768 screen.
    void ficheTientDansLaFenetre()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->DBG_Liste->setFocus();
        QTest::keyClick(w->DBG_Liste, Qt::Key_Return);
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
        // These buttons show only if the record tab really displays the bar for a stored order, so
        // the size measured next includes them.
        QVERIFY(w->CMD_Cloturer->isVisible());
        QVERIFY(w->Cmd_Imprimer.at(2)->isVisible());
        // The minimum size hint is what the layout cannot shrink below. The limits of 1000 × 680
        // leave 24 by 88 pixels of a 1024 × 768 screen for what surrounds the window.
        const QSize minimum = w->minimumSizeHint();
        QVERIFY2(minimum.width() <= 1000 && minimum.height() <= 680,
                 qPrintable(QStringLiteral("%1 × %2").arg(minimum.width()).arg(minimum.height())));
    }

    // The article list: ten columns, the user fields' only under a caption, the supplier
    // of bought articles only, a jump on a letter or a keypad digit.
    void listeArticles()
    {
        QVERIFY(f().ouvre());
        f().articles({"12:F", "7A:A", "7B:F", "P:F"});
        // Every article gets a supplier, also the made ones, so an empty supplier cell can come
        // only from the list's own rule and not from missing data.
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_FOURN = 'FOUR1'"));
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 21.9 WHERE TARTI_CODART = '12'"));
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = -60.928 WHERE TARTI_CODART = '7A'"));
        // The first caption is set and the second emptied before the window opens: column 9 must
        // then show and column 10 stay hidden.
        shell::Parametres.Par_LabArt1 = QStringLiteral("Matière");
        shell::Parametres.Par_LabArt2.clear();
        ouvre();
        grid::GridView *g = w->FRM1_ListeArti->grille();
        QCOMPARE(g->maxCols(), 10);
        QCOMPARE(g->column(9).header, QStringLiteral("Matière"));
        QVERIFY(!g->column(9).hidden);
        QVERIFY(g->column(10).hidden);
        // Rows follow the code order 12, 7A, 7B, P, so 7A is row 2 and 7B row 3.
        QCOMPARE(g->text(7, 2), QStringLiteral("FOUR1")); // 7A, bought
        QCOMPARE(g->text(7, 3), QString());               // 7B, made
        // Quantities in the stock's decimals and the decimal character of the program, right-aligned.
        const QChar virgule = shell::Virgule_Decimale() ? QLatin1Char(',') : QLatin1Char('.');
        // Stock quantities show three decimals: 21.9 is padded to 21.900 and -60.928 is kept
        // whole. The separator is asked from the program, so the test does not depend on the
        // regional settings.
        QCOMPARE(g->text(5, 1), QStringLiteral("21") + virgule + QStringLiteral("900"));
        QCOMPARE(g->text(5, 2), QStringLiteral("-60") + virgule + QStringLiteral("928"));
        // The model counts from zero, so index (0, 4) is the cell that the grid calls column 5,
        // row 1.
        QCOMPARE(g->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        w->Ajouter();
        QTest::keyClick(w->CTX_OFA_CodArt, Qt::Key_F4);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        // The keypad modifier matters: a keypad 7 must jump like the ordinary key, to the first
        // code that starts with 7.
        QTest::keyClick(g, Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), QStringLiteral("7A"));
        // No code starts with Z. The jump then ends on the last code, P, instead of leaving the
        // selection where it was.
        QTest::keyClick(g, Qt::Key_Z);
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), QStringLiteral("P"));
        // Escape closes the list without choosing: focus returns to the article field, which stays
        // empty.
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(!w->FRM1_ListeArti->isVisible());
        QVERIFY(w->CTX_OFA_CodArt->hasFocus());
        QCOMPARE(w->CTX_OFA_CodArt->text(), QString());
        for (int i = 0; i < 4; ++i)
            QVERIFY(w->FRM1_ListeArti->boutons()->Cmd_Op_ListeArti[i]);
        shell::Parametres.Par_LabArt1.clear();
    }

    // A window that cannot load is not shown half made: its message is.
    void chargementImpossible()
    {
        QVERIFY(f().ouvre());
        // The table is dropped after the bases are open, so the failure happens while the window
        // loads. The window is opened through the registry, as the menu would, and w stays null.
        f().execute(f().family().planPath, QStringLiteral("DROP TABLE TOFA"));
        orders::Enregistrer_Fenetres_OF(fixture::Stock_OF_Run());
        QCOMPARE(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_LANC_ORFA")), nullptr);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().at(0).startsWith(QStringLiteral("Load : ")));
        // The returned null alone would not show that the half-built window was destroyed, so the
        // application's top-level widgets are searched as well.
        for (QWidget *t : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<FORFA *>(t));
    }

    // An order that cannot be read when the record tab opens is reported.
    void erreurAuChangementDOnglet()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        // The list has been read by now. Renaming the table makes only the next read fail, the one
        // triggered by the tab change.
        f().execute(f().family().planPath, QStringLiteral("ALTER TABLE TOFA RENAME TO TOFA_X"));
        w->SST_Onglet->setCurrentIndex(1);
        QCOMPARE(messages().size(), 1);
        // The failure is reported once and the tab change itself is not undone.
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
    }

    void tableVide()
    {
        QVERIFY(f().ouvre());
        ouvre();
        QCOMPARE(w->DBG_Liste->grid()->rowCount(), 0);
        // Rows count from 1, so 0 is out of range in any list and 1 is out of range in an empty
        // one. Both calls must leave the list tab in front.
        w->Ouvre_Fiche(0);
        w->Ouvre_Fiche(1);
        QCOMPARE(w->SST_Onglet->currentIndex(), 0);
        // Going through the tab strip is accepted even without an order, and the record then shows
        // blank fields.
        w->SST_Onglet->setCurrentIndex(1);
        QCOMPARE(w->CTX_OFA_NumOF->text(), QString());
        QCOMPARE(w->CTX_OFA_CodArt->text(), QString());
        // Nothing to save: a beep only.
        QVERIFY(!w->Enregistrer());
        QCOMPARE(bips(), 1);
        QCOMPARE(messages(), QStringList{});
        // F10 and F8 on the list tab do nothing.
        w->SST_Onglet->setCurrentIndex(0);
        w->Touche_F10();
        w->Touche_F8();
        QCOMPARE(messages(), QStringList{});
    }

    // A new order for an article with a bill: numbered, written, exploded, shown.
    void creationEnregistree()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F", "A:A", "B:A"});
        // The fixture's notation gives the quantity per unit after "*" and the work centre after
        // "@": one P takes 2 A at work centre 10 and 3 B with no work centre.
        f().liens({"P>A*2@10", "P>B*3"});
        ouvre();
        const QString titre = w->windowTitle();
        saisitNouvelOrdre(QStringLiteral("P"));
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
        QVERIFY(w->OF_En_Creation);
        QCOMPARE(w->CTX_OFA_Date->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The routing index was not typed by the helper, so "00" comes from the window itself.
        QCOMPARE(w->CTX_OFA_VarGam->text(), QStringLiteral("00"));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Gestion des OF (Création)")));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("NON CLOTURE"));
        QCOMPARE(w->CTX_LIBART->text(), QStringLiteral("P"));
        // Add pressed again only refreshes the buttons.
        w->Ajouter();
        QVERIFY(w->OF_En_Creation);
        w->Touche_F10();
        QCOMPARE(messages(), QStringList{});
        QVERIFY(!w->OF_En_Creation);
        QCOMPARE(w->windowTitle(), titre);
        // The number is assigned by the save. The table was empty, so the first order is 000001,
        // and the window stays on it.
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000001"));
        QCOMPARE(w->numeroCourant(), QStringLiteral("000001"));
        QVERIFY(w->CTX_OFA_CodArt->isReadOnly());
        // For 4 P the bill gives 4 × 2 = 8 A and 4 × 3 = 12 B. The fields are article, work
        // centre, needed, reserved and issued, then one more that stays 0: everything is reserved
        // and nothing issued yet.
        QCOMPARE(f().lignesOF(), (QStringList{"A|10|8|8|0|0", "B||12|12|0|0"}));
        QCOMPARE(w->DBG_MATS->grid()->rowCount(), 2);
        QCOMPARE(w->DBG_MATS->text(2, 1), QStringLiteral("A"));
        // A second order follows.
        saisitNouvelOrdre(QStringLiteral("P"));
        QVERIFY(w->Enregistrer());
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000002"));
        // The list was read again by the save and the new highest number is on its first row.
        QCOMPARE(w->DBG_Liste->text(1, 1), QStringLiteral("000002"));
    }

    // The column whose caption is marked stays the one the tools work on, after a save or
    // a refresh has read the list again.
    void colonneMarqueeApresRelecture_data()
    {
        QTest::addColumn<bool>("enregistre");
        QTest::newRow("save") << true;
        QTest::newRow("refresh") << false;
    }
    void colonneMarqueeApresRelecture()
    {
        QFETCH(bool, enregistre);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        f().ordre(QStringLiteral("000002"), QStringLiteral("P"), 1.0);
        // Saving requires a creation date, so one is stored for both orders. Without it the "save"
        // row would stop at that check.
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-03-01'"));
        ouvre();
        // Column 10 is the state. It is not the first column, so a reread that moved the active
        // cell back to the start would be noticed.
        const int etat = 10;
        w->DBG_Liste->setActiveCell(etat, 2);
        tools::Marque_Colonne(w->DBG_Liste);
        // Row 2 is order 000001, as the list runs from the highest number down.
        w->Ouvre_Fiche(2);
        if (enregistre)
            QVERIFY(w->Enregistrer());
        else
            w->Actualiser();
        w->Touche_F8();
        // The mark shows as an italic header. It must survive the reread along with the active
        // column and the current order, since the tools work on the active column.
        QVERIFY(w->DBG_Liste->headerItalic(etat));
        QCOMPARE(w->DBG_Liste->activeCol(), etat);
        QCOMPARE(w->numeroCourant(), QStringLiteral("000001"));
    }

    // A new order that the list's selection leaves out is still the one shown once saved.
    void creationHorsSelection()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F", "A:A"});
        f().liens({"P>A*2"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        f().ordre(QStringLiteral("000002"), QStringLiteral("P"), 1.0);
        f().execute(f().family().planPath,
                    QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'P' WHERE TOFA_NumOF = '000001'"));
        ouvre();
        // Replaces the list's query as a selection by the user would. Only order 000001 is in
        // state "P", and a newly created order has no closing state, so it cannot appear in this
        // list.
        w->DBG_Liste->setRecordSource(
            QStringLiteral("select * from TOFA where TOFA_EtatCloture = 'P' order by TOFA_NUMOF DESC"));
        QCOMPARE(w->DBG_Liste->grid()->rowCount(), 1);
        saisitNouvelOrdre(QStringLiteral("P"));
        QVERIFY(w->Enregistrer());
        QCOMPARE(messages(), QStringList{});
        // The number follows the highest one in the table, 000002, and not the single row the list
        // shows.
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000003"));
        QCOMPARE(w->CTX_OFA_CodArt->text(), QStringLiteral("P"));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("NON CLOTURE"));
        QCOMPARE(w->DBG_MATS->grid()->rowCount(), 1);
        // The components shown belong to the new order, so the record is filled from the saved
        // order even though no list row stands for it.
        QCOMPARE(w->DBG_MATS->text(2, 1), QStringLiteral("A"));
    }

    // A new order without what its components are computed from is refused before any write.
    void creationSansNomenclature_data()
    {
        // The field is given by its object name, which the test looks up with findChild(), and so
        // the same body serves both rows.
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("message");
        QTest::newRow("bill-of-materials index") << "CTX_OFA_VARNOM" << "Indice de nomenclature obligatoire";
        QTest::newRow("planned start") << "CTX_OFA_DebPrev" << "Date de début prévue obligatoire";
    }
    void creationSansNomenclature()
    {
        QFETCH(QString, champ);
        QFETCH(QString, message);
        QVERIFY(f().ouvre());
        f().articles({"P:F", "A:A"});
        f().liens({"P>A*2"});
        ouvre();
        saisitNouvelOrdre(QStringLiteral("P"));
        auto *c = w->findChild<QLineEdit *>(champ);
        // clear() empties the field without the focus leaving it as a user would, so the refusal
        // comes from the save itself.
        c->clear();
        QVERIFY(!w->Enregistrer());
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(c->hasFocus());
        QVERIFY(w->OF_En_Creation);
        // The refusal must come before the first write: an order without lines would otherwise
        // stay in the table. After it, the entry is still pending and can be completed.
        QCOMPARE(f().open(f().family().planPath).scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA")).toLong(), 0);
        // Completed, the order is written with its lines.
        c->setText(champ == QLatin1String("CTX_OFA_VARNOM") ? QStringLiteral("00") : QStringLiteral("15/03/2024"));
        QVERIFY(w->Enregistrer());
        QCOMPARE(w->DBG_MATS->grid()->rowCount(), 1);
    }

    // The record tab shows the lines as the stock's exits say, and the article's unit.
    void affichageResynchronise()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F", "A:A"});
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_UNST_LIB = 'pce' WHERE TARTI_CODART = 'P'"));
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        // The line is stored as 5 needed and 5 reserved with nothing issued, which contradicts the
        // exit added next.
        orders::Ajoute_Ligne_Matiere(shell::Bases.Base_Plan, QStringLiteral("000001"), QStringLiteral("A"),
                                     QStringLiteral("10"), 5, 5);
        // With a work centre, the exit's reference is the order number, a hyphen and the work
        // centre: "000001-10" is what ties it to the line.
        f().insert(f().stockPath(), QStringLiteral("TMVTS"),
                   fixture::Champs{{"TMVTS_CODART", "A"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 3.0},
                                   {"TMVTS_IMP1", "000001-10"}, {"TMVTS_DATE", QDate(2024, 3, 2)}});
        ouvre();
        w->Ouvre_Fiche(1);
        QCOMPARE(w->CTX_Unite->text(), QStringLiteral("pce"));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("NON CLOTURE"));
        // Opening the record has rewritten the stored line, not just the display: 3 issued, and 5
        // - 3 = 2 still reserved.
        QCOMPARE(f().lignesOF(), QStringList{"A|10|5|2|3|0"});
        QCOMPARE(w->DBG_MATS->grid()->rowCount(), 1);
        QCOMPARE(w->DBG_MATS->grid()->cell(6, 1).toDouble(), 3.0);
        QCOMPARE(messages(), QStringList{});
    }

    // Each row spoils one field of an otherwise complete entry, so the single message expected can
    // come only from that field.
    void controlesEnregistrement_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        QTest::newRow("date emptied") << "CTX_OFA_Date" << "" << "Date obligatoire";
        QTest::newRow("article missing") << "CTX_OFA_CodArt" << "" << "Code article obligatoire";
        QTest::newRow("creation date 31/02") << "CTX_OFA_Date" << "31/02/2024" << "Date incorrecte.";
    }
    void controlesEnregistrement()
    {
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        ouvre();
        saisitNouvelOrdre(QStringLiteral("P"));
        auto *c = w->findChild<QLineEdit *>(champ);
        // setText() does not pass through the check made when a field is left. The impossible date
        // is therefore still there when the save meets it, and the save has to refuse it on its
        // own.
        c->setText(texte);
        QVERIFY(!w->Enregistrer());
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(c->hasFocus());
        QCOMPARE(c->text(), texte); // the entry stays
        QVERIFY(w->OF_En_Creation);
        QCOMPARE(f().open(f().family().planPath).scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA")).toLong(), 0);
    }

    // A planned quantity typed out of range, negative or left empty: F10 refuses it, the
    // field gets the focus back with what was typed, and no order nor reservation is written.
    void quantiteRefusee_data()
    {
        // The rows cover a value too large, one just at 1,000,000,000, a negative one, one with a
        // fifth decimal and no value. All of them must end in the same message.
        QTest::addColumn<QString>("texte");
        QTest::newRow("a typing slip") << "999999999999999";
        QTest::newRow("1e9") << "1000000000";
        QTest::newRow("negative") << "-5";
        QTest::newRow("five decimals") << "1.00001";
        QTest::newRow("empty") << "";
    }
    void quantiteRefusee()
    {
        QFETCH(QString, texte);
        QVERIFY(f().ouvre());
        f().articles({"P:F", "A:A", "B:A"});
        f().liens({"P>A*2@10", "P>B*3"});
        // The whole stock is captured before the window opens and compared at the end, as a
        // reservation would change the stock base even if no order had been written.
        const QStringList stock = f().toutLeStock();
        ouvre();
        saisitNouvelOrdre(QStringLiteral("P"));
        w->CTX_OFA_Qte->setFocus();
        w->CTX_OFA_Qte->selectAll();
        // The content is deleted on its own because typing the empty text of the last row sends no
        // key at all and would leave the 4 in place.
        QTest::keyClick(w->CTX_OFA_Qte, Qt::Key_Delete);
        QTest::keyClicks(w->CTX_OFA_Qte, texte);
        QCOMPARE(w->CTX_OFA_Qte->text(), texte);
        // F10 is called while the focus is still in the field, so the save checks the quantity
        // without the field having been left first.
        w->Touche_F10();
        QCOMPARE(messages(), QStringList{QStringLiteral("Saisie incorrecte.")});
        QVERIFY(w->CTX_OFA_Qte->hasFocus());
        QCOMPARE(w->CTX_OFA_Qte->text(), texte);
        QVERIFY(w->OF_En_Creation);
        const db::Database plan = f().open(f().family().planPath);
        QCOMPARE(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA")).toLong(), 0);
        QCOMPARE(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT")).toLong(), 0);
        QCOMPARE(f().toutLeStock(), stock);
    }

    // An article code that no stock article carries exactly: emptied, the list opens on
    // the nearest code.
    void articleInconnu_data()
    {
        // The match is exact, so "abc" is not accepted for "ABC". The quote in the second row has
        // to reach the search as an ordinary character, and "ZZ", beyond all codes, falls back on
        // the last one.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("lower case") << "abc" << "ABC";
        QTest::newRow("quoted") << "ab'c" << "ABC";
        QTest::newRow("beyond the last") << "ZZ" << "P";
    }
    void articleInconnu()
    {
        QFETCH(QString, code);
        QFETCH(QString, ligne);
        QVERIFY(f().ouvre());
        f().articles({"AB:F", "ABC:F", "P:F"});
        ouvre();
        w->Ajouter();
        QTest::keyClicks(w->CTX_OFA_CodArt, code);
        // Leaving the field triggers the check, which empties it and opens the list in place of a
        // message.
        w->CTX_OFA_VarGam->setFocus();
        QCOMPARE(w->CTX_OFA_CodArt->text(), QString());
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), ligne);
        // Records that the list was opened from the field.
        QCOMPARE(w->Origine_ListeArti, QStringLiteral("CTX"));
        QCOMPARE(messages(), QStringList{});
        // Picking from the list fills the field and its label.
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_Return);
        QCOMPARE(w->CTX_OFA_CodArt->text(), ligne);
        QCOMPARE(w->CTX_LIBART->text(), ligne);
        QVERIFY(!w->FRM1_ListeArti->isVisible());
    }

    void dateIncorrecte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QStringList>("messages");
        // A wrong date is kept as typed so that it can be corrected. A short one is completed day
        // first: "1/4/24" becomes 01/04/2024. An empty one is accepted on leaving, even though the
        // save of a new order asks for it later.
        QTest::newRow("31st of February") << "31/02/2024" << "31/02/2024" << QStringList{"Date incorrecte."};
        QTest::newRow("short form") << "1/4/24" << "01/04/2024" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
    }
    void dateIncorrecte()
    {
        QFETCH(QString, texte);
        QFETCH(QString, apres);
        QFETCH(QStringList, messages);
        QVERIFY(f().ouvre());
        ouvre();
        w->Ajouter();
        w->CTX_OFA_DebPrev->setFocus();
        QTest::keyClicks(w->CTX_OFA_DebPrev, texte);
        w->CTX_OFA_FinPrev->setFocus();
        // The fetched column has the same name as the helper and hides it, hence the explicit
        // this.
        QCOMPARE(this->messages(), messages);
        QCOMPARE(w->CTX_OFA_DebPrev->text(), apres);
        // Focus returns to the date only when it was refused. Otherwise it has moved on to the
        // next field.
        QCOMPARE(w->CTX_OFA_DebPrev->hasFocus(), !messages.isEmpty());
    }

    // Unsaved entry: F8, the tab strip, Quit and Add refuse with their message.
    void saisieEnCours_data()
    {
        // The message depends on the way out and, for F8, on the kind of entry: a creation has its
        // own text while a changed order gets the general one.
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        const QString modifs = QStringLiteral("Enregistrez ou Annulez d'abord vos modifications.");
        QTest::newRow("new order, F8") << true << "F8" << "Création en cours.";
        QTest::newRow("new order, tab") << true << "onglet" << "Enregistrez ou Annulez d'abord votre saisie.";
        QTest::newRow("new order, quit") << true << "quitter" << modifs;
        QTest::newRow("changed, F8") << false << "F8" << modifs;
        QTest::newRow("changed, tab") << false << "onglet" << "Enregistrez ou Annulez d'abord votre saisie.";
        QTest::newRow("changed, quit") << false << "quitter" << modifs;
        QTest::newRow("changed, add") << false << "ajouter" << modifs;
    }
    void saisieEnCours()
    {
        QFETCH(bool, creation);
        QFETCH(QString, action);
        QFETCH(QString, message);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        // An add with nothing typed already counts as pending. An existing order has to be really
        // changed first, here by a new routing index.
        if (creation) {
            w->Ajouter();
        } else {
            w->Ouvre_Fiche(1);
            tape(w->CTX_OFA_VarGam, QStringLiteral("01"));
        }
        if (action == QLatin1String("F8"))
            w->Touche_F8();
        else if (action == QLatin1String("onglet"))
            w->SST_Onglet->setCurrentIndex(0);
        else if (action == QLatin1String("quitter"))
            w->Quitter();
        else
            w->Ajouter();
        QCOMPARE(messages(), QStringList{message});
        // Whatever was tried, the record tab is still in front and the window open. For the tab
        // strip this means that the change of tab was taken back.
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(bips() >= 1);
        // Cancel drops the entry: then every way out is open.
        w->Annuler();
        QVERIFY(!w->OF_En_Creation);
        if (!creation)
            QCOMPARE(w->CTX_OFA_VarGam->text(), QString()); // as stored
        w->Touche_F8();
        QCOMPARE(w->SST_Onglet->currentIndex(), 0);
        // The count is still one, so leaving by F8 after the cancel raised no new message.
        QCOMPARE(messages().size(), 1);
    }

    void annulationRelitLOrdre()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->Ouvre_Fiche(1);
        // tape() ends by focusing this very field, so the focus does not leave it. The next line
        // moves it away, which makes the typed text a finished entry before the cancel.
        tape(w->CTX_OFA_IMPUT, QStringLiteral("STOCK"));
        w->CTX_OFA_VarGam->setFocus();
        w->Annuler();
        QCOMPARE(w->CTX_OFA_IMPUT->text(), QString());
        // After a cancel on a stored order the focus goes to the order number. With no order at
        // all it goes to the Add button, as the next test shows.
        QVERIFY(w->CTX_OFA_NumOF->hasFocus());
    }

    // Cancelling the very first order leaves no entry pending: the window can be left.
    void annulationDuPremierOrdre()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        ouvre();
        // The guarded pointer turns null when the window is destroyed, which is how its
        // disappearance can be seen without touching freed memory.
        QPointer<FORFA> fenetre(w);
        saisitNouvelOrdre(QStringLiteral("P"));
        w->Annuler();
        QVERIFY(!w->OF_En_Creation);
        QVERIFY(!w->windowTitle().contains(QStringLiteral("Création")));
        QVERIFY(w->Cmd_ADD->hasFocus());
        w->Actualiser();
        QCOMPARE(bips(), 0); // no add pending: the refresh runs
        w->Quitter();
        // The window is deleted later, through a posted event. Without an event loop the test has
        // to deliver that event itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fenetre.isNull());
        // The object is gone, so the member is cleared before cleanup() deletes what it points to.
        w = nullptr;
        QCOMPARE(messages(), QStringList{});
        QVERIFY(!shell::Barre_Raccourcis().bouton(QStringLiteral("CMD_M_LANC_ORFA"))->visible);
    }

    void actualisationPendantUneCreation()
    {
        QVERIFY(f().ouvre());
        ouvre();
        w->Ajouter();
        w->Actualiser();
        // During a creation the refresh is refused with a beep and no message, since reading the
        // list again would drop the entry.
        QCOMPARE(bips(), 1);
        QVERIFY(w->OF_En_Creation);
    }

    // Another station's order shows after a refresh, on the order shown.
    void actualisation()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->Ouvre_Fiche(1);
        // Written straight into the base behind the window's back, as another user's order would
        // be.
        f().ordre(QStringLiteral("000002"), QStringLiteral("P"), 1.0);
        w->Actualiser();
        QCOMPARE(w->DBG_Liste->grid()->rowCount(), 2);
        // The new order takes row 1 and pushes 000001 down to row 2. The refresh must follow the
        // number and not keep the row.
        QCOMPARE(w->numeroCourant(), QStringLiteral("000001"));
    }

    // An order far down the list, past its first screen, is found again after a refresh.
    void actualisationLoinDansLaListe()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        // The numbers are padded with zeros to six digits, 1 giving "000001", so that sorting them
        // as text matches their numeric order.
        for (int i = 1; i <= 90; ++i)
            f().ordre(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("P"), 1.0);
        f().execute(f().family().planPath, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-03-01'"));
        ouvre();
        w->DBG_Liste->setFocus();
        QTest::keyClick(w->DBG_Liste, Qt::Key_End, Qt::ControlModifier);
        // With 90 orders in descending order, row n holds number 91 - n, so row 88 is 000003.
        w->Ouvre_Fiche(88); // order 000003
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000003"));
        w->Actualiser();
        QCOMPARE(w->numeroCourant(), QStringLiteral("000003"));
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000003"));
        // The save reads the list again too, so the same far row has to be found a second time.
        QVERIFY(w->Enregistrer());
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000003"));
    }

    // A read-only profile: marked caption, nothing written, yet it browses, cancels and
    // leaves; the mark stays after a cancel.
    void lectureSeule()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        // Profile and menu mark are both in place before the window is opened, as its caption and
        // buttons already depend on them.
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        QCOMPARE(w->Niveau_Droits, short(1));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Gestion des OF (Lecture seule)")));
        QVERIFY(!w->Cmd_ADD->isEnabled());
        QVERIFY(!w->Cmd_Update->isEnabled());
        for (QPushButton *b : {w->Cmd_Quitter, w->Cmd_Annul, w->CMD_REFRESH})
            QVERIFY(b->isEnabled());
        w->Ouvre_Fiche(1);
        QVERIFY(w->CTX_OFA_IMPUT->isReadOnly());
        // The greyed buttons do not stop a direct call, so F10 and Add are tried as methods: each
        // refuses with one beep, which makes two.
        w->Touche_F10();
        w->Ajouter();
        QCOMPARE(bips(), 2);
        // A cancel rebuilds the caption. The read-only mark has to be there again and not be
        // replaced by the ordinary title.
        w->Annuler();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Gestion des OF (Lecture seule)")));
        QCOMPARE(messages(), QStringList{});
    }

    // A date field that the profile may not see or change takes its "..." along: the
    // picker never writes into the field that has the focus, nor into the locked one.
    void droitsDesDates_data()
    {
        // The right is 0 for a hidden field and 1 for a read-only one. Each row names the date
        // field and the calendar button that belongs to it.
        QTest::addColumn<QString>("champ");
        QTest::addColumn<int>("droit");
        QTest::addColumn<QString>("bouton");
        QTest::newRow("end hidden") << "CTX_OFA_FinPrev" << 0 << "Cmd_Cal_FinFab";
        QTest::newRow("start read-only") << "CTX_OFA_DebPrev" << 1 << "Cmd_Cal_DebFab";
    }
    void droitsDesDates()
    {
        QFETCH(QString, champ);
        QFETCH(int, droit);
        QFETCH(QString, bouton);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        const QString plan = f().family().planPath;
        // The destination section holds "AT1" because it will have the focus later: a date written
        // into the wrong field would overwrite it.
        f().execute(plan, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-02-20', TOFA_Sec_Destin = 'AT1', TOFA_DebPrev = '2024-03-01', "
                                         "TOFA_FinPrev = '2024-03-08'"));
        // The right is stored for one profile, one window and one field, so the rest of the record
        // stays open to entry.
        f().insert(plan, QStringLiteral("TZCH"),
                   fixture::Champs{{"TZCH_PROFIL", "LECTEUR"}, {"TZCH_FRMNOM", "FORFA"}, {"TZCH_CHPNOM", champ},
                                   {"TZCH_ACCES", droit}, {"TZCH_CHPTAG", "date"}});
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        ouvre();
        w->Ouvre_Fiche(1);
        auto *date = w->findChild<QLineEdit *>(champ);
        auto *calendrier = w->findChild<QPushButton *>(bouton);
        QCOMPARE(date->isHidden(), droit == 0);
        // The button follows the field: hidden exactly when the right is 0, disabled exactly when
        // it is 1.
        QVERIFY(calendrier->isHidden() == (droit == 0) && !calendrier->isEnabled() == (droit == 1));
        const QString avant = date->text();
        bool ouvert = false;
        // If the picker opened after all, it would choose 31/12/2026, a date found nowhere else
        // here, so that a wrong write shows in the checks below.
        fixture::Quand_Modale<forms::F_CALENDAR>(this, [&ouvert](forms::F_CALENDAR &picker) {
            ouvert = true;
            picker.pick(QDate(2026, 12, 31));
        });
        w->CTX_OFA_SEC_DESTIN->setFocus();
        emit calendrier->clicked(); // a hidden or greyed button's click, by a macro
        // Gives anything the click may have scheduled a chance to run before the flag is read.
        QCoreApplication::processEvents();
        QVERIFY(!ouvert);
        QCOMPARE(w->CTX_OFA_SEC_DESTIN->text(), QStringLiteral("AT1"));
        QCOMPARE(date->text(), avant);
        // The profile may still save the order, so the stored row is compared after a real save:
        // the three values must come back unchanged.
        w->Touche_F10();
        QCOMPARE(f().open(plan).scalar(QStringLiteral("SELECT TOFA_Sec_Destin || '|' || TOFA_DebPrev || '|' || "
                                                      "TOFA_FinPrev FROM TOFA")).toString(),
                 QStringLiteral("AT1|2024-03-01|2024-03-08"));
        QCOMPARE(messages(), QStringList{});
    }

    // The labour detail and the instructions only show the order: a reader opens both,
    // changes nothing and saves nothing.
    void lecteurConsulteDetails()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        const QString plan = f().family().planPath;
        // Both fields hold text beforehand, so an accepted key press would show as a difference
        // from the stored value.
        f().execute(plan, QStringLiteral("UPDATE TOFA SET TOFA_Instr = 'Urgent', TOFA_USER1 = 'Dupont'"));
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        w->Ouvre_Fiche(1);
        // These two buttons stay enabled for a reader, unlike Add and Save, because they only open
        // panels.
        QVERIFY(w->Cmd_SaiInstr->isEnabled() && w->Cmd_DetMDO->isEnabled());
        QTest::mouseClick(w->Cmd_SaiInstr, Qt::LeftButton);
        QVERIFY(w->Frm_Instr->isVisible());
        QCOMPARE(w->CTX_OFA_Instr->toPlainText(), QStringLiteral("Urgent"));
        QTest::keyClicks(w->CTX_OFA_Instr, QStringLiteral("Retard"));
        QTest::keyClicks(w->CTX_OFA_USER1, QStringLiteral("Martin"));
        QCOMPARE(w->CTX_OFA_Instr->toPlainText(), QStringLiteral("Urgent"));
        QCOMPARE(w->CTX_OFA_USER1->text(), QStringLiteral("Dupont"));
        QVERIFY(w->CTX_OFA_USER3->isReadOnly());
        QTest::mouseClick(w->Cmd_FermerInstr, Qt::LeftButton);
        QVERIFY(!w->Frm_Instr->isVisible());
        QTest::mouseClick(w->Cmd_DetMDO, Qt::LeftButton);
        QVERIFY(w->FRM_VisuMO->isVisible());
        QTest::mouseClick(w->CMD_FermerVisuMO, Qt::LeftButton);
        QVERIFY(!w->FRM_VisuMO->isVisible());
        w->Touche_F10();
        // The closing F10 is the one refused action. Opening and closing the two panels gave no
        // beep.
        QCOMPARE(bips(), 1);
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(f().open(plan).scalar(QStringLiteral("SELECT TOFA_Instr || '|' || TOFA_USER1 FROM TOFA")).toString(),
                 QStringLiteral("Urgent|Dupont"));
    }

    void sites()
    {
        // Here the bases are opened with two sites, which makes the site column, the label and the
        // choice appear.
        QVERIFY(f().ouvre(3, false, false, 2));
        f().articles({"P:F"});
        ouvre();
        QVERIFY(!w->DBG_Liste->column(11).hidden);
        QVERIFY(!w->DBC_SITE->isHidden() && !w->CTL_Site->isHidden());
        QCOMPARE(w->DBC_SITE->count(), 2);
        saisitNouvelOrdre(QStringLiteral("P"));
        // Two mandatory entries are now missing, the site and the date. A single message about the
        // site shows which is checked first and that the save stops at the first refusal.
        w->CTX_OFA_Date->clear(); // the site is checked first
        QVERIFY(!w->Enregistrer());
        QCOMPARE(messages(), QStringList{"Vous devez choisir un site"});
        w->CTX_OFA_Date->setText(QStringLiteral("01/03/2024"));
        // Index 1 is the second site, stored as its code "S2".
        w->DBC_SITE->setCurrentIndex(1);
        QVERIFY(w->Enregistrer());
        QCOMPARE(f().open(f().family().planPath).scalar(QStringLiteral("SELECT TOFA_Site FROM TOFA")).toString(),
                 QStringLiteral("S2"));
    }

    // The marker ">>" lights for instructions or a shown user field, never a hidden one.
    void marqueInstructions()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->Ouvre_Fiche(1);
        QVERIFY(!w->Lbl_Instr->isVisible());
        // Field 2 has no caption and is hidden. Text put into it must not light a marker that
        // would send the user looking for something that is not displayed.
        w->CTX_OFA_USER2->setText(QStringLiteral("caché"));
        // The text was set by code and not typed, so the marker is refreshed explicitly before it
        // is checked.
        w->Affiche_Indic_Instr();
        QVERIFY(!w->Lbl_Instr->isVisible());
        QTest::mouseClick(w->Cmd_SaiInstr, Qt::LeftButton);
        QVERIFY(w->Frm_Instr->isVisible());
        QVERIFY(w->CTX_OFA_Instr->hasFocus());
        QTest::keyClicks(w->CTX_OFA_Instr, QStringLiteral("Urgent"));
        QTest::keyClick(w->CTX_OFA_Instr, Qt::Key_Escape);
        QVERIFY(!w->Frm_Instr->isVisible());
        // Closing the panel is enough to update the marker. The order has not been saved yet.
        QVERIFY(w->Lbl_Instr->isVisible());
    }

    // The article's description and unit are shown, never typed in: locked, with the look
    // of the window's other locked fields, for an existing order as for a new one.
    void descriptionVerrouillee_data()
    {
        QTest::addColumn<bool>("creation");
        QTest::newRow("existing order") << false;
        QTest::newRow("new order") << true;
    }
    void descriptionVerrouillee()
    {
        QFETCH(bool, creation);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->Ouvre_Fiche(1);
        if (creation) {
            // The add starts from an order that is already open, so the locked look must also hold
            // after the switch from one mode to the other.
            w->Ajouter();
            QTest::keyClicks(w->CTX_OFA_CodArt, QStringLiteral("P"));
            w->CTX_OFA_VarGam->setFocus();
        }
        QVERIFY(!w->CTX_LIBART->text().isEmpty());
        // The order number serves as the reference for the locked colour, so the test does not fix
        // a particular shade.
        const QColor verrouille = w->CTX_OFA_NumOF->palette().color(QPalette::Base);
        for (QLineEdit *champ : {w->CTX_LIBART, w->CTX_Unite}) {
            QVERIFY(champ->isReadOnly());
            QCOMPARE(champ->palette().color(QPalette::Base), verrouille);
            const QString avant = champ->text();
            QTest::mouseClick(champ, Qt::LeftButton);
            // The keys go to whichever widget has the focus after the click, as they would for a
            // user, and not straight to the locked field.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
            QCOMPARE(champ->text(), avant);
        }
        // An editable field must look different, otherwise the equal colours above would prove
        // nothing.
        QVERIFY(w->CTX_OFA_Date->palette().color(QPalette::Base) != verrouille);
    }

    // Instructions typed, their panel closed, then stray keys and clicks on the record tab:
    // what was typed is kept or the action refused with a message, never dropped, and the
    // next F10 writes it.
    void instructionsGardees_data()
    {
        QTest::addColumn<bool>("parEchap");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("attendus");
        const QStringList modifs{QStringLiteral("Enregistrez ou Annulez d'abord vos modifications.")};
        // Two ways of closing the panel times five actions give ten rows. Where no message is
        // expected the action must leave the text alone. In the other rows it is refused.
        for (bool echap : {false, true}) {
            const char *fermeture = echap ? "Esc, " : "button, ";
            QTest::addRow("%skeys in the order number", fermeture) << echap << "frappe" << QStringList{};
            QTest::addRow("%sclicks", fermeture) << echap << "clics" << QStringList{};
            QTest::addRow("%srefresh", fermeture) << echap << "actualiser" << modifs;
            QTest::addRow("%slist tab", fermeture) << echap << "onglet"
                                                   << QStringList{"Enregistrez ou Annulez d'abord votre saisie."};
            QTest::addRow("%sF8", fermeture) << echap << "F8" << modifs;
        }
    }
    void instructionsGardees()
    {
        QFETCH(bool, parEchap);
        QFETCH(QString, action);
        QFETCH(QStringList, attendus);
        QVERIFY(f().ouvre());
        f().articles({"P:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        const QString plan = f().family().planPath;
        f().execute(plan, QStringLiteral("UPDATE TOFA SET TOFA_Date = '2024-03-01'"));
        ouvre();
        w->Ouvre_Fiche(1);
        QTest::mouseClick(w->Cmd_SaiInstr, Qt::LeftButton);
        QTest::keyClicks(w->CTX_OFA_Instr, QStringLiteral("Percer avant montage"));
        QTest::keyClick(w->CTX_OFA_Instr, Qt::Key_Return);
        QTest::keyClicks(w->CTX_OFA_Instr, QStringLiteral("Souder"));
        // The Return typed between the two words is a line break in the panel, not a confirmation,
        // so the stored text has two lines.
        const QString texte = QStringLiteral("Percer avant montage\nSouder");
        if (parEchap)
            QTest::keyClick(w->CTX_OFA_Instr, Qt::Key_Escape);
        else
            QTest::mouseClick(w->Cmd_FermerInstr, Qt::LeftButton);
        QVERIFY(!w->Frm_Instr->isVisible());
        w->CTX_OFA_NumOF->setFocus();
        if (action == QLatin1String("frappe")) {
            QTest::keyClicks(w->CTX_OFA_NumOF, QStringLiteral("000002"));
            // The focused widget is looked up again for each key because an earlier key may have
            // moved the focus.
            for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down,
                              Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return})
                QTest::keyClick(QApplication::focusWidget(), k);
        } else if (action == QLatin1String("clics")) {
            for (QWidget *cible : std::initializer_list<QWidget *>{w->CTX_LIBART, w->CTX_OFA_NumOF, w->Lbl_Instr,
                                                                    w->CTX_OFA_QteReel, w->CTL_EtatCloture})
                QTest::mouseClick(cible, Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        } else if (action == QLatin1String("actualiser")) {
            QTest::mouseClick(w->CMD_REFRESH, Qt::LeftButton);
        } else if (action == QLatin1String("onglet")) {
            w->SST_Onglet->setCurrentIndex(0);
            // Once the first change is refused the record is still in front and this call changes
            // nothing. Had it been accepted, coming back would reread the order and lose the text,
            // which the check below would show.
            w->SST_Onglet->setCurrentIndex(1);
        } else {
            QTest::keyClick(w, Qt::Key_F8);
        }
        QCOMPARE(messages(), attendus);
        QCOMPARE(w->SST_Onglet->currentIndex(), 1);
        QCOMPARE(w->CTX_OFA_Instr->toPlainText(), texte);
        // The save goes through the keyboard from wherever the focus ended up, and the list of
        // messages must not grow.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(messages(), attendus);
        QCOMPARE(f().open(plan).scalar(QStringLiteral("SELECT TOFA_Instr FROM TOFA WHERE TOFA_NumOF = '000001'"))
                     .toString(),
                 texte);
        QTest::mouseClick(w->Cmd_SaiInstr, Qt::LeftButton);
        // Opened again after the save, the panel shows the same two lines, so the reread did not
        // alter the break.
        QCOMPARE(w->CTX_OFA_Instr->toPlainText(), texte);
    }

    // A code composed elsewhere is taken by a field open to entry, never by a locked one.
    void codeCompose()
    {
        QVERIFY(f().ouvre());
        f().articles({"P:F", "Q:F"});
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 1.0);
        ouvre();
        w->Ouvre_Fiche(1);
        // The deposited code waits until a field takes it. Focusing the locked article of a stored
        // order must neither change the field nor use the code up.
        techdata::Depose_Code_Compose(QStringLiteral("Q"));
        w->CTX_OFA_CodArt->setFocus();
        QCOMPARE(w->CTX_OFA_CodArt->text(), QStringLiteral("P"));
        QCOMPARE(techdata::Code_Compose_En_Attente(), QStringLiteral("Q"));
        w->Ajouter();
        // The add unlocks the article and puts the focus there, which is enough for the field to
        // take the waiting code. The code is then cleared, so it is used once.
        QCOMPARE(w->CTX_OFA_CodArt->text(), QStringLiteral("Q"));
        QVERIFY(techdata::Code_Compose_En_Attente().isEmpty());
    }
};

// Supplies main() and the application object. The moc include that follows is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_forfa)
#include "tst_forfa.moc"
