// The routing analysis window driven as a user would: an article typed in the header,
// its article list and family-code composition, the period fields, the detail frame of
// a section, the read-only routing grid with its section list, and the save by F10.

#include "app/stock_run.h"
#include "platform/gridview.h"
#include "platform/printtarget.h"
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/registre_fenetres.h"
#include "demo/demodata.h"
#include "support/gridinput.h"
#include "support/fixturefamily.h"
#include "support/runstate.h"
#include "techdata/fanagamm.h"
#include "techdata/codecompose.h"
#include "techdata/fcompart.h"
#include "techdata/listes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace techdata;
using fixture::Champs;

namespace {

// ART1 routing 00: 10 MON 0.25 | 20 SOU 0.1 with a comment and a cycle. Closed orders of January 2026: 000101 (10),
// 000102 (5), 000103 (0). MON 2.5 + 1.25 h -> 0.25, gap 0; SOU 1.2 + 0.6 h -> 0.12,
// gap 20 %; PEI 0.7 h on 000103, not in the routing, nothing per piece. Articles of type
// F: ART1, ART9 (no routing), PUX00012 (composed in family PU); family NF has no layout.
// The routing of ART1 as the fixture stores it; the saves of a test are undone with it.
void gammeArt1(const fixture::FixtureFamily &f)
{
    f.insert(f.family().planPath, QStringLiteral("TGAM"),
             QList<Champs>{{{"TGAM_CodArt", "ART1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                            {"TGAM_CodSec", "MON"}, {"TGAM_TmpPie", 0.25}},
                           {{"TGAM_CodArt", "ART1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20},
                            {"TGAM_CodSec", "SOU"}, {"TGAM_LibOpe", "Cordons"}, {"TGAM_TmpPie", 0.1},
                            {"TGAM_Note", "Contrôle"}, {"TGAM_DureeCycle", 2.0}, {"TGAM_JoursCycle", "26"}}});
}

void remplir(const fixture::FixtureFamily &f)
{
    const QString plan = f.family().planPath;
    f.insert(plan, QStringLiteral("TSEC"),
             QList<Champs>{{{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}},
                           {{"TSEC_CodSec", "SOU"}, {"TSEC_LibSec", "Soudure"}}});
    gammeArt1(f);
    QList<Champs> ordres;
    const char *nums[] = {"000101", "000102", "000103"};
    const double qtes[] = {10, 5, 0};
    for (int i = 0; i < 3; ++i)
        ordres.append({{"TOFA_NumOF", nums[i]}, {"TOFA_CodArt", "ART1"}, {"TOFA_Date", QDate(2026, 1, 10 + i)},
                       {"TOFA_Qte", qtes[i]}, {"TOFA_Cloture", QDate(2026, 2, 1)}});
    f.insert(plan, QStringLiteral("TOFA"), ordres);
    const QString stock = f.family().stockPath;
    f.insert(stock, QStringLiteral("TARTI"),
             QList<Champs>{{{"TARTI_CODART", "ART1"}, {"TARTI_LIBART", "Pompe"}, {"TARTI_TYPE", "F"}},
                           {{"TARTI_CODART", "ART9"}, {"TARTI_LIBART", "Vanne"}, {"TARTI_TYPE", "F"}},
                           {{"TARTI_CODART", "PUX00012"}, {"TARTI_LIBART", "Pompe 12"}, {"TARTI_TYPE", "F"}}});
    f.insert(stock, QStringLiteral("TFAM"), QList<Champs>{{{"TFAM_CODE", "PU"}}, {{"TFAM_CODE", "NF"}}});
    f.insert(stock, QStringLiteral("TFAM_DETAIL"),
             QList<Champs>{{{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 1}, {"TFAM_DETAIL_TYPE", "K"},
                            {"TFAM_DETAIL_LONG", 1}, {"TFAM_DETAIL_TITRE", "X"}},
                           {{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 2}, {"TFAM_DETAIL_TYPE", "N"},
                            {"TFAM_DETAIL_LONG", 5}, {"TFAM_DETAIL_TITRE", "Numéro"}}});
    const auto heu = [](int jour, const char *num, const char *sec, double h) {
        return Champs{{"THEU_Date", QDate(2026, 1, jour)}, {"THEU_CodOpe", "OP1"}, {"THEU_NumAff", num},
                      {"THEU_CodSec", sec}, {"THEU_NbrHRea", h}};
    };
    f.insert(plan, QStringLiteral("THEU"),
             QList<Champs>{heu(1, "000101", "MON", 1.5), heu(2, "000101", "MON", 1.0),
                           heu(3, "000102", "MON", 1.25), heu(1, "000101", "SOU", 1.2),
                           heu(2, "000102", "SOU", 0.6), heu(4, "000103", "PEI", 0.7)});
}

void taper(QLineEdit *champ, const QString &texte)
{
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, texte);
    QTest::keyClick(champ, Qt::Key_Return);
}

// A press at `depart` in the widget, then a move to `arrivee` with the left button held.
void glisser(QWidget *w, QPoint depart, QPoint arrivee)
{
    QMouseEvent presse(QEvent::MouseButtonPress, QPointF(depart), w->mapToGlobal(QPointF(depart)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &presse);
    QMouseEvent bouge(QEvent::MouseMove, QPointF(arrivee), w->mapToGlobal(QPointF(arrivee)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &bouge);
}

// F4 in a cell of the routing grid; with the section list open, the code's row picked
// by Enter, or the list left by Escape when there is no code.
void choisirSection(FANAGAMM *w, int colonne, const QString &code, bool *ouverte = nullptr)
{
    grid::GridView *g = w->DBG_SaisieGam;
    g->setFocus();
    QVERIFY(g->setActiveCell(colonne, 1));
    QTest::keyClick(g, Qt::Key_F4);
    if (ouverte)
        *ouverte = w->FRM1_ListeSec->isVisible();
    if (!w->FRM1_ListeSec->isVisible())
        return;
    QVERIFY(w->FRM1_ListeSec->grille()->hasFocus());
    if (code.isEmpty()) {
        QTest::keyClick(w->FRM1_ListeSec->grille(), Qt::Key_Escape);
    } else {
        w->FRM1_ListeSec->positionner(code);
        QTest::keyClick(w->FRM1_ListeSec->grille(), Qt::Key_Return);
    }
    QVERIFY(!w->FRM1_ListeSec->isVisible());
}

} // namespace

class tst_fanagamm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ouvertureVide();
    void afficheAnalyse();
    void detailSection_data();
    void detailSection();
    void grilleLectureSeule();
    void listeSections_data();
    void listeSections();
    void enregistrerF10_data();
    void enregistrerF10();
    void datesIncorrectes_data();
    void datesIncorrectes();
    void dateFinProposee_data();
    void dateFinProposee();
    void dateEtAutreFenetre();
    void niveauAcces_data();
    void niveauAcces();
    void dateFinSeule();
    void quitterApresDate_data();
    void quitterApresDate();
    void cadreMasqueEtDeplace();
    void cadreLegende();
    void largeursGamme_data();
    void largeursGamme();
    void enregistrement();
    void familleDemo();
    void articleEntree_data();
    void articleEntree();
    void composition_data();
    void composition();
    void chargementVideCodeCompose();
    void listeArticles_data();
    void listeArticles();
    void tientDansEcran();
    void feuilleTravail();

private:
    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;
    db::Database m_stock;
    std::optional<fixture::RunState> m_etat;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    QPointer<FANAGAMM> m_fenetre; // Quitter deletes it

    void verifieQuitter(bool refuse);
    void ouvrir();
};

// A new window, as the menu opens it for the current profile.
void tst_fanagamm::ouvrir()
{
    delete m_fenetre;
    m_fenetre = new FANAGAMM(m_etat->vue(), {m_plan, m_stock, {}}, app::Stock_Run());
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre));
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
}

// Quitter is refused, with its message, exactly while the grid holds an unsaved section.
void tst_fanagamm::verifieQuitter(bool refuse)
{
    QTest::mouseClick(m_fenetre->Cmd_Quitter, Qt::LeftButton);
    QCOMPARE(m_fenetre->isVisible(), refuse);
    if (refuse)
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Annulez ou enregistrez d'abord votre saisie")});
    else
        QTRY_VERIFY(m_fenetre.isNull());
}

void tst_fanagamm::initTestCase()
{
    m_famille = std::make_unique<fixture::FixtureFamily>();
    remplir(*m_famille);
    m_plan = m_famille->open(m_famille->family().planPath);
    m_stock = m_famille->open(m_famille->family().stockPath);
    m_etat.emplace(*m_famille);
    QVERIFY(app::Ouvre_Stock());
}

void tst_fanagamm::cleanupTestCase()
{
    m_etat.reset();
}

void tst_fanagamm::init()
{
    m_prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(m_prompts);
    ouvrir();
}

void tst_fanagamm::cleanup()
{
    m_etat->setProfile(QStringLiteral("*"));
    shell::Marques_Menu().effacer();
    delete m_fenetre; // and the composition window it opened
    m_fenetre = nullptr;
    ui::setPrompts(nullptr);
    Oublie_Code_Compose();
    m_plan.execute(QStringLiteral("DELETE FROM TGAM WHERE TGAM_CodArt = ?"), {QStringLiteral("ART1")});
    gammeArt1(*m_famille);
    m_stock.execute(QStringLiteral("UPDATE TARTI SET TARTI_SOUS_TYPE = NULL WHERE TARTI_CODART = ?"),
                    {QStringLiteral("ART1")});
}

void tst_fanagamm::ouvertureVide()
{
    QVERIFY(m_fenetre->windowTitle().startsWith(QStringLiteral("Analyse des processus opératoires (Gammes)")));
    QVERIFY(m_fenetre->CTX_CODART_PERE->text().isEmpty());
    QVERIFY(m_fenetre->CTX_DATE[0]->text().isEmpty() && m_fenetre->CTX_DATE[1]->text().isEmpty());
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 0);
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 0);
    QVERIFY(!m_fenetre->FRM_DetailOF->isVisible());
    QVERIFY(!m_fenetre->CTX_TGAM_VarGam->isVisible());
    QCOMPARE(m_fenetre->CTX_TGAM_VarGam->text(), QStringLiteral("00"));
    QTest::keyClick(m_fenetre, Qt::Key_F10);
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Saisir le code article")});
}

