// The shortage window: the groups of the last computation with their label, order date
// (red when past) and supplier, an unknown article, the critical-only switch, the panel of
// open purchase lines, the print of both lists, and the purchase requests asked for,
// refused, or out of reach without purchasing.

#include "app/stock_run.h"
#include "workbench/fmat.h"
#include "platform/filechoice.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/printpreview.h"
#include "scheduling/charge_planifiee.h"
#include "shell/etat.h"
#include "support/fenetre.h"
#include "support/manqfixture.h"
#include "support/promptsscope.h"
#include "support/runstate.h"

#include <QFrame>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using workbench::FMAT;

namespace {

// Read once as the program starts, so the dates init inserts and those the tests expect are
// counted from the same day.
const QDate Aujourdhui = QDate::currentDate();

QString Jour(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Runs the shortage window on a small set of needs and purchase lines, chosen so that each one
// tests a rule of the lists. Before each test, init fills the bases and publishes them in
// shell::Bases but opens no window: a test may still change the data, then calls ouvre, which
// hands those bases over. The lists are compared through rangees, which turns a grid into lines of
// text, and the messages through the scripted prompts. Tests of the purchase requests count the
// rows of TDEM before trusting the message shown.
class tst_fmat : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ManqFamily> m_f;
    std::unique_ptr<fixture::RunState> m_etat;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    QPointer<FMAT> w;

    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }
    // avecPlan: as the planning window opens it, the needs it requested marked in the plan.
    void ouvre(bool avecPlan = false)
    {
        // The bases are taken from shell::Bases at this moment, so a test that wants one missing
        // must empty it before the call, as sansAchats does. Without avecPlan the window gets an
        // empty data base in place of the plan.
        const shell::EtatBases &b = shell::Bases;
        w = new FMAT(m_etat->vue(), {b.Base_Stock, b.Base_Achat, b.Base_Locale, avecPlan ? b.Base_Plan : db::Database()},
                     app::Stock_Run());
        QVERIFY(fixture::montre(w));
    }
    // The rows shown: cells joined by "|", "!" before a red order date.
    QStringList rangees(grid::GridView *g, int colonnes) const
    {
        QStringList out;
        // Rows and columns count from 1, and the grid's calls take the column first.
        for (int r = 1; r <= g->maxRows(); ++r) {
            if (g->rowHidden(r))
                continue;
            QStringList cellules;
            for (int c = 1; c <= colonnes; ++c) {
                const bool rouge = g->grid()->backColor(c, r) == QColor(255, 0, 0);
                // QVERIFY would not compile here, as it leaves with a plain return and this method
                // returns a list. The direct call records the failure and the loop goes on.
                if (rouge)
                    QTest::qVerify(g->grid()->foreColor(c, r) == QColor(255, 255, 255), "white text", "", __FILE__,
                                   __LINE__);
                cellules << (rouge ? QStringLiteral("!") : QString()) + g->text(c, r);
            }
            out << cellules.join(u'|');
        }
        return out;
    }
    // Adds one purchase line, and the order's header only when that number has none yet. So C1,
    // called twice, gets one header and two lines, and the supplier given with the second call is
    // not written.
    void commande(const QString &num, const QString &fourn, const QString &article, double qte, double livre,
                  bool solde)
    {
        const QString achat = m_f->family().achatPath;
        if (m_f->achat.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TCMD_NumCmde = ?")
                                  .arg(m_f->achat.table(QStringLiteral("TCMD"))),
                              {num})
                .toLong()
            == 0)
            m_f->insert(achat, QStringLiteral("TCMD"),
                        fixture::Champs{{"TCMD_NumCmde", num}, {"TCMD_CodFourn", fourn},
                                        {"TCMD_DatCmde", QDate(2024, 1, 2)}, {"TCMD_DatLivrSouh", QDate(2024, 1, 20)}});
        m_f->insert(achat, QStringLiteral("TCMD_DETAIL"),
                    fixture::Champs{{"TCMD_DETAIL_NumCmde", num}, {"TCMD_DETAIL_CodArt", article},
                                    {"TCMD_DETAIL_LibArt", "Lib " + article}, {"TCMD_DETAIL_Qte", qte},
                                    {"TCMD_DETAIL_QteLivr", livre}, {"TCMD_DETAIL_Solde", solde}});
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_f = std::make_unique<fixture::ManqFamily>();
        m_etat = std::make_unique<fixture::RunState>(*m_f);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        // M1 has a delay of 5 days, from which its order dates follow; M2 has none, so its order
        // date stays blank. M3, needed below, is not created as an article.
        m_f->article(QStringLiteral("M1"), 0, {{"TARTI_LIBART", "Tôle"}, {"TARTI_FOURN", "F1"}, {"TARTI_DL", 5.0}});
        m_f->article(QStringLiteral("M2"), 0, {{"TARTI_LIBART", "Vis"}, {"TARTI_FOURN", "F2"}});
        const QDate passe(2024, 1, 10);
        // These two needs share article, date and order, and must show as a single row of 3 + 2 =
        // 5.
        m_f->manque(QStringLiteral("M1"), passe, QStringLiteral("A0001"), 3);
        m_f->manque(QStringLiteral("M1"), passe, QStringLiteral("A0001"), 2);
        m_f->manque(QStringLiteral("M1"), Aujourdhui.addDays(30), QStringLiteral("A0002"), 4);
        // A need of zero, which must not appear in the list.
        m_f->manque(QStringLiteral("M1"), QDate(2024, 2, 1), QStringLiteral("A0003"), 0);
        m_f->manque(QStringLiteral("M2"), passe, QStringLiteral("A0001"), 6);
        m_f->manque(QStringLiteral("M3"), Aujourdhui.addDays(10), QStringLiteral("A0001"), 1);
        // Only one of the two needs in M1's first group is flagged, the one of quantity 3. That is
        // enough for M1's open purchase lines to appear in the panel.
        m_f->locale.execute(QStringLiteral("UPDATE %1 SET TMAT_DispoDepasse = 1 WHERE TMAT_CODART = 'M1' AND TMAT_QTE = 3")
                                .arg(m_f->locale.table(QStringLiteral("TMP_MAT"))));
        // 10 ordered and 4 delivered: still open, so listed. With C3 it is one of the two lines
        // the panel keeps.
        commande(QStringLiteral("C1"), QStringLiteral("F1"), QStringLiteral("M1"), 10, 4, false);
        commande(QStringLiteral("C1"), QStringLiteral("F1"), QStringLiteral("M1"), 5, 5, false); // delivered
        commande(QStringLiteral("C2"), QStringLiteral("F1"), QStringLiteral("M1"), 3, 0, true);  // closed
        commande(QStringLiteral("C2"), QStringLiteral("F1"), QStringLiteral("M2"), 8, 0, false); // not flagged
        commande(QStringLiteral("C3"), QStringLiteral("F1"), QStringLiteral("M1"), 2, 0, false);
        shell::Bases.Base_Plan = m_f->plan;
        shell::Bases.Base_Stock = m_f->stock;
        shell::Bases.Base_Achat = m_f->achat;
        shell::Bases.Base_Locale = m_f->locale;
    }
    // The window goes first, as it was built on the state's view. A test may already have deleted
    // it: the pointer is then null and the delete does nothing.
    void cleanup()
    {
        delete w;
        m_prompts.reset();
        m_etat.reset();
        m_f.reset();
    }

    void liste()
    {
        ouvre();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Matières manquantes")));
        QCOMPARE(prompts().texts(),
                 QStringList{"Attention, votre nomenclature utilise l'article M3 qui n'existe plus !"});
        // First row: 10/01/2024 less 5 days is 05/01/2024, already past, hence the "!". Second
        // row: today + 30 less 5 is today + 25, still ahead, so not red. The unknown M3 keeps its
        // row, with "?" for label and supplier.
        const QStringList attendu = {
            "M1|Tôle|10/01/2024|5|A0001|!05/01/2024|F1",
            "M1|Tôle|" + Jour(Aujourdhui.addDays(30)) + "|4|A0002|" + Jour(Aujourdhui.addDays(25)) + "|F1",
            "M2|Vis|10/01/2024|6|A0001||F2",
            "M3|?|" + Jour(Aujourdhui.addDays(10)) + "|1|A0001||?",
        };
        QCOMPARE(rangees(w->DBG_MANQ, 7), attendu);
        QVERIFY(!w->FRM_CdeUtil->isVisible());
    }

    // The sums of needs carry the remainders of their terms: every quantity shows at the
    // stock's decimals.
    void quantitesAuxDecimales()
    {
        // Clears the needs from init, so that row 1 is M1 and row 2 is M2 below. In binary, 0.1 +
        // 0.2 is slightly more than 0.3 and would show its remainder if the sum were not rounded.
        m_f->locale.execute(QStringLiteral("DELETE FROM %1").arg(m_f->locale.table(QStringLiteral("TMP_MAT"))));
        m_f->manque(QStringLiteral("M1"), QDate(2024, 1, 10), QStringLiteral("A0001"), 0.0949999999);
        m_f->manque(QStringLiteral("M2"), QDate(2024, 1, 10), QStringLiteral("A0001"), 0.1);
        m_f->manque(QStringLiteral("M2"), QDate(2024, 1, 10), QStringLiteral("A0001"), 0.2);
        m_f->locale.execute(QStringLiteral("UPDATE %1 SET TMAT_DispoDepasse = 1 WHERE TMAT_CODART = 'M1'")
                                .arg(m_f->locale.table(QStringLiteral("TMP_MAT"))));
        // Gives every purchase line a tiny remainder: 10 becomes 10.0000000004, which unrounded
        // would show the run of zeros looked for below.
        m_f->achat.execute(QStringLiteral("UPDATE %1 SET TCMD_DETAIL_Qte = TCMD_DETAIL_Qte + 0.0000000004")
                               .arg(m_f->achat.table(QStringLiteral("TCMD_DETAIL"))));
        ouvre();
        QCOMPARE(w->DBG_MANQ->text(4, 1), QStringLiteral("0,095"));
        QCOMPARE(w->DBG_MANQ->text(4, 2), QStringLiteral("0,3"));
        // The loop below would pass on an empty panel, so it must hold rows first. They are there
        // without the panel's button having been pressed.
        QVERIFY(w->DBG_CdeUtil->maxRows() > 0);
        for (int r = 1; r <= w->DBG_CdeUtil->maxRows(); ++r)
            QVERIFY2(!w->DBG_CdeUtil->text(6, r).contains(QLatin1String("0000")), qPrintable(w->DBG_CdeUtil->text(6, r)));
    }

    void critiques()
    {
        ouvre();
        const QStringList tous = rangees(w->DBG_MANQ, 7);
        QTest::mouseClick(w->Cmd_crit, Qt::LeftButton);
        QVERIFY(w->Limite_Critiques);
        QCOMPARE(w->Cmd_crit->text(), QStringLiteral("Tous les manques"));
        // Only row 1 drops out, M1 needed in 30 days, whose order date is still ahead. M2 and M3,
        // which have no order date, stay.
        QCOMPARE(rangees(w->DBG_MANQ, 7), (QStringList{tous.at(0), tous.at(2), tous.at(3)}));
        QTest::mouseClick(w->Cmd_crit, Qt::LeftButton);
        QCOMPARE(w->Cmd_crit->text(), QStringLiteral("Limiter aux critiques"));
        QCOMPARE(rangees(w->DBG_MANQ, 7), tous);
        // The list is read again at each switch, and says again what it finds.
        QCOMPARE(prompts().texts().size(), 3);
    }

    void commandesEnCours()
    {
        ouvre();
        QTest::mouseClick(w->Cmd_CdeUtil, Qt::LeftButton);
        QVERIFY(w->FRM_CdeUtil->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->DBG_CdeUtil);
        // The article is written on the first of its lines only, hence the blank cell before C3.
        // Left out are the line delivered in full (5 of 5), the closed one, and the one for M2,
        // which is not flagged.
        QCOMPARE(rangees(w->DBG_CdeUtil, 8),
                 (QStringList{"M1|Lib M1|F1|C1|02/01/2024|10|4|20/01/2024", "|Lib M1|F1|C3|02/01/2024|2|0|20/01/2024"}));
        QTest::keyClick(w->DBG_CdeUtil, Qt::Key_Escape);
        QVERIFY(!w->FRM_CdeUtil->isVisible());
    }

    void impression()
    {
        ouvre();
        QTest::mouseClick(w->Cmd_CdeUtil, Qt::LeftButton);
        QStringList pdfs;
        // Answers the request for a file name with liste0.pdf, then liste1.pdf: the number is the
        // size of the list before the name is added.
        ui::setSaveFileChooser([&](const QString &, const QString &, const QString &) {
            pdfs << m_f->programDir() + QStringLiteral("liste%1.pdf").arg(pdfs.size());
            return std::optional<QString>(pdfs.last());
        });
        // Each preview, as it shows, saved as a PDF and closed.
        QTimer veille;
        QPointer<ui::PrintPreview> dernier;
        // The click on print does not return while a preview is open, so the previews have to be
        // handled by a timer that fires inside their event loop.
        connect(&veille, &QTimer::timeout, this, [&] {
            auto *apercu = qobject_cast<ui::PrintPreview *>(QApplication::activeModalWidget());
            if (!apercu || !apercu->isVisible() || apercu == dernier)
                return;
            // Noted before saving, so that a tick arriving while the same preview is still up does
            // not save it again. Once that preview is destroyed the pointer turns null, and the
            // next one is taken as new.
            dernier = apercu;
            apercu->saveAsPdf();
            apercu->reject();
        });
        veille.start(5);
        QTest::mouseClick(w->Cmd_Imprimer, Qt::LeftButton);
        // The chooser holds references to this method's variables, so it is removed before they
        // go.
        ui::setSaveFileChooser({});
        QCOMPARE(pdfs.size(), 2);
        QStringList textes;
        for (const QString &pdf : pdfs) {
            QProcess outil;
            outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(outil.waitForFinished());
            textes << QString::fromUtf8(outil.readAllStandardOutput());
        }
        // The shortages come out first and the purchase lines second.
        for (const QString &attendu : {QStringLiteral("Tôle"), QStringLiteral("05/01/2024"), QStringLiteral("A0002")})
            QVERIFY2(textes.at(0).contains(attendu), qPrintable(attendu + u'\n' + textes.at(0)));
        for (const QString &attendu : {QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("Lib M1")})
            QVERIFY2(textes.at(1).contains(attendu), qPrintable(attendu + u'\n' + textes.at(1)));
    }

    void demandesAchat_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("refused") << false;
        QTest::newRow("confirmed") << true;
    }
    // Confirmed, the requests written are counted and the button is spent: a second press
    // would request the same shortages twice. Refused, nothing is written and it stays.
    void demandesAchat()
    {
        QFETCH(bool, oui);
        ouvre();
        // Drops the message about M3 given at the opening, so that the question is at index 0. The
        // answer must be ready before the click, which asks for it.
        prompts().clear();
        prompts().answer(oui ? ui::Answer::Yes : ui::Answer::No);
        QTest::mouseClick(w->Cmd_DA, Qt::LeftButton);
        QCOMPARE(prompts().texts().value(0), QStringLiteral("Confirmez-vous la création des demandes d'achat ?"));
        const qint64 ecrites = m_f->compte(m_f->achat, QStringLiteral("TDEM"));
        QCOMPARE(ecrites > 0, oui);
        // After a refusal there is no second message, and value(1) then gives an empty string.
        QCOMPARE(prompts().texts().value(1), oui ? QString::number(ecrites) + QStringLiteral(" DA créées") : QString());
        QCOMPARE(w->Cmd_DA->isEnabled(), !oui);

        prompts().clear();
        prompts().answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_DA, Qt::LeftButton);
        // Called directly, past the disabled button: the method itself must also do nothing once
        // the requests are written. After a refusal, on the contrary, the question is asked again.
        w->Creation_DA();
        QCOMPARE(prompts().texts().isEmpty(), oui);
        if (oui)
            QCOMPARE(m_f->compte(m_f->achat, QStringLiteral("TDEM")), ecrites);
    }

    // The window opened again requests nothing twice, and says so, on the same schedule as
    // once the load has been computed again.
    void demandesUneFoisMalgreEchelonnement()
    {
        // The plan is passed here because the needs already requested are marked in it; that is
        // how a later window can know of them.
        ouvre(true);
        prompts().clear();
        prompts().answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_DA, Qt::LeftButton);
        const qint64 ecrites = m_f->compte(m_f->achat, QStringLiteral("TDEM"));
        QVERIFY(ecrites > 0);
        delete w;

        ouvre(true);
        prompts().clear();
        prompts().answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_DA, Qt::LeftButton);
        QCOMPARE(m_f->compte(m_f->achat, QStringLiteral("TDEM")), ecrites);
        // The message counts both sides: none created now, and the number of the first run
        // reported as already created.
        QCOMPARE(prompts().texts().value(1), QStringLiteral("0 DA créées\r\n") + QString::number(ecrites)
                                                 + QStringLiteral(" DA déjà créées depuis la fenêtre des manquants"));
        delete w;

        // Empties the planned load between two openings; the earlier requests must still be
        // recognized afterwards.
        scheduling::Vide_Charge(m_f->plan);
        ouvre(true);
        prompts().clear();
        prompts().answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_DA, Qt::LeftButton);
        QCOMPARE(m_f->compte(m_f->achat, QStringLiteral("TDEM")), ecrites);
        QCOMPARE(prompts().texts().value(1), QStringLiteral("0 DA créées\r\n") + QString::number(ecrites)
                                                 + QStringLiteral(" DA déjà créées depuis la fenêtre des manquants"));
    }

    void sansAchats()
    {
        // Must come before ouvre, which reads the bases. Without purchasing the button is
        // disabled, a direct call to Creation_DA stays silent and the panel is empty, but the four
        // rows of shortages still show.
        shell::Bases.Base_Achat = {};
        ouvre();
        QVERIFY(!w->Cmd_DA->isEnabled());
        prompts().clear();
        w->Creation_DA();
        QVERIFY(prompts().texts().isEmpty());
        QTest::mouseClick(w->Cmd_CdeUtil, Qt::LeftButton);
        QCOMPARE(w->DBG_CdeUtil->maxRows(), 0);
        QCOMPARE(rangees(w->DBG_MANQ, 7).size(), 4);
    }
};

QTEST_MAIN(tst_fmat)
#include "tst_fmat.moc"
