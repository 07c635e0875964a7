// The routing analysis window driven as a user would: an article typed in the header,
// the period fields, the detail frame of a section, and the read-only routing grid.

#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/startstate.h"
#include "shell/windowregistry.h"
#include "demo/demodata.h"
#include "support/fixturefamily.h"
#include "techdata/analysefenetre.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace techdata;
using fixture::Champs;

namespace {

// ART1 routing 00: 10 MON 0.25 | 20 SOU 0.1. Closed orders of January 2026: 000101 (10),
// 000102 (5), 000103 (0). MON 2.5 + 1.25 h -> 0.25, gap 0; SOU 1.2 + 0.6 h -> 0.12,
// gap 20 %; PEI 0.7 h on 000103, not in the routing, nothing per piece.
void remplir(const fixture::FixtureFamily &f)
{
    // The planning tables TSEC, TGAM, TOFA and THEU go into the plan base, while the article row
    // further down goes into the stock base, so the window needs both connections to show a
    // complete analysis.
    const QString plan = f.family().planPath;
    // PEI has no row here although hours are recorded on it below; that gap produces the "Section
    // inconnue !!" and "Inconnu !!" labels the tests expect.
    f.insert(plan, QStringLiteral("TSEC"),
             QList<Champs>{{{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}},
                           {{"TSEC_CodSec", "SOU"}, {"TSEC_LibSec", "Soudure"}}});
    f.insert(plan, QStringLiteral("TGAM"),
             QList<Champs>{{{"TGAM_CodArt", "ART1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                            {"TGAM_CodSec", "MON"}, {"TGAM_TmpPie", 0.25}},
                           {{"TGAM_CodArt", "ART1"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20},
                            {"TGAM_CodSec", "SOU"}, {"TGAM_TmpPie", 0.1}}});
    QList<Champs> ordres;
    const char *nums[] = {"000101", "000102", "000103"};
    const double qtes[] = {10, 5, 0};
    // The index pairs the two arrays and also sets the day, so the orders are dated 10, 11 and 12
    // January. A period ending on 11 January therefore leaves out 000103, the one order carrying
    // PEI hours.
    for (int i = 0; i < 3; ++i)
        ordres.append({{"TOFA_NumOF", nums[i]}, {"TOFA_CodArt", "ART1"}, {"TOFA_Date", QDate(2026, 1, 10 + i)},
                       {"TOFA_Qte", qtes[i]}, {"TOFA_Cloture", QDate(2026, 2, 1)}});
    f.insert(plan, QStringLiteral("TOFA"), ordres);
    f.insert(f.family().stockPath, QStringLiteral("TARTI"),
             Champs{{"TARTI_CODART", "ART1"}, {"TARTI_LIBART", "Pompe"}, {"TARTI_TYPE", "F"}});
    // One row of recorded hours on a day of January 2026; the operator code is the same in each
    // row, so the rows differ by day, order, section and hours.
    const auto heu = [](int jour, const char *num, const char *sec, double h) {
        return Champs{{"THEU_Date", QDate(2026, 1, jour)}, {"THEU_CodOpe", "OP1"}, {"THEU_NumAff", num},
                      {"THEU_CodSec", sec}, {"THEU_NbrHRea", h}};
    };
    // Order 000101 has MON hours on two days, 1.5 + 1.0 = 2.5, so the analysis has to add rows of
    // one order before dividing by its quantity of 10.
    f.insert(plan, QStringLiteral("THEU"),
             QList<Champs>{heu(1, "000101", "MON", 1.5), heu(2, "000101", "MON", 1.0),
                           heu(3, "000102", "MON", 1.25), heu(1, "000101", "SOU", 1.2),
                           heu(2, "000102", "SOU", 0.6), heu(4, "000103", "PEI", 0.7)});
}

// Replaces the content of a field as a user would: selecting everything first makes the first key
// overwrite the old text, and typing key by key lets the field filter characters. The final Enter
// confirms the entry, which is what starts the computation in these tests.
void taper(QLineEdit *champ, const QString &texte)
{
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, texte);
    QTest::keyClick(champ, Qt::Key_Return);
}

} // namespace

// The two data bases are filled once and shared by the tests, whereas the window and the recorded
// messages are new for each one. A test that wrote to the family would change what the following
// tests see.
class TestAnalyseFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ouvertureVide();
    void afficheAnalyse();
    void detailSection_data();
    void detailSection();
    void grilleLectureSeule();
    void datesIncorrectes_data();
    void datesIncorrectes();
    void dateFinSeule();
    void quitterApresDate_data();
    void quitterApresDate();
    void cadreMasqueEtDeplace();
    void enregistrement();
    void familleDemo();

private:
    // Declared before the connections on its files, so that on destruction the connections go
    // first and the family last.
    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;
    db::Database m_stock;
    // Shared with the prompt system, which the window uses for its messages; the test keeps its
    // own pointer to read back the texts.
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    QPointer<FANAGAMM> m_fenetre; // Quitter deletes it
};

