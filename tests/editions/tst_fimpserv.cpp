// The pick-list window: the options show their own fields, a date refused on leaving and
// at print, and prints for a finished product, one order and a station through the report
// window, each read back from its PDF.

#include "editions/fimpserv.h"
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

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace editions;

// Each test gets a new family, window and print hook from init(). The tests set the window's
// widgets, call Imprimer() and then look at two records: the scripted prompts for what was said,
// and m_pdf for the text of whatever was printed, one entry per print.
class tst_fimpserv : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    // Optional rather than a plain member because it is built from the family, which exists only
    // once init() has made it, and has to go before the family does in cleanup().
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    QStringList m_pdf;
    std::unique_ptr<FIMPServ> w;

    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_etat.emplace(*m_famille);
        const demo::Family &f = m_famille->family();
        m_famille->insert(f.stockPath, "TARTI",
                          QList<fixture::Champs>{{{"TARTI_CODART", "VIS"}, {"TARTI_TYPE", "A"}, {"TARTI_Allee", "A1"},
                                                  {"TARTI_LIBART", "Vis M6"}},
                                                 {{"TARTI_CODART", "AXE"}, {"TARTI_TYPE", "F"}, {"TARTI_Allee", "B2"},
                                                  {"TARTI_LIBART", "Axe d'entraînement"}}});
        const auto ordre = [](const QString &num, const QString &art, int niv, const QDate &debut) {
            return fixture::Champs{{"TOFA_NumOF", num}, {"TOFA_CodArt", art},       {"TOFA_NIV", niv},
                                   {"TOFA_EtatCloture", ""}, {"TOFA_DebPrev", debut}, {"TOFA_IMPUT", "A0001"},
                                   {"TOFA_Date", QDate(2024, 1, 2)}};
        };
        // Both orders carry A0001 and differ in article, level and start day. The finished product
        // row relies on that: choosing PROD has to bring the materials of 000001 as well as those
        // of 000002.
        m_famille->insert(f.planPath, "TOFA",
                          QList<fixture::Champs>{ordre("000001", "SOUS", 1, QDate(2024, 5, 1)),
                                                 ordre("000002", "PROD", 0, QDate(2024, 6, 1))});
        m_famille->insert(f.planPath, "TOFA_MAT",
                          QList<fixture::Champs>{{{"TOFA_MAT_NUMOF", "000001"}, {"TOFA_MAT_CODART", "VIS"},
                                                  {"TOFA_MAT_QTERES", 8.0}, {"TOFA_MAT_POSTE", "P1"}},
                                                 {{"TOFA_MAT_NUMOF", "000002"}, {"TOFA_MAT_CODART", "AXE"},
                                                  {"TOFA_MAT_QTERES", 2.0}, {"TOFA_MAT_POSTE", "P2"}}});
        // The plan is opened first because the stock base is attached to it and the work base is
        // built from it.
        shell::Bases.Base_Plan = db::Database::open(f.planPath);
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(f.stockPath, "stock");
        shell::Bases.Base_Locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f, {QStringLiteral("TMP_IMPOF")});
        QVERIFY(fixture::Copie_Modele(f, "IMPSERV"));
        m_ici = std::make_unique<fixture::DossierCourant>(f.programDir);
        m_pdf.clear();
        // Takes the place of the real print step. The file number is the count of prints so far,
        // so the first is SERV0.pdf. The text is kept even when the export gives no page, and the
        // return value tells the caller whether at least one page came out. The lambda holds this,
        // so cleanup() has to remove it before the fixture goes.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            const QString pdf = m_famille->programDir() + QStringLiteral("SERV%1.pdf").arg(m_pdf.size());
            const bool fait = rpt::exportPdf(report, pdf) > 0;
            QProcess outil;
            outil.start("pdftotext", {"-layout", pdf, "-"});
            outil.waitForFinished();
            m_pdf << QString::fromUtf8(outil.readAllStandardOutput());
            return fait;
        });
        // Built last, so that the window finds the bases, the template, the current folder and the
        // print hook already in place.
        w = std::make_unique<FIMPServ>(shell::Vue_Etat());
    }
    void cleanup()
    {
        // Undone from the window back to the family: the window goes while its bases and state
        // still exist, and the family, which the rest was built from, goes last.
        w.reset();
        tools::Definir_Impression({});
        m_ici.reset();
        m_etat.reset();
        m_prompts.reset();
        m_famille.reset();
    }

    void options()
    {
        // Shown first because Qt counts a child that has not yet been shown as hidden, which would
        // make the isHidden() checks below mean nothing.
        w->show();
        QVERIFY(w->windowTitle().startsWith("Edition des listes à servir                    "));
        QVERIFY(w->DBC_ARTICLE->isHidden() && w->DBC_OF->isHidden() && w->CTX_POSTE->isHidden());
        w->BXO_CHOIX[2]->click();
        QVERIFY(!w->CTX_POSTE->isHidden() && !w->CTX_DateRef->isHidden() && w->DBC_OF->isHidden());
        w->BXO_CHOIX[0]->click();
        QVERIFY(!w->DBC_ARTICLE->isHidden() && w->CTX_POSTE->isHidden());
        // One entry per article ordered, PROD and SOUS. PROD comes first although its order was
        // inserted second, and impressions() counts on it when it picks index 0.
        QCOMPARE(w->DBC_ARTICLE->count(), 2);
        QCOMPARE(w->DBC_ARTICLE->itemText(0), "PROD");
        QCOMPARE(w->DBC_OF->itemText(0), "000001");
    }

    void dates()
    {
        w->show();
        w->BXO_CHOIX[2]->click();
        // February 2024 has 29 days, so this text has the shape of a date without being one.
        // Leaving the field reports it but keeps the text, which is what lets the print check
        // below meet the same bad value.
        w->CTX_DateRef->setText("31/02/2024");
        fixture::quitte(w->CTX_DateRef);
        QCOMPARE(prompts().texts(), QStringList{"Saisie d'une date attendue !"});
        QCOMPARE(w->CTX_DateRef->text(), "31/02/2024");
        w->Imprimer(0);
        QCOMPARE(prompts().texts().last(), "Date erronée");
        // The refusal comes before the print hook is reached, so no entry was added.
        QVERIFY(m_pdf.isEmpty());
    }

    void impressions_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("choix");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("allee");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<QStringList>("absents");
        QTest::newRow("finished product") << 0 << "PROD" << "" << ""
                                          << QStringList{"Article fabriqué : PROD", "Poste : P1", "Poste : P2",
                                                         "Vis M6", "Axe d'entraînement"}
                                          << QStringList{};
        // The aisle prefix B' matches neither A1 nor B2, so the sheet prints its headings and no
        // component. The apostrophe also has to come through the selection and appear unchanged in
        // the heading.
        QTest::newRow("one order, an aisle with an apostrophe") << 1 << "000002" << "" << "B'"
                                                                << QStringList{"OF n° : 000002", "Allées commençant par B'"}
                                                                << QStringList{"Vis M6", "Axe"};
        // Order 000001 starts on 01/05/2024, before the 15th, and takes 8 VIS at P1, printed as
        // 8.00. Order 000002 starts on 01/06/2024 and works at P2, so AXE is ruled out by both the
        // day and the station.
        QTest::newRow("station before a day") << 2 << "P1" << "15/05/2024" << ""
                                              << QStringList{"Fabrications prévues au poste P1 avant le : 15/05/2024",
                                                             "Vis M6", "8.00"}
                                              << QStringList{"Axe"};
    }
    void impressions()
    {
        QFETCH(int, option);
        QFETCH(QString, choix);
        QFETCH(QString, date);
        QFETCH(QString, allee);
        w->BXO_CHOIX[option]->click();
        // Only the field belonging to the chosen option is filled. For option 0 the choice text is
        // not used: index 0 is PROD, as options() checks.
        if (option == 0)
            w->DBC_ARTICLE->setCurrentIndex(0);
        else if (option == 1)
            w->DBC_OF->setEditText(choix);
        else
            w->CTX_POSTE->setText(choix);
        w->CTX_DateRef->setText(date);
        w->CTX_AlleeSel->setText(allee);
        // Queued before the call, so that a question put during Imprimer() finds its answer
        // waiting.
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        QCOMPARE(m_pdf.size(), 1);
        QFETCH(QStringList, attendus);
        QFETCH(QStringList, absents);
        // On a failure the message gives the text looked for, then the whole page text, so the
        // cause can be read from the log.
        for (const QString &a : attendus)
            QVERIFY2(m_pdf.first().contains(a), qPrintable(a + u'\n' + m_pdf.first()));
        for (const QString &a : absents)
            QVERIFY2(!m_pdf.first().contains(a), qPrintable(a + u'\n' + m_pdf.first()));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output is included here, after
// the full declaration.
QTEST_MAIN(tst_fimpserv)
#include "tst_fimpserv.moc"
