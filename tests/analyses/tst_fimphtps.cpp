// The time-history window: the scope lists and their checks, an operator typed that no
// row has, a date that is not one, and a print of a period and an operator through the
// report window, the print buttons given back afterwards; without a common data base too.

#include "analyses/fimphtps.h"
#include "platform/reportengine.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fenetre.h"
#include "support/fixturefamily.h"
#include "support/planimpression.h"
#include "support/promptsscope.h"
#include "support/runstate.h"
#include "tools/f_rpt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace analyses;

// Runs the FIMPHTPS window against a small planning file with four time bookings, from its opening
// state to the text of the printed PDF. init fills the files, attaches the work file and installs
// a hook that exports each report and reads it back with pdftotext. Tests then set the scope,
// dates and operator, call Imprimer and compare the prompts, the rows left in TMP_HTMPS and the
// recorded text. The hook looks at the window's own buttons, so w has to exist whenever a print
// starts.
class tst_fimphtps : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Holds the scripted prompts in place of real message boxes for one test; it is dropped after
    // the window that may still use them.
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    QStringList m_pdf; // the text of each PDF printed
    // Starts true and is combined with the state of every button at every print, so a single
    // enabled button turns it false for good. It also stays true when nothing is printed, hence
    // the check on the number of PDFs beside it.
    bool m_boutonsPendant = true;
    std::unique_ptr<FIMPHTPS> w;

    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }
    int lignes() const
    {
        // Counts the rows of the work table, which tells whether a request got as far as the copy.
        const db::Database &l = shell::Bases.Base_Locale;
        return int(l.scalar("SELECT count(*) FROM " + l.table("TMP_HTMPS")).toLong());
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_etat.emplace(*m_famille);
        const demo::Family &f = m_famille->family();
        // The apostrophe in O'Neil makes the name a test of quoting, in the queries as well as in
        // the report.
        m_famille->insert(f.planPath, "TOPE",
                          QList<fixture::Champs>{{{"TOPE_CodOpe", "O1"}, {"TOPE_NomOpe", "O'Neil"}},
                                                 {{"TOPE_CodOpe", "O2"}, {"TOPE_NomOpe", "Martin"}}});
        m_famille->insert(f.planPath, "TSEC", fixture::Champs{{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}});
        // Ten pieces at the 0.5 hour per piece of the routing step below give the 5.00 routing
        // hours looked for in the printed text.
        m_famille->insert(f.planPath, "TOFA",
                          fixture::Champs{{"TOFA_NumOF", "000100"}, {"TOFA_CodArt", "PROD"}, {"TOFA_IMPUT", "A0001"},
                                          {"TOFA_Qte", 10.0}});
        m_famille->insert(f.planPath, "TGAM",
                          fixture::Champs{{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                          {"TGAM_CodSec", "USI"}, {"TGAM_TmpPie", 0.5}});
        // J001 exists only in the common file and has no order, so its booking shows what happens
        // to a job the planning file does not know.
        m_famille->insert(f.communePath, "TAFF", fixture::Champs{{"TAFF_NUMAFF", "J001"}, {"TAFF_TypTrav", "REP"}});
        const auto heure = [](const QDate &d, const QString &of, const QString &ope) {
            return fixture::Champs{{"THEU_Date", d}, {"THEU_NumAff", of}, {"THEU_CodSec", "USI"},
                                   {"THEU_CodOpe", ope}, {"THEU_NbrHRea", 2.0}};
        };
        // Two bookings meet both March and operator O1. The third is in March but belongs to O2,
        // and the fourth belongs to O1 but falls in April, so each filter has one row of its own
        // to reject.
        m_famille->insert(f.planPath, "THEU",
                          QList<fixture::Champs>{heure(QDate(2024, 3, 1), "000100", "O1"),
                                                 heure(QDate(2024, 3, 2), "J001", "O1"),
                                                 heure(QDate(2024, 3, 3), "000100", "O2"),
                                                 heure(QDate(2024, 4, 1), "000100", "O1")});
        fixture::Ouvre_Plan_Famille(f);
        shell::Bases.Base_Locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f, {QStringLiteral("TMP_HTMPS")});
        QVERIFY(fixture::Copie_Modele(f, "IMPHTMPS"));
        m_ici = std::make_unique<fixture::DossierCourant>(f.programDir);
        m_pdf.clear();
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            // Read while the print is under way, the only moment when the buttons are expected to
            // be disabled.
            for (QPushButton *b : w->Cmd_Imprimer)
                m_boutonsPendant = m_boutonsPendant && !b->isEnabled();
            // The list has not grown yet, so the first file is HTMPS0.pdf.
            const QString pdf = m_famille->programDir() + QStringLiteral("HTMPS%1.pdf").arg(m_pdf.size());
            const bool fait = rpt::exportPdf(report, pdf) > 0;
            QProcess outil;
            // Relies on pdftotext being found on the PATH. The option -layout keeps the columns
            // side by side and the final dash sends the text to standard output. Without the tool
            // an empty text is recorded and the searches in impression fail.
            outil.start("pdftotext", {"-layout", pdf, "-"});
            outil.waitForFinished();
            m_pdf << QString::fromUtf8(outil.readAllStandardOutput());
            return fait;
        });
    }
    void cleanup()
    {
        // The window is released first, then the hook that refers to it, then the state and the
        // prompts, and last the family whose files they use.
        w.reset();
        tools::Definir_Impression({});
        m_ici.reset();
        m_etat.reset();
        m_prompts.reset();
        m_famille.reset();
    }

    void ouverture()
    {
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        QVERIFY(w->windowTitle().startsWith("Historique des temps sur OFs                    "));
        // The window opens on the option without a scope, which is why both scope lists start
        // disabled.
        QVERIFY(w->BXO_AFFOF_3->isChecked());
        QVERIFY(!w->DBC_AFF->isEnabled());
        QVERIFY(w->CMD_ClearAff->isHidden());
        QVERIFY(w->Pic_Boutons_Macro->isHidden());
        QCOMPARE(w->DBC_OPE->count(), 2);
        QCOMPARE(w->DBC_SEC->itemText(0), "USI");
        // click() acts as a user would and runs the handlers of the option, which load the order
        // list and reveal the clear button.
        w->BXO_AFFOF_0->click();
        QCOMPARE(w->DBC_OF->count(), 1);
        // The order number fills ten columns and the job seven, followed by the article.
        QCOMPARE(w->DBC_OF->itemText(0), "000100    A0001  PROD");
        QVERIFY(!w->CMD_ClearAff->isHidden());
        w->BXO_AFFOF_1->click();
        QVERIFY(w->DBC_AFF->isEnabled() && !w->DBC_OF->isEnabled());
        // With no common data base the job fills seventeen columns and the article of its order
        // follows.
        QCOMPARE(w->DBC_AFF->itemText(0), "A0001            PROD");
        // The drop-down shows a whole line.
        QVERIFY(w->DBC_AFF->view()->minimumWidth()
                > w->DBC_AFF->view()->fontMetrics().horizontalAdvance(w->DBC_AFF->itemText(0)));
    }

    // Each scope opens its own list only; without a scope neither list can be typed in.
    // Whichever scope is chosen, both lists keep the width they had at the start.
    void portees_data()
    {
        // The value of portee is the suffix of the option button, so 3 means no selection. The
        // same numbers are used in refus.
        QTest::addColumn<int>("portee");
        QTest::addColumn<bool>("of");
        QTest::addColumn<bool>("affaire");
        QTest::addColumn<bool>("effacer");
        QTest::newRow("one order") << 0 << true << false << true;
        QTest::newRow("a standard job") << 1 << false << true << true;
        QTest::newRow("no selection") << 3 << false << false << false;
    }
    void portees()
    {
        QFETCH(int, portee);
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        // Widths and isVisible mean something only once the window is really on screen and laid
        // out, so the test waits for it to be exposed.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!w->DBC_OF->isEnabled());
        const int largeurOF = w->DBC_OF->width(), largeurAff = w->DBC_AFF->width();
        // Twenty letters is the smallest width accepted for the job list, measured in the font in
        // use so that the check holds on any screen.
        QVERIFY(largeurAff >= w->DBC_AFF->fontMetrics().horizontalAdvance(QString(20, u'x')));
        // From another scope first, so that each one is reached by a change.
        (portee == 1 ? w->BXO_AFFOF_0 : w->BXO_AFFOF_1)->click();
        (portee == 0 ? w->BXO_AFFOF_0 : portee == 1 ? w->BXO_AFFOF_1 : w->BXO_AFFOF_3)->click();
        // Lets the pending layout events run; without this the widths could still be those from
        // before the change of scope.
        QTest::qWait(0);
        QTEST(w->DBC_OF->isEnabled(), "of");
        QTEST(w->DBC_AFF->isEnabled(), "affaire");
        QTEST(w->CMD_ClearAff->isVisible(), "effacer");
        QCOMPARE(w->DBC_OF->width(), largeurOF);
        QCOMPARE(w->DBC_AFF->width(), largeurAff);
    }

    // Inputs refused before anything is copied.
    void refus_data()
    {
        QTest::addColumn<int>("portee");
        QTest::addColumn<QString>("operateur");
        QTest::addColumn<QString>("message");
        QTest::newRow("one order, no order chosen") << 0 << "" << "Faites un choix dans la liste";
        QTest::newRow("a job, no job chosen") << 1 << "" << "Faites un choix dans la liste";
        // ZZ is typed into the editable list but matches neither O1 nor O2, so it must be refused
        // instead of printing an empty report.
        QTest::newRow("operator no row has") << 3 << "ZZ" << "Faites un choix dans la liste";
    }
    void refus()
    {
        QFETCH(int, portee);
        QFETCH(QString, operateur);
        QFETCH(QString, message);
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        (portee == 0 ? w->BXO_AFFOF_0 : portee == 1 ? w->BXO_AFFOF_1 : w->BXO_AFFOF_3)->click();
        w->DBC_OPE->setEditText(operateur);
        w->Imprimer(0);
        QCOMPARE(prompts().texts(), QStringList{message});
        // The work table is still empty, which proves that the refusal came before the copy and
        // not only before the print.
        QCOMPARE(lignes(), 0);
        QVERIFY(m_pdf.isEmpty());
    }

    // Only "Quitter" closes the window: Escape leaves it open.
    void echap()
    {
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The window is exposed before the key is sent, so a later loss of visibility could only
        // come from the key.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
    }

    void dateIncorrecte()
    {
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        w->show();
        w->CTX_DATE[0]->setText("32/13/2024");
        // The date is checked when the field loses the focus, not while it is typed. The wrong
        // text is then wiped, so it cannot serve as a bound later.
        fixture::quitte(w->CTX_DATE[0]);
        QCOMPARE(prompts().texts(), QStringList{"Date incorrecte."});
        QVERIFY(w->CTX_DATE[0]->text().isEmpty());
    }

    // A period and an operator, with and without the common data base.
    void impression_data()
    {
        QTest::addColumn<bool>("commune");
        QTest::addColumn<int>("copiees");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("with common") << true << 2
                                     << QStringList{"Opérateur: O1", "Période du 01/03/2024 au 31/03/2024", "J001",
                                                    "000100", "PROD", "5.00", "O'Neil"};
        // The count stays at two without the common file: the J001 booking is still copied and
        // printed, only without what the common file would add.
        QTest::newRow("no common data base") << false << 2 << QStringList{"J001", "000100", "5.00"};
    }
    void impression()
    {
        QFETCH(bool, commune);
        QFETCH(int, copiees);
        QFETCH(QStringList, attendus);
        if (commune) {
            const QFileInfo c(m_famille->family().communePath);
            shell::Chemins.Chemin_Commune = c.absolutePath() + u'/';
            shell::Chemins.Fichier_Commune = c.fileName();
            // The common file is attached to the planning connection under the name "commune", so
            // both can be reached through the same connection.
            shell::Bases.Base_Commune = shell::Bases.Base_Plan.attachedFile(c.filePath(), "commune");
        }
        w = std::make_unique<FIMPHTPS>(shell::Vue_Etat());
        w->CTX_DATE[0]->setText("01/03/2024");
        w->CTX_DATE[1]->setText("31/03/2024");
        // Typed in lower case on purpose: the code is found all the same, and the heading is
        // expected to print O1 as the row has it.
        w->DBC_OPE->setEditText("o1");
        prompts().answer(ui::Answer::Yes); // the report window's confirmation
        w->Imprimer(1);
        // The rows of 1 and 2 March remain.
        QCOMPARE(lignes(), copiees);
        QCOMPARE(m_pdf.size(), 1);
        QVERIFY(m_boutonsPendant);
        // The buttons must come back once the print is over, or the user could not start another
        // one.
        for (QPushButton *b : w->Cmd_Imprimer)
            QVERIFY(b->isEnabled());
        for (const QString &a : attendus)
            QVERIFY2(m_pdf.first().contains(a), qPrintable(a + u'\n' + m_pdf.first()));
        // Martin is operator O2, whose March booking fits the period; his name would appear if the
        // operator filter were lost.
        QVERIFY(!m_pdf.first().contains("Martin"));
    }
};

QTEST_MAIN(tst_fimphtps)
#include "tst_fimphtps.moc"