void TestAnalyseFenetre::initTestCase()
{
    m_famille = std::make_unique<fixture::FixtureFamily>();
    remplir(*m_famille);
    m_plan = m_famille->open(m_famille->family().planPath);
    m_stock = m_famille->open(m_famille->family().stockPath);
    shell::Profil_Courant = QStringLiteral("*");
}

void TestAnalyseFenetre::init()
{
    // A new recorder for each test starts with no texts, which lets the tests compare the complete
    // list of messages. It is installed before the window is built, so a message raised during
    // construction would be recorded too.
    m_prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(m_prompts);
    m_fenetre = new FANAGAMM(m_plan, m_stock);
    m_fenetre->show();
    // The tests depend on focus and on isVisible(), so the window must really be on screen before
    // the first key is sent.
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre));
}

void TestAnalyseFenetre::cleanup()
{
    // When a test has already closed and destroyed the window, the QPointer is null and this
    // delete does nothing.
    delete m_fenetre;
    m_fenetre = nullptr;
    ui::setPrompts(nullptr);
}

void TestAnalyseFenetre::ouvertureVide()
{
    QVERIFY(m_fenetre->windowTitle().startsWith(QStringLiteral("Analyse des processus opératoires (Gammes)")));
    QVERIFY(m_fenetre->CTX_CODART_PERE->text().isEmpty());
    QVERIFY(m_fenetre->CTX_DATE[0]->text().isEmpty() && m_fenetre->CTX_DATE[1]->text().isEmpty());
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 0);
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 0);
    QVERIFY(!m_fenetre->FRM_DetailOF->isVisible());
    QVERIFY(!m_fenetre->CTX_TGAM_VarGam->isVisible());
    // The routing index field is hidden but still holds "00", the index under which the fixture
    // stores its routing.
    QCOMPARE(m_fenetre->CTX_TGAM_VarGam->text(), QStringLiteral("00"));
    // F10 with no article typed must give one message and nothing else, since the full list of
    // texts is compared.
    QTest::keyClick(m_fenetre, Qt::Key_F10);
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Saisir le code article")});
}

void TestAnalyseFenetre::afficheAnalyse()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    grid::GridView *d = m_fenetre->DBG_TMPSOF;
    QCOMPARE(m_fenetre->CTX_LIBART->text(), QStringLiteral("Pompe"));
    // Two routing operations on the left; on the right the same two plus PEI, which has hours but
    // no operation, hence three rows.
    QCOMPARE(g->maxRows(), 2);
    // text() and cell() take the column first, then the row, and rows count from 1.
    QCOMPARE(g->text(2, 1), QStringLiteral("MON"));
    QCOMPARE(d->maxRows(), 3);
    // Rows read across: the routing's operations first, the unrouted section appended.
    QCOMPARE(d->text(2, 1), QStringLiteral("MON"));
    QCOMPARE(d->text(2, 2), QStringLiteral("SOU"));
    QCOMPARE(d->text(1, 3), QStringLiteral("+"));
    QCOMPARE(d->text(2, 3), QStringLiteral("PEI"));
    QCOMPARE(d->text(3, 3), QStringLiteral("Section inconnue !!"));
    // Column 6 is the recorded time per piece, column 7 the gap to the routing time in percent.
    // MON: 3.75 h / 15 = 0.25 against 0.25 gives 0. SOU: 1.8 h / 15 = 0.12 against 0.1 gives 20.
    QCOMPARE(d->grid()->cell(6, 1).toDouble(), 0.25);
    QCOMPARE(d->grid()->cell(7, 1).toDouble(), 0.0);
    QCOMPARE(d->grid()->cell(6, 2).toDouble(), 0.12);
    // 0.1 and 0.12 have no exact binary form, so the computed percentage is compared with a
    // tolerance.
    QVERIFY(std::abs(d->grid()->cell(7, 2).toDouble() - 20) < 1e-9);
    // Zero summed quantity: both cells stay empty, no message.
    QVERIFY(d->text(6, 3).isEmpty());
    QVERIFY(d->text(7, 3).isEmpty());
    // Colour tells the two kinds of row apart: blue text for a section found in the routing, red
    // on cyan for the unrouted PEI.
    QCOMPARE(d->grid()->foreColor(2, 1), QColor(0, 0, 255));
    QCOMPARE(d->grid()->foreColor(2, 3), QColor(255, 0, 0));
    QCOMPARE(d->grid()->backColor(2, 3), QColor(0, 255, 255));
    // An article without routing: both grids empty, hours or not.
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART9"));
    // ART9 has no row in TARTI either, so the label of the previous article must be cleared and
    // not left standing.
    QVERIFY(m_fenetre->CTX_LIBART->text().isEmpty());
    QCOMPARE(g->maxRows(), 0);
    QCOMPARE(d->maxRows(), 0);
    QVERIFY(m_prompts->texts().isEmpty());
}

