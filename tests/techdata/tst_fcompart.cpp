// The composition window: a layout's fields, the code hand-over on OK,
// the family code kept on closing, a family without a layout, the run's stock opened.

#include "app/stock_run.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "support/fixturefamily.h"
#include "support/runstate.h"
#include "techdata/fcompart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace techdata;

// Drives a real FCOMPART against a fixture stock holding two code layouts, and checks what it
// leaves as the pending composed code. A test deposits a family code before building the window,
// because loading starts from that pending code; OK on a loaded layout replaces it with the full
// code, which Code_Compose_En_Attente reads back. Messages go to scripted prompts, so a test can
// compare their text. The pending code and the prompts outlive a window, so init and cleanup set
// and clear them around each test.
class tst_fcompart : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    std::optional<fixture::RunState> m_etat;

    // Adds one segment to a family's layout: rang is its place in the code, longueur its width.
    // For type K the title is itself the constant text put in the code; for C and N it labels the
    // field to fill.
    void segment(const QString &fam, int rang, const QString &type, int longueur, const QString &titre)
    {
        m_family->insert(m_family->family().stockPath, "TFAM_DETAIL",
                         fixture::Champs{{"TFAM_DETAIL_CODE", fam}, {"TFAM_DETAIL_RANG", rang},
                                         {"TFAM_DETAIL_TYPE", type}, {"TFAM_DETAIL_LONG", longueur},
                                         {"TFAM_DETAIL_TITRE", titre}});
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        m_etat.emplace(*m_family);
        segment("PF", 1, "K", 2, "PF");
        segment("PF", 2, "C", 3, "Matière");
        segment("PF", 3, "N", 4, "Numéro");
        segment("KK", 1, "K", 2, "AB");
        segment("KK", 2, "K", 2, "CD");
    }
    void cleanup()
    {
        // The run state was built from the family, so it is released before the family is
        // destroyed.
        m_etat.reset();
        ui::setPrompts(nullptr);
        m_family.reset();
        Oublie_Code_Compose();
    }

    // The code handed over is the family followed by the segments in rank order: PF, the constant
    // PF, INO and 0007 give PFPFINO0007.
    void composes()
    {
        Depose_Code_Compose("PF");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        QCOMPARE(w.CTX_CODFAM->text(), QString("PF"));
        QVERIFY(!w.CTX_ARG[0]->isHidden() && w.CTX_ARG[0]->isReadOnly());
        QCOMPARE(w.CTL_ARG[0]->text(), QString());
        QCOMPARE(w.CTL_ARG[1]->text(), QString("Matière"));
        // PF has three segments, so the fourth field has nothing to hold.
        QVERIFY(w.CTX_ARG[3]->isHidden());
        w.CTX_ARG[1]->setText("ACI");
        w.CTX_ARG[2]->setText("12");
        // Enter completes a numeric segment with leading zeros: 12 in a length of 4 becomes 0012.
        QTest::keyClick(w.CTX_ARG[2], Qt::Key_Return);
        QCOMPARE(w.CTX_ARG[2]->text(), QString("0012"));
        w.Cmd_Annuler->click();
        QCOMPARE(w.CTX_ARG[0]->text(), QString("PF")); // constants stay
        QCOMPARE(w.CTX_ARG[1]->text(), QString());
        w.CTX_ARG[1]->setText("INO");
        w.CTX_ARG[2]->setText("0007");
        w.Cmd_OK->click();
        QCOMPARE(Code_Compose_En_Attente(), QString("PFPFINO0007"));
    }

    // With nothing to type, OK works at once: the window shows the constants joined as ABCD, and
    // the hand-over puts KK in front.
    void constantsOnly()
    {
        Depose_Code_Compose("KK");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        QCOMPARE(w.CTX_SUITE_CODE->text(), QString("ABCD"));
        w.Cmd_OK->click();
        QCOMPARE(Code_Compose_En_Attente(), QString("KKABCD"));
    }

    // Escape drops the ACI already typed, and the pending code is still the bare family.
    void closingKeepsFamily()
    {
        Depose_Code_Compose("PF");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        w.show();
        w.CTX_ARG[1]->setText("ACI");
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(Code_Compose_En_Attente(), QString("PF"));
    }

    // No segment row exists for XX, so the window reports it and shows no family; OK then leaves
    // the pending code empty rather than a partial one.
    void noLayout()
    {
        Depose_Code_Compose("XX");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        QCOMPARE(m_prompts->texts(), QStringList{"La définition du code article n'a pas été saisie pour la famille XX"});
        QCOMPARE(w.CTX_CODFAM->text(), QString());
        w.Cmd_OK->click();
        QCOMPARE(Code_Compose_En_Attente(), QString());
    }

    // AC is one character short of the three this segment requires; the refusal leaves it in the
    // field to be completed.
    void refusedSegmentKeepsFocus()
    {
        Depose_Code_Compose("PF");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.CTX_ARG[1]->setFocus();
        w.CTX_ARG[1]->setText("AC");
        QTest::keyClick(w.CTX_ARG[1], Qt::Key_Return);
        QCOMPARE(m_prompts->texts(), QStringList{"Longueur obligatoire : 3 caractères"});
        QCOMPARE(w.CTX_ARG[1]->text(), QString("AC"));
    }

    // The window handed the run's stock opens it, with the run's messages, before it reads
    // the layout from it; once the stock can be opened, the next load opens it.
    void opensTheRunsStock()
    {
        const QString dossier = shell::Chemins.Chemin_Stock;
        // The path must be emptied before the window is built, since the constructor already tries
        // to open the stock.
        shell::Chemins.Chemin_Stock.clear();
        Depose_Code_Compose("PF");
        FCOMPART w(m_etat->vue(), app::Stock_Run());
        QCOMPARE(m_prompts->texts().value(0), QString("Cette fonction ne peut pas fonctionner sans BRUNELDA"));
        QVERIFY(!app::Stock_Ouvert());
        QCOMPARE(w.CTX_CODFAM->text(), QString());
        // Cleared so that the last check proves the second load gave no message.
        m_prompts->clear();
        shell::Chemins.Chemin_Stock = dossier;
        // PF is not deposited again: the failed first load must not have lost it.
        w.charger();
        QVERIFY(app::Stock_Ouvert() && shell::Bases.Base_Stock.isOpen());
        QCOMPARE(w.CTX_CODFAM->text(), QString("PF"));
        QCOMPARE(w.CTL_ARG[1]->text(), QString("Matière"));
        QCOMPARE(m_prompts->texts(), QStringList());
    }
};

QTEST_MAIN(tst_fcompart)
#include "tst_fcompart.moc"