void tst_fanagamm::afficheAnalyse()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    grid::GridView *d = m_fenetre->DBG_TMPSOF;
    QCOMPARE(m_fenetre->CTX_LIBART->text(), QStringLiteral("Pompe"));
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->text(2, 1), QStringLiteral("MON"));
    QCOMPARE(d->maxRows(), 3);
    // Rows read across: the routing's operations first, the unrouted section appended.
    QCOMPARE(d->text(2, 1), QStringLiteral("MON"));
    QCOMPARE(d->text(2, 2), QStringLiteral("SOU"));
    // The first column marks only the sections absent from the routing.
    QVERIFY(d->text(1, 1).isEmpty() && d->text(1, 2).isEmpty());
    QCOMPARE(d->text(1, 3), QStringLiteral("+"));
    QCOMPARE(d->text(2, 3), QStringLiteral("PEI"));
    QCOMPARE(d->text(3, 3), QStringLiteral("Section inconnue !!"));
    QCOMPARE(d->grid()->cell(6, 1).toDouble(), 0.25);
    QCOMPARE(d->grid()->cell(7, 1).toDouble(), 0.0);
    QCOMPARE(d->grid()->cell(6, 2).toDouble(), 0.12);
    QVERIFY(std::abs(d->grid()->cell(7, 2).toDouble() - 20) < 1e-9);
    // Zero summed quantity: both cells stay empty, no message.
    QVERIFY(d->text(6, 3).isEmpty());
    QVERIFY(d->text(7, 3).isEmpty());
    QCOMPARE(d->grid()->foreColor(2, 1), QColor(0, 0, 255));
    QCOMPARE(d->grid()->foreColor(2, 3), QColor(255, 0, 0));
    QCOMPARE(d->grid()->backColor(2, 3), QColor(0, 255, 255));
    // An article without routing: both grids empty, hours or not.
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART9"));
    QCOMPARE(m_fenetre->CTX_LIBART->text(), QStringLiteral("Vanne"));
    QCOMPARE(g->maxRows(), 0);
    QCOMPARE(d->maxRows(), 0);
    QVERIFY(m_prompts->texts().isEmpty());
}