void TestAnalyseFenetre::detailSection_data()
{
    // The row number counts from 1 in the right grid, where row 1 is MON and row 3 the appended
    // PEI.
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QStringList>("ordres");
    QTest::addColumn<QStringList>("parPiece");
    QTest::addColumn<QString>("totQte");
    QTest::addColumn<QString>("totNbrh");
    // 000101 gives 2.5 / 10 and 000102 gives 1.25 / 5, both 0.2500; the totals are 10 + 5 = 15
    // pieces and 2.5 + 1.25 = 3.75 hours.
    QTest::newRow("MON") << 1 << "Section: MON - Montage" << QStringList{"000101", "000102"}
                         << QStringList{"0.2500", "0.2500"} << "Qté: 15" << "Temps: 3.75";
    // The order of quantity 0 shows an empty per-piece cell and no division message.
    QTest::newRow("PEI, unknown, zero quantity") << 3 << "Section: PEI - Inconnu !!" << QStringList{"000103"}
                                                 << QStringList{""} << "Qté: 0" << "Temps: 0.7";
}

void TestAnalyseFenetre::detailSection()
{
    QFETCH(int, ligne);
    // The figures are compared as text, so the decimal separator must not depend on the machine
    // running the test.
    QLocale::setDefault(QLocale::c());
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    // The handler is called directly with the row number; no mouse click on the grid's button is
    // simulated.
    m_fenetre->DBG_TMPSOF_ButtonClicked(ligne);
    QVERIFY(m_fenetre->FRM_DetailOF->isVisible());
    QTEST(m_fenetre->FRM_DetailOF->title(), "legende");
    grid::GridView *s = m_fenetre->DBG_TMPSOF_SECTION;
    QStringList ordres, parPiece;
    // Column 1 of the detail grid holds the order number and column 6 its time per piece;
    // gathering them in lists checks the number of rows and their order as well.
    for (int r = 1; r <= s->maxRows(); ++r) {
        ordres << s->text(1, r);
        parPiece << s->text(6, r);
    }
    QTEST(ordres, "ordres");
    QTEST(parPiece, "parPiece");
    QTEST(m_fenetre->CTL_TotQte->text(), "totQte");
    QTEST(m_fenetre->CTL_TotNbrh->text(), "totNbrh");
    QVERIFY(m_prompts->texts().isEmpty());

    // A routing operation without hours has no section in the right grid: nothing opens.
    m_fenetre->FRM_DetailOF->hide();
    // The fixture has hours for both routing operations, so an extra empty row stands in for an
    // operation without any. The frame was hidden just before, otherwise the check below would see
    // the one opened earlier.
    m_fenetre->DBG_TMPSOF->setMaxRows(4);
    m_fenetre->DBG_TMPSOF_ButtonClicked(4);
    QVERIFY(!m_fenetre->FRM_DetailOF->isVisible());
}

void TestAnalyseFenetre::grilleLectureSeule()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    grid::GridView *g = m_fenetre->DBG_SaisieGam;
    g->setFocus();
    QVERIFY(g->setActiveCell(2, 1));
    // Keys that could delete, insert, overwrite or save are sent to the active cell; afterwards
    // the grid, its change flag and the TGAM table must all be as before.
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_X, Qt::Key_F10})
        QTest::keyClick(g, k);
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->text(2, 1), QStringLiteral("MON"));
    QVERIFY(!g->changeMade());
    QCOMPARE(m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TGAM")).toLong(), qint64(2));
    // Nothing to save, so quitting asks nothing.
    QTest::mouseClick(m_fenetre->Cmd_Quitter, Qt::LeftButton);
    // The window is still dereferenced after the click, so its deletion has to wait for the event
    // loop; an immediate delete would leave the pointer null here.
    QVERIFY(!m_fenetre->isVisible());
    QVERIFY(m_prompts->texts().isEmpty());
    m_fenetre = nullptr; // deleted on close
}