void tst_fanagamm::detailSection_data()
{
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QStringList>("ordres");
    QTest::addColumn<QStringList>("parPiece");
    QTest::addColumn<QString>("totQte");
    QTest::addColumn<QString>("totNbrh");
    QTest::newRow("MON") << 1 << "Section: MON - Montage" << QStringList{"000101", "000102"}
                         << QStringList{"0.2500", "0.2500"} << "Qté: 15" << "Temps: 3.75";
    // The order of quantity 0 shows an empty per-piece cell and no division message.
    QTest::newRow("PEI, unknown, zero quantity") << 3 << "Section: PEI - Inconnu !!" << QStringList{"000103"}
                                                 << QStringList{""} << "Qté: 0" << "Temps: 0.7";
}

void tst_fanagamm::detailSection()
{
    QFETCH(int, ligne);
    QLocale::setDefault(QLocale::c());
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    // The row's detail button, clicked with the mouse in an otherwise locked grid.
    grid::GridView *d = m_fenetre->DBG_TMPSOF;
    QTest::mouseClick(d->viewport(), Qt::LeftButton, {}, d->visualRect(d->model()->index(ligne - 1, 7)).center());
    QVERIFY(m_fenetre->FRM_DetailOF->isVisible());
    QTEST(m_fenetre->FRM_DetailOF->title(), "legende");
    grid::GridView *s = m_fenetre->DBG_TMPSOF_SECTION;
    QStringList ordres, parPiece;
    for (int r = 1; r <= s->maxRows(); ++r) {
        ordres << s->text(1, r);
        parPiece << s->text(6, r);
    }
    QTEST(ordres, "ordres");
    QTEST(parPiece, "parPiece");
    QTEST(m_fenetre->CTL_TotQte->text(), "totQte");
    QTEST(m_fenetre->CTL_TotNbrh->text(), "totNbrh");
    QVERIFY(m_prompts->texts().isEmpty());
    QVERIFY2(fixture::colonnesDebordent(s) <= 0, "the detail's columns need scrolling sideways");

    // A routing operation without hours has no section in the right grid: nothing opens.
    m_fenetre->FRM_DetailOF->hide();
    m_fenetre->DBG_TMPSOF->setMaxRows(4);
    m_fenetre->DBG_TMPSOF_ButtonClicked(4);
    QVERIFY(!m_fenetre->FRM_DetailOF->isVisible());
}

void tst_fanagamm::grilleLectureSeule()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    g->setFocus();
    QVERIFY(g->setActiveCell(2, 1));
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_X, Qt::Key_F10})
        QTest::keyClick(g, k);
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->text(2, 1), QStringLiteral("MON"));
    QVERIFY(!g->changeMade());
    QCOMPARE(m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TGAM")).toLong(), qint64(2));
    // Nothing to save, so quitting asks nothing.
    QTest::mouseClick(m_fenetre->Cmd_Quitter, Qt::LeftButton);
    QVERIFY(!m_fenetre->isVisible());
    QVERIFY(m_prompts->texts().isEmpty());
    m_fenetre = nullptr; // deleted on close
}

void tst_fanagamm::listeSections_data()
{
    QTest::addColumn<int>("colonne");   // where F4 is pressed
    QTest::addColumn<QString>("choix"); // picked in the list; empty: Escape
    QTest::addColumn<bool>("liste");    // the section list opened
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<bool>("modifiee"); // the grid holds an unsaved change
    // The operation without a label takes the section's.
    QTest::newRow("section column, pick") << 2 << "SOU" << true << "SOU" << "Soudure" << true;
    QTest::newRow("section column, Escape") << 2 << "" << true << "MON" << "" << false;
    QTest::newRow("label column") << 3 << "" << false << "MON" << "" << false;
}

void tst_fanagamm::listeSections()
{
    QFETCH(int, colonne);
    QFETCH(QString, choix);
    QFETCH(bool, liste);
    QFETCH(bool, modifiee);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    bool ouverte = false;
    choisirSection(m_fenetre, colonne, choix, &ouverte);
    QCOMPARE(ouverte, liste);
    QTEST(g->text(2, 1), "section");
    QTEST(g->text(3, 1), "libelle");
    QCOMPARE(g->changeMade(), modifiee);
    QVERIFY(g->hasFocus());
    // Nothing is written and the recorded hours wait for a save.
    QCOMPARE(m_plan.scalar(QStringLiteral("SELECT TGAM_CodSec FROM TGAM WHERE TGAM_NumOpe = 10")).toString(),
             QStringLiteral("MON"));
    QCOMPARE(m_fenetre->DBG_TMPSOF->text(2, 1), QStringLiteral("MON"));
    QVERIFY(m_prompts->texts().isEmpty());
    // A picked section keeps the window open until it is saved.
    verifieQuitter(modifiee);
}

void tst_fanagamm::enregistrerF10_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("choix");    // section picked for operation 10 before F10
    QTest::addColumn<QString>("sousType"); // of ART1
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stockees"); // sections of the stored routing afterwards
    QTest::addColumn<bool>("modifiee");        // unsaved change left in the grid
    const QStringList fixture{"MON", "SOU"};
    QTest::newRow("empty article") << "" << "" << "" << QStringList{"Saisir le code article"} << fixture << false;
    QTest::newRow("display unchanged") << "ART1" << "" << "" << QStringList() << fixture << false;
    QTest::newRow("section picked") << "ART1" << "SOU" << "" << QStringList() << QStringList{"SOU", "SOU"}
                                    << false;
    QTest::newRow("flat rate, two operations")
        << "ART1" << "SOU" << "FOR"
        << QStringList{"Un forfait ne peut comporter q'une seule ligne de main d'oeuvre"} << fixture << true;
}

void tst_fanagamm::enregistrerF10()
{
    QFETCH(QString, article);
    QFETCH(QString, choix);
    QFETCH(QString, sousType);
    QFETCH(QStringList, messages);
    QFETCH(bool, modifiee);
    if (!sousType.isEmpty())
        m_stock.execute(QStringLiteral("UPDATE TARTI SET TARTI_SOUS_TYPE = ? WHERE TARTI_CODART = ?"),
                        {sousType, QStringLiteral("ART1")});
    if (!article.isEmpty())
        taper(m_fenetre->CTX_CODART_PERE, article);
    if (!choix.isEmpty())
        choisirSection(m_fenetre, 2, choix);
    QTest::keyClick(m_fenetre->DBG_SaisieGam, Qt::Key_F10);
    QTEST(m_prompts->texts(), "messages");
    QStringList stockees;
    db::Query q = m_plan.query(QStringLiteral("SELECT TGAM_CodSec FROM TGAM WHERE TGAM_CodArt = 'ART1' "
                                              "ORDER BY TGAM_NumOpe"));
    while (q.next())
        stockees << q.value(0).toString();
    QTEST(stockees, "stockees");
    QCOMPARE(m_fenetre->DBG_SaisieGam->changeMade(), modifiee);
    // What the grid does not show of an operation is written back as it was.
    const auto reste = [this](const char *champ) {
        return m_plan.scalar(QStringLiteral("SELECT %1 FROM TGAM WHERE TGAM_NumOpe = 20").arg(QLatin1String(champ)));
    };
    QCOMPARE(reste("TGAM_LibOpe").toString(), QStringLiteral("Cordons"));
    QCOMPARE(reste("TGAM_Note").toString(), QStringLiteral("Contrôle"));
    QCOMPARE(reste("TGAM_DureeCycle").toDouble(), 2.0);
    QCOMPARE(reste("TGAM_JoursCycle").toString(), QStringLiteral("26"));
    if (choix == QLatin1String("SOU") && !modifiee) {
        // Shown again: MON has left the routing, its hours come appended with "+", and the
        // first operation, now on SOU, takes SOU's hours.
        grid::GridView *d = m_fenetre->DBG_TMPSOF;
        QCOMPARE(m_fenetre->DBG_SaisieGam->text(2, 1), QStringLiteral("SOU"));
        QCOMPARE(d->text(2, 1), QStringLiteral("SOU"));
        QCOMPARE(d->grid()->cell(6, 1).toDouble(), 0.12);
        QCOMPARE(d->text(1, 3), QStringLiteral("+"));
        QCOMPARE(d->text(2, 3), QStringLiteral("MON"));
    }
    // Quitting is refused exactly while the grid holds the unsaved section.
    m_prompts->clear();
    verifieQuitter(modifiee);
}

void tst_fanagamm::datesIncorrectes_data()
{
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("texte");
    QTest::newRow("start, no such day") << 0 << "31/02/2026";
    QTest::newRow("end, slashes misplaced") << 1 << "1/012026";
}