void TestAnalyseFenetre::datesIncorrectes_data()
{
    // Index 0 is the start field and 1 the end field. Both texts contain only digits and slashes,
    // so they can be typed and fail when read as dates.
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("texte");
    QTest::newRow("start, no such day") << 0 << "31/02/2026";
    QTest::newRow("end, slashes misplaced") << 1 << "1/012026";
}

void TestAnalyseFenetre::datesIncorrectes()
{
    QFETCH(int, champ);
    QFETCH(QString, texte);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    taper(m_fenetre->CTX_DATE[champ], texte);
    // Comparing the whole list fixes the number of messages and their order: the period message
    // first, then the type error.
    QCOMPARE(m_prompts->texts(), QStringList({QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                                               QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")}));
    // The grids keep what they showed; the focus is back on the start field.
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 3);
    // This holds for both rows of the table, including the one where the end field was wrong.
    QVERIFY(m_fenetre->CTX_DATE[0]->hasFocus());
    // Letters are refused as typed.
    m_fenetre->CTX_DATE[1]->setFocus();
    QTest::keyClicks(m_fenetre->CTX_DATE[1], QStringLiteral("ab"));
    QVERIFY(!m_fenetre->CTX_DATE[1]->text().contains(QLatin1Char('a')));
}

void TestAnalyseFenetre::quitterApresDate_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide"); // confirmed with Enter before going to Quitter
    QTest::addColumn<QStringList>("messages");
    // These two messages belong to a wrong date confirmed with Enter. The rows that leave the date
    // unconfirmed expect an empty list, even for 99/99/2026.
    const QStringList paire{QStringLiteral("Proc. Affiche_Détail,  Dates période incorrecte 13"),
                            QStringLiteral("Proc. Affiche_Détail,  Erreur 13 : Type incompatible")};
    QTest::newRow("wrong date confirmed") << "99/99/2026" << true << paire;
    QTest::newRow("wrong date left for Quitter") << "99/99/2026" << false << QStringList();
    QTest::newRow("good date left for Quitter") << "11/01/2026" << false << QStringList();
}

void TestAnalyseFenetre::quitterApresDate()
{
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(QStringList, messages);
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    QLineEdit *debut = m_fenetre->CTX_DATE[0];
    // The shared typing helper is not used here because it ends with Enter, which is the very step
    // that varies. The field is empty in a new window, so nothing needs selecting.
    debut->setFocus();
    QTest::keyClicks(debut, texte);
    if (valide)
        QTest::keyClick(debut, Qt::Key_Return);
    QCOMPARE(m_prompts->texts(), messages);
    // One click on Quitter closes the window: leaving the date for it computes nothing.
    m_fenetre->Cmd_Quitter->setFocus(Qt::MouseFocusReason);
    // Focus has already moved to the button with the mouse reason, so the date field is left
    // before the click arrives, as with a real mouse.
    QTest::mouseClick(m_fenetre->Cmd_Quitter, Qt::LeftButton);
    QCOMPARE(m_prompts->texts(), messages);
    // Deletion may happen on a later turn of the event loop, so the check is retried until the
    // QPointer becomes null.
    QTRY_VERIFY(m_fenetre.isNull());
}

void TestAnalyseFenetre::dateFinSeule()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    taper(m_fenetre->CTX_DATE[1], QStringLiteral("11/01/2026"));
    // With an end but no start, the window fills in the default start and shows it in the field.
    QCOMPARE(m_fenetre->CTX_DATE[0]->text(), QStringLiteral("01/01/2000"));
    // Only 000101 is in the period now: PEI (000103) disappears, MON has 2.5 h for 10.
    QCOMPARE(m_fenetre->DBG_TMPSOF->maxRows(), 2);
    // These averages do not depend on which of the first two orders counts: MON is 2.5 / 10 = 1.25
    // / 5 = 0.25 and SOU is 1.2 / 10 = 0.6 / 5 = 0.12.
    QCOMPARE(m_fenetre->DBG_TMPSOF->grid()->cell(6, 1).toDouble(), 0.25);
    QCOMPARE(m_fenetre->DBG_TMPSOF->grid()->cell(6, 2).toDouble(), 0.12);
    // A period without closed orders: the routing stays, the right grid is empty.
    taper(m_fenetre->CTX_DATE[0], QStringLiteral("01/06/2026"));
    // Until this entry is confirmed, the period runs from 1 June back to 11 January; such a
    // reversed period must raise no message either, as the last check confirms.
    taper(m_fenetre->CTX_DATE[1], QStringLiteral("30/06/2026"));
    QCOMPARE(m_fenetre->DBG_SaisieGam->maxRows(), 2);
    QVERIFY(m_fenetre->DBG_TMPSOF->text(2, 1).isEmpty() && m_fenetre->DBG_TMPSOF->text(2, 2).isEmpty());
    QVERIFY(m_prompts->texts().isEmpty());
}