void tst_fanagamm::datesIncorrectes()
{
    QFETCH(int, champ);
    QFETCH(QString, texte);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    taper(m_fenetre->CTX_DATE[champ], texte);
    QCOMPARE(m_prompts->texts(), QStringList({QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                                               QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")}));
    // The grids keep what they showed; the focus is back on the start field.
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 3);
    QVERIFY(m_fenetre->CTX_DATE[0]->hasFocus());
    // Letters are refused as typed.
    m_fenetre->CTX_DATE[1]->setFocus();
    QTest::keyClicks(m_fenetre->CTX_DATE[1], QStringLiteral("ab"));
    QVERIFY(!m_fenetre->CTX_DATE[1]->text().contains(QLatin1Char('a')));
}

// Enter in the start field writes today into the empty end field and goes there with
// it selected: the date typed next replaces it. A wrong date is told once, by its pair
// of boxes, and the start field gets the focus back with its date selected.
void tst_fanagamm::dateFinProposee_data()
{
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lignes"); // of the recorded-hours grid
    QTest::newRow("good end date") << "11/01/2026" << QStringList() << 2;
    QTest::newRow("wrong end date")
        << "31/13/2026"
        << QStringList({QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                        QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")})
        << 3;
}

void tst_fanagamm::dateFinProposee()
{
    QFETCH(QString, fin);
    QFETCH(QStringList, messages);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    QLineEdit *debut = m_fenetre->CTX_DATE[0];
    QLineEdit *champFin = m_fenetre->CTX_DATE[1];
    debut->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(debut, QStringLiteral("01/01/2026"));
    QTest::keyClick(debut, Qt::Key_Return);
    const QString aujourdhui = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QVERIFY(champFin->hasFocus());
    QCOMPARE(champFin->text(), aujourdhui);
    QCOMPARE(champFin->selectedText(), aujourdhui);
    QTest::keyClicks(champFin, fin);
    QCOMPARE(champFin->text(), fin);
    QTest::keyClick(champFin, Qt::Key_Return);
    QCOMPARE(m_prompts->texts(), messages);
    QTEST(m_fenetre->DBG_TMPSOF->maxRows(), "lignes");
    if (messages.isEmpty())
        return;
    QVERIFY(debut->hasFocus());
    QCOMPARE(debut->selectedText(), QStringLiteral("01/01/2026"));
    // Going back to mend the end date tells nothing more.
    m_prompts->clear();
    QTest::keyClick(debut, Qt::Key_Return);
    QVERIFY(champFin->hasFocus());
    QCOMPARE(champFin->selectedText(), fin);
    QTest::keyClicks(champFin, QStringLiteral("11/01/2026"));
    QTest::keyClick(champFin, Qt::Key_Return);
    QVERIFY(m_prompts->texts().isEmpty());
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 2);
}

// Another window taking the focus is not leaving the date: nothing is computed or told
// until the field is left within this window.
void tst_fanagamm::dateEtAutreFenetre()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    QLineEdit *debut = m_fenetre->CTX_DATE[0];
    debut->setFocus();
    QTest::keyClicks(debut, QStringLiteral("99/99/2026"));
    QWidget autre;
    autre.show();
    autre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&autre));
    QVERIFY(m_prompts->texts().isEmpty());
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
    QTRY_VERIFY(debut->hasFocus());
    m_fenetre->CTX_DATE[1]->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_prompts->texts(),
             QStringList({QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                          QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")}));
}

// Whatever the profile's right on the routings, the header takes an article and a period
// from the keyboard, the article list opens and the analysis and its detail show; only
// the save is refused at the read-only level.
void tst_fanagamm::niveauAcces_data()
{
    // The analysis follows its own menu entry, whatever the routing editor's says.
    QTest::addColumn<QString>("profil");
    QTest::addColumn<QString>("marquee"); // the menu entry marked read-only
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("analysis read-only") << "LECTEUR" << "M_ANAGAMMES" << true;
    QTest::newRow("editor read-only") << "LECTEUR" << "M_GAMME" << false;
    QTest::newRow("full") << "ADMIN" << QString() << false;
}

void tst_fanagamm::niveauAcces()
{
    QFETCH(QString, profil);
    QFETCH(QString, marquee);
    QFETCH(bool, lectureSeule);
    m_etat->setProfile(profil);
    if (!marquee.isEmpty())
        QVERIFY(shell::Marques_Menu().appliquer(marquee, 1));
    ouvrir();
    QCOMPARE(m_fenetre->windowTitle().contains(QStringLiteral(" (Lecture seule)")), lectureSeule);
    QLineEdit *article = m_fenetre->CTX_CODART_PERE;
    article->setFocus();
    QTest::keyClicks(article, QStringLiteral("ART1"));
    QCOMPARE(article->text(), QStringLiteral("ART1"));
    QTest::keyClick(article, Qt::Key_Return);
    QCOMPARE(m_fenetre->CTX_LIBART->text(), QStringLiteral("Pompe"));
    QVERIFY(m_fenetre->CTX_DATE[0]->hasFocus());
    for (int i = 0; i < 2; ++i) {
        const QString date = i == 0 ? QStringLiteral("01/01/2026") : QStringLiteral("11/01/2026");
        QTest::keyClicks(m_fenetre->CTX_DATE[i], date);
        QCOMPARE(m_fenetre->CTX_DATE[i]->text(), date);
        QTest::keyClick(m_fenetre->CTX_DATE[i], Qt::Key_Return);
    }
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 2);
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 2);
    m_fenetre->DBG_TMPSOF_ButtonClicked(1);
    QVERIFY(m_fenetre->FRM_DetailOF->isVisible());
    QCOMPARE(m_fenetre->DBG_TMPSOF_SECTION->maxRows(), 2); // orders 000101 and 000102
    // The list button, then F4 in the field, open the article list.
    for (bool parBouton : {true, false}) {
        if (parBouton) {
            QTest::mouseClick(m_fenetre->Cmd_Lst_Codart, Qt::LeftButton);
        } else {
            article->setFocus();
            QTest::keyClick(article, Qt::Key_F4);
        }
        QVERIFY(m_fenetre->FRM1_ListeArti->isVisible());
        QTest::keyClick(m_fenetre->FRM1_ListeArti->grille(), Qt::Key_Escape);
        QVERIFY(!m_fenetre->FRM1_ListeArti->isVisible());
    }
    QCOMPARE(article->text(), QStringLiteral("ART1"));
    QVERIFY(m_prompts->texts().isEmpty());
    QCOMPARE(m_prompts->beeps(), 0);
    // F10: refused with a beep at the read-only level, a save otherwise.
    QCOMPARE(m_fenetre->Enregistrer(), !lectureSeule);
    QCOMPARE(m_prompts->beeps(), lectureSeule ? 1 : 0);
}

void tst_fanagamm::quitterApresDate_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide"); // confirmed with Enter before going to Quitter
    QTest::addColumn<QStringList>("messages");
    const QStringList paire{QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                            QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")};
    QTest::newRow("wrong date confirmed") << "99/99/2026" << true << paire;
    QTest::newRow("wrong date left for Quitter") << "99/99/2026" << false << QStringList();
    QTest::newRow("good date left for Quitter") << "11/01/2026" << false << QStringList();
}

void tst_fanagamm::quitterApresDate()
{
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(QStringList, messages);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    QLineEdit *debut = m_fenetre->CTX_DATE[0];
    debut->setFocus();
    QTest::keyClicks(debut, texte);
    if (valide)
        QTest::keyClick(debut, Qt::Key_Return);
    QCOMPARE(m_prompts->texts(), messages);
    // One click on Quitter closes the window: leaving the date for it computes nothing.
    m_fenetre->Cmd_Quitter->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(m_fenetre->Cmd_Quitter, Qt::LeftButton);
    QCOMPARE(m_prompts->texts(), messages);
    QTRY_VERIFY(m_fenetre.isNull());
}

void tst_fanagamm::dateFinSeule()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    taper(m_fenetre->CTX_DATE[1], QStringLiteral("11/01/2026"));
    QCOMPARE(m_fenetre->CTX_DATE[0]->text(), QStringLiteral("01/01/2000"));
    // Only 000101 is in the period now: PEI (000103) disappears, MON has 2.5 h for 10.
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 2);
    QCOMPARE(m_fenetre->DBG_TMPSOF->grid()->cell(6, 1).toDouble(), 0.25);
    QCOMPARE(m_fenetre->DBG_TMPSOF->grid()->cell(6, 2).toDouble(), 0.12);
    // A period without closed orders: the routing stays, the right grid is empty.
    taper(m_fenetre->CTX_DATE[0], QStringLiteral("01/06/2026"));
    taper(m_fenetre->CTX_DATE[1], QStringLiteral("30/06/2026"));
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 2);
    QVERIFY(m_fenetre->DBG_TMPSOF->text(2, 1).isEmpty() && m_fenetre->DBG_TMPSOF->text(2, 2).isEmpty());
    QVERIFY(m_prompts->texts().isEmpty());
}

void tst_fanagamm::cadreMasqueEtDeplace()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    m_fenetre->DBG_TMPSOF_ButtonClicked(1);
    QGroupBox *cadre = m_fenetre->FRM_DetailOF;
    QVERIFY(cadre->isVisible());
    const QPoint avant = cadre->pos();
    glisser(cadre, QPoint(4, 4), QPoint(10, 8));
    QCOMPARE(cadre->pos(), avant + QPoint(10, 8));
    // Going back to the header hides it.
    m_fenetre->activateWindow();
    m_fenetre->CTX_DATE[0]->setFocus();
    QTRY_VERIFY(!cadre->isVisible());
}

// The caption stands inside the green frame, clear of its border and above the grid.
void tst_fanagamm::cadreLegende()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    m_fenetre->DBG_TMPSOF_ButtonClicked(1);
    QGroupBox *cadre = m_fenetre->FRM_DetailOF;
    QVERIFY(cadre->isVisible());
    QStyleOptionGroupBox option;
    option.initFrom(cadre);
    option.text = cadre->title();
    option.lineWidth = 1;
    option.textAlignment = cadre->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect legende = cadre->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, cadre);
    const QFontMetrics fm(cadre->font());
    QVERIFY2(legende.top() >= 3 && legende.left() >= 3,
             qPrintable(QStringLiteral("%1,%2").arg(legende.left()).arg(legende.top())));
    QVERIFY(legende.height() >= fm.height());
    QVERIFY(legende.width() >= fm.horizontalAdvance(cadre->title()));
    QVERIFY(m_fenetre->DBG_TMPSOF_SECTION->geometry().top() > legende.bottom());
}

// The routing grid keeps its narrow columns: a long operation label is cut in it.
void tst_fanagamm::largeursGamme_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<double>("largeur");
    QTest::addColumn<bool>("cachee");
    const double largeurs[] = {2.87, 5.87, 12.87, 10.37, 10};
    for (int c = 1; c <= 11; ++c)
        QTest::addRow("%d", c) << c << (c <= 5 ? largeurs[c - 1] : 0.0) << (c > 5);
}

void tst_fanagamm::largeursGamme()
{
    QFETCH(int, colonne);
    QFETCH(double, largeur);
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    QCOMPARE(g->colWidth(colonne), largeur);
    QTEST(g->isColumnHidden(colonne - 1), "cachee");
}

void tst_fanagamm::enregistrement()
{
    QVERIFY(!shell::Fenetre_Disponible(QStringLiteral("M_ANAGAMMES")));
    Enregistrer_Analyse_Gammes(app::Stock_Run());
    QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_ANAGAMMES")));
}

void tst_fanagamm::familleDemo()
{
    QTemporaryDir dossier;
    const demo::Family famille = demo::createFamily(dossier.path());
    demo::remplirFamille(famille);
    const db::Database plan = db::Database::open(famille.planPath);
    const db::Database stock = db::Database::open(famille.stockPath);
    // An article of the demo with a routing and hours recorded on its closed orders.
    const QString article = plan.scalar(QStringLiteral(
        "SELECT TOFA_CodArt FROM TOFA JOIN THEU ON THEU_NumAff = TOFA_NumOF "
        "WHERE TOFA_Cloture IS NOT NULL AND THEU_NbrHRea <> 0 AND TOFA_Qte > 0 AND EXISTS "
        "(SELECT 1 FROM TGAM WHERE TGAM_CodArt = TOFA_CodArt AND TGAM_VarGam = '00') LIMIT 1")).toString();
    QVERIFY2(!article.isEmpty(), "the demo has no closed order with recorded hours");

    delete m_fenetre;
    m_fenetre = new FANAGAMM(m_etat->vue(), {plan, stock, {}}, app::Stock_Run());
    m_fenetre->show();
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
    m_fenetre->CTX_DATE[0]->setText(QStringLiteral("01/01/2000"));
    m_fenetre->CTX_DATE[1]->setText(QStringLiteral("31/12/2030"));
    taper(m_fenetre->CTX_CODART_PERE, article);
    QVERIFY(m_fenetre->DBG_SaisieGam->maxRows() > 0);
    int figures = 0;
    int premiere = 0;
    for (int r = 1; r <= m_fenetre->DBG_TMPSOF->maxRows(); ++r)
        if (!m_fenetre->DBG_TMPSOF->text(6, r).isEmpty()) {
            ++figures;
            premiere = premiere ? premiere : r;
        }
    QVERIFY(figures > 0);
    m_fenetre->DBG_TMPSOF_ButtonClicked(premiere);
    QVERIFY(m_fenetre->FRM_DetailOF->isVisible());
    QVERIFY(m_fenetre->DBG_TMPSOF_SECTION->maxRows() > 0);
    QVERIFY(m_prompts->texts().isEmpty());
}