void TestAnalyseFenetre::cadreMasqueEtDeplace()
{
    taper(m_fenetre->CTX_CODART_PERE, QStringLiteral("ART1"));
    m_fenetre->DBG_TMPSOF_ButtonClicked(1);
    QGroupBox *cadre = m_fenetre->FRM_DetailOF;
    QVERIFY(cadre->isVisible());
    const QPoint avant = cadre->pos();
    // The drag is sent as hand-made events straight to the frame, so the coordinates are exact and
    // the real pointer plays no part.
    QMouseEvent presse(QEvent::MouseButtonPress, QPointF(4, 4), cadre->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cadre, &presse);
    // A move event names no button of its own; the held left button is given in the set of pressed
    // buttons.
    QMouseEvent bouge(QEvent::MouseMove, QPointF(10, 8), cadre->mapToGlobal(QPointF(10, 8)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cadre, &bouge);
    // The frame moves by the full position of the move event, (10, 8), and not by its distance of
    // (6, 4) from the press.
    QCOMPARE(cadre->pos(), avant + QPoint(10, 8));
    // Going back to the header hides it.
    m_fenetre->activateWindow();
    // A widget receives focus only in the active window, hence the activation first; the change
    // may arrive later, hence the retried check below.
    m_fenetre->CTX_DATE[0]->setFocus();
    QTRY_VERIFY(!cadre->isVisible());
}

void TestAnalyseFenetre::enregistrement()
{
    // This holds only while nothing else in the program has registered the name earlier, so no
    // other test may call the registration before this one.
    QVERIFY(!shell::Fenetre_Disponible(QStringLiteral("M_ANAGAMMES")));
    Enregistrer_Analyse_Gammes();
    QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_ANAGAMMES")));
}

void TestAnalyseFenetre::familleDemo()
{
    QTemporaryDir dossier;
    const demo::Family famille = demo::createFamily(dossier.path());
    demo::remplirFamille(famille);
    const db::Database plan = db::Database::open(famille.planPath);
    // An article of the demo with a routing and hours recorded on its closed orders.
    const QString article = plan.scalar(QStringLiteral(
        "SELECT TOFA_CodArt FROM TOFA JOIN THEU ON THEU_NumAff = TOFA_NumOF "
        "WHERE TOFA_Cloture IS NOT NULL AND THEU_NbrHRea <> 0 AND TOFA_Qte > 0 AND EXISTS "
        "(SELECT 1 FROM TGAM WHERE TGAM_CodArt = TOFA_CodArt AND TGAM_VarGam = '00') LIMIT 1")).toString();
    QVERIFY2(!article.isEmpty(), "the demo has no closed order with recorded hours");

    // The window made by init() works on the small fixture, so it is replaced by one on the demo's
    // plan base. The stock base is left unopened, and no article label is checked here.
    delete m_fenetre;
    m_fenetre = new FANAGAMM(plan, db::Database());
    m_fenetre->show();
    // The dates are set directly, without Enter; confirming the article afterwards is what starts
    // the computation with this period.
    m_fenetre->CTX_DATE[0]->setText(QStringLiteral("01/01/2000"));
    m_fenetre->CTX_DATE[1]->setText(QStringLiteral("31/12/2030"));
    taper(m_fenetre->CTX_CODART_PERE, article);
    QVERIFY(m_fenetre->DBG_SaisieGam->maxRows() > 0);
    // Counts the rows that have a time per piece and keeps the first one; rows start at 1, so 0
    // can mean "none found yet".
    int figures = 0;
    int premiere = 0;
    for (int r = 1; r <= m_fenetre->DBG_TMPSOF->maxRows(); ++r)
        if (!m_fenetre->DBG_TMPSOF->text(6, r).isEmpty()) {
            ++figures;
            premiere = premiere ? premiere : r;
        }
    QVERIFY(figures > 0);
    // The row is valid here because the check above ends the test when no row has a figure.
    m_fenetre->DBG_TMPSOF_ButtonClicked(premiere);
    QVERIFY(m_fenetre->FRM_DetailOF->isVisible());
    QVERIFY(m_fenetre->DBG_TMPSOF_SECTION->maxRows() > 0);
    QVERIFY(m_prompts->texts().isEmpty());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestAnalyseFenetre)
#include "tst_analysefenetre.moc"