void tst_fanagamm::articleEntree_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("article");  // in the field afterwards
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<bool>("liste");       // the article list opened
    QTest::addColumn<bool>("composition"); // the composition window opened
    QTest::addColumn<QString>("compose");  // the code waiting afterwards
    QTest::addColumn<int>("operations");   // rows of the routing shown
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("article") << "ART1" << "ART1" << "Pompe" << false << false << "" << 2 << QStringList();
    // Not an article: replaced by the next code, which is shown, while the list opens.
    QTest::newRow("unknown, next article") << "ART0" << "ART1" << "Pompe" << true << false << "" << 2
                                           << QStringList();
    QTest::newRow("unknown, past the last") << "ZZZ" << "PUX00012" << "Pompe 12" << true << false << "" << 0
                                            << QStringList();
    QTest::newRow("family") << "pu" << "pu" << "" << false << true << "PU" << 0 << QStringList();
    QTest::newRow("family without layout")
        << "NF" << "NF" << "" << false << true << "NF" << 0
        << QStringList{QStringLiteral("La définition du code article n'a pas été saisie pour la famille NF")};
    QTest::newRow("empty") << "" << "" << "" << false << false << "" << 0 << QStringList();
}

void tst_fanagamm::articleEntree()
{
    QFETCH(QString, texte);
    QFETCH(bool, liste);
    QFETCH(bool, composition);
    taper(m_fenetre->CTX_CODART_PERE, texte);
    QTEST(m_fenetre->CTX_CODART_PERE->text(), "article");
    QTEST(m_fenetre->CTX_LIBART->text(), "libelle");
    QCOMPARE(m_fenetre->FRM1_ListeArti->isVisible(), liste);
    QCOMPARE(m_prompts->beeps(), liste ? 1 : 0);
    auto *fc = m_fenetre->findChild<FCOMPART *>();
    QCOMPARE(fc && fc->isVisible(), composition);
    QTEST(Code_Compose_En_Attente(), "compose");
    QTEST(m_fenetre->DBG_SaisieGam->maxRows(), "operations");
    QTEST(m_prompts->texts(), "messages");
    if (liste) // the list stands on the article put into the field
        QCOMPARE(m_fenetre->FRM1_ListeArti->codeCourant(), m_fenetre->CTX_CODART_PERE->text());
    // An article found goes on to the period.
    QCOMPARE(m_fenetre->CTX_DATE[0]->hasFocus(), !liste && !composition && !texte.isEmpty());
}

void tst_fanagamm::composition_data()
{
    QTest::addColumn<bool>("valide");      // OK, else Fermer
    QTest::addColumn<QString>("repris");   // the field's text on getting the focus back
    QTest::addColumn<QString>("libelle");  // after Enter on it
    QTest::addColumn<bool>("composition"); // opened again by that Enter
    QTest::newRow("composed code accepted") << true << "PUX00012" << "Pompe 12" << false;
    // The family code comes back: Enter on it composes again.
    QTest::newRow("window closed") << false << "PU" << "" << true;
}

void tst_fanagamm::composition()
{
    QFETCH(bool, valide);
    QFETCH(QString, repris);
    QFETCH(bool, composition);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("PU"));
    auto *fc = m_fenetre->findChild<FCOMPART *>();
    QVERIFY(fc && fc->isVisible());
    QCOMPARE(fc->CTX_CODFAM->text(), QStringLiteral("PU"));
    fc->CTX_ARG[1]->setText(QStringLiteral("12"));
    QTest::keyClick(fc->CTX_ARG[1], Qt::Key_Return);
    QCOMPARE(fc->CTX_ARG[1]->text(), QStringLiteral("00012"));
    (valide ? fc->Cmd_OK : fc->Cmd_Fermer)->click();
    QCOMPARE(Code_Compose_En_Attente(), repris);
    // Back in the window: the field takes the code on getting the focus.
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
    m_fenetre->CTX_DATE[1]->setFocus();
    m_fenetre->CTX_CODART_PERE->setFocus();
    QCOMPARE(m_fenetre->CTX_CODART_PERE->text(), repris);
    QVERIFY(Code_Compose_En_Attente().isEmpty());
    QTest::keyClick(m_fenetre->CTX_CODART_PERE, Qt::Key_Return);
    QCOMPARE(m_fenetre->CTX_CODART_PERE->text(), repris);
    QTEST(m_fenetre->CTX_LIBART->text(), "libelle");
    fc = m_fenetre->findChild<FCOMPART *>();
    QCOMPARE(fc && fc->isVisible(), composition);
    QVERIFY(!m_fenetre->FRM1_ListeArti->isVisible());
    QVERIFY(m_prompts->texts().isEmpty());
}

void tst_fanagamm::chargementVideCodeCompose()
{
    // A code composed for another window and not taken there is dropped on opening.
    delete m_fenetre;
    Depose_Code_Compose(QStringLiteral("PUX00012"));
    m_fenetre = new FANAGAMM(m_etat->vue(), {m_plan, m_stock, {}}, app::Stock_Run());
    QVERIFY(Code_Compose_En_Attente().isEmpty());
    m_fenetre->show();
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre));
    m_fenetre->CTX_CODART_PERE->setFocus();
    QVERIFY(m_fenetre->CTX_CODART_PERE->text().isEmpty());
    QVERIFY(m_prompts->texts().isEmpty());
}

void tst_fanagamm::listeArticles_data()
{
    QTest::addColumn<bool>("parBouton"); // else F4 in the field
    QTest::addColumn<int>("fin");        // the key that leaves the list
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("libelle");
    QTest::newRow("F4, letter P, Enter picks") << false << int(Qt::Key_Return) << "PUX00012" << "Pompe 12";
    QTest::newRow("button, letter P, Escape") << true << int(Qt::Key_Escape) << "PUX00012" << "Pompe 12";
}

void tst_fanagamm::listeArticles()
{
    QFETCH(bool, parBouton);
    QFETCH(int, fin);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    ListeArticles *liste = m_fenetre->FRM1_ListeArti;
    if (parBouton) {
        QTest::mouseClick(m_fenetre->Cmd_Lst_Codart, Qt::LeftButton);
    } else {
        m_fenetre->CTX_CODART_PERE->setFocus();
        QTest::keyClick(m_fenetre->CTX_CODART_PERE, Qt::Key_F4);
    }
    QVERIFY(liste->isVisible());
    QVERIFY(liste->grille()->hasFocus());
    // The frame stays where it opened: no dragging in this window.
    const QPoint place = liste->pos();
    glisser(liste, QPoint(2, 2), QPoint(30, 20));
    QCOMPARE(liste->pos(), place);
    // Opening moves nothing: the header keeps its article and analysis.
    QCOMPARE(m_fenetre->CTX_CODART_PERE->text(), QStringLiteral("ART1"));
    QCOMPARE(liste->codeCourant(), QStringLiteral("ART1"));
    // Only the code of an article with a routing is blue.
    const auto couleur = [liste](int col, int row) {
        return liste->grille()->model()->index(row - 1, col - 1).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    const QColor bleu(0, 0, 255);
    QCOMPARE(couleur(1, 1), bleu);
    QVERIFY(couleur(2, 1) != bleu);
    QVERIFY(couleur(1, 2) != bleu);
    // A letter jumps to the next code; the header follows, the analysis waits.
    QTest::keyClick(liste->grille(), Qt::Key_P);
    QCOMPARE(liste->codeCourant(), QStringLiteral("PUX00012"));
    QCOMPARE(m_fenetre->CTX_CODART_PERE->text(), QStringLiteral("PUX00012"));
    QCOMPARE(m_fenetre->CTX_LIBART->text(), QStringLiteral("Pompe 12"));
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 2);
    QTest::keyClick(liste->grille(), Qt::Key(fin));
    QVERIFY(!liste->isVisible());
    QVERIFY(m_fenetre->CTX_CODART_PERE->hasFocus());
    QTEST(m_fenetre->CTX_CODART_PERE->text(), "article");
    QTEST(m_fenetre->CTX_LIBART->text(), "libelle");
    // Leaving the field shows the article's analysis: PUX00012 has no routing.
    m_fenetre->CTX_DATE[0]->setFocus();
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 0);
    QVERIFY(m_prompts->texts().isEmpty());
    QCOMPARE(m_prompts->beeps(), 0);
}

// On a screen narrower than its design size the window keeps within the screen and under
// the menu bar, every column of its two grids in view.
void tst_fanagamm::tientDansEcran()
{
    QWidget barre;
    barre.setGeometry(0, 0, 600, 40);
    barre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&barre));
    shell::Definir_Fenetre_Menu(&barre);
    ouvrir();
    shell::Definir_Fenetre_Menu(nullptr);
    const QRect ecran = m_fenetre->screen()->availableGeometry();
    QVERIFY2(ecran.width() < 1100, "needs a screen narrower than the window's design");
    QVERIFY2(ecran.contains(m_fenetre->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(m_fenetre->frameGeometry().x()).arg(m_fenetre->frameGeometry().y())
                            .arg(m_fenetre->frameGeometry().width()).arg(m_fenetre->frameGeometry().height())));
    QVERIFY(m_fenetre->frameGeometry().top() > barre.frameGeometry().bottom());
    for (grid::GridView *g : {m_fenetre->DBG_SaisieGam, m_fenetre->DBG_TMPSOF})
        QVERIFY2(g->columnsWidth() <= g->width(), qPrintable(g->objectName()));
}

// The work sheet goes as every print: without a printer into a PDF file, which is told.
// Nothing prints without an article, while a picked section is unsaved, nor for an
// article without a routing.
void tst_fanagamm::feuilleTravail()
{
    if (ui::hasPrinter())
        QSKIP("a printer is installed here");
    QTemporaryDir dossier;
    fixture::DossierCourant courant(dossier.path());
    m_fenetre->Cmd_Imprimer->click();
    QVERIFY(m_prompts->texts().isEmpty());
    QVERIFY(m_fenetre->CTX_CODART_PERE->hasFocus());

    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    m_fenetre->Cmd_Imprimer->click();
    const QString pdf = m_fenetre->dernierPdf();
    QCOMPARE(QFileInfo(pdf).fileName(), QStringLiteral("FICHE_TRAVAUX_ART1.pdf"));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(m_prompts->texts(),
             QStringList{QStringLiteral("Aucune imprimante : la fiche de travaux est dans le fichier ") + pdf});

    m_prompts->clear();
    choisirSection(m_fenetre, 2, QStringLiteral("SOU"));
    m_fenetre->Cmd_Imprimer->click();
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Annulez ou enregistrez d'abord votre saisie")});
    QVERIFY(m_fenetre->dernierPdf().isEmpty());

    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART9"));
    m_prompts->clear();
    m_fenetre->Cmd_Imprimer->click();
    QVERIFY(m_prompts->texts().isEmpty());
    QVERIFY(m_fenetre->dernierPdf().isEmpty());
}

QTEST_MAIN(tst_fanagamm)
#include "tst_fanagamm.moc"
