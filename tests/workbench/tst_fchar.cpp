// The load analysis window: the period's fields (empty, unreadable, rewritten), an
// unknown section, a missing template, and the report "IMPCHARG" printed and read back
// from its PDF.

#include "app/stock_run.h"
#include "workbench/fchar.h"
#include "workbench/fenetres.h"
#include "shell/registre_fenetres.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fenetre.h"
#include "support/fixturefamily.h"
#include "support/planimpression.h"
#include "support/promptsscope.h"
#include "support/runstate.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using workbench::FCHAR;

// Drives a real load analysis window through its fields and print buttons, and checks what the
// scripted prompts recorded, where the focus went and what was printed. Before each test, init
// builds a new family with two sections and two loads, opens the bases and shows the window, with
// printing redirected to a PDF in the program folder. The tests of refused input then look for a
// beep or a message, two of them also for the lack of a PDF, while the full print reads the PDF
// back as text. The window must go before the state and the family it was built on.
class tst_fchar : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::unique_ptr<fixture::RunState> m_etat;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    QPointer<FCHAR> w;
    QString m_pdf;

    QString plan() const { return m_family->family().planPath; }
    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }
    // Writes both texts directly, with no key press and no move of the focus, so the tests that
    // print start from exactly these strings. Leaving a field with Tab is exercised apart, in
    // dateSaisie.
    void periode(const QString &debut, const QString &fin)
    {
        w->CTX_DATE[0]->setText(debut);
        w->CTX_DATE[1]->setText(fin);
    }

private slots:
    void init()
    {
        // The expected texts are in French form: "2,50" needs the decimal comma, and that must not
        // depend on the machine's own locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_etat = std::make_unique<fixture::RunState>(*m_family);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const demo::Family &f = m_family->family();
        m_family->insert(plan(), QStringLiteral("TSEC"),
                         QList<fixture::Champs>{
                             {{"TSEC_CodSec", "A01"}, {"TSEC_LibSec", "Montage"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100}},
                             {{"TSEC_CodSec", "B02"}, {"TSEC_LibSec", "Soudure"}, {"TSEC_capa", 7.0}, {"TSEC_pcmax", 100}}});
        // 2.5 hours on 4 March and, below, 6.0 hours on 5 March, both on A01: impression prints
        // exactly these two days. Against the capacity of 8.0, 6.0 hours give the 75 % it looks
        // for.
        m_family->insert(plan(), QStringLiteral("TPLA_DETAIL"),
                         fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODSEC", "A01"},
                                         {"TPLA_DETAIL_DATE", QDate(2024, 3, 4)}, {"TPLA_DETAIL_DUREE", 2.5}});
        m_family->insert(plan(), QStringLiteral("THEU"),
                         fixture::Champs{{"THEU_Date", QDate(2024, 3, 5)}, {"THEU_CodOpe", "****"},
                                         {"THEU_NumAff", "000001"}, {"THEU_CodSec", "A01"}, {"THEU_NbrHPlan", 6.0},
                                         {"THEU_Cloture", false}});
        fixture::Ouvre_Plan_Famille(f);
        db::Database locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f, {QStringLiteral("TMP_CHA")});
        fixture::Indexe_Travail(locale, {QStringLiteral("TMP_CHA")});
        shell::Bases.Base_Locale = locale;
        QVERIFY(fixture::Copie_Modele(f, "IMPCHARG"));
        m_ici = std::make_unique<fixture::DossierCourant>(f.programDir);
        m_pdf = f.programDir + QStringLiteral("CHARGES.pdf");
        // Stands in for the printing of a report: the print succeeds when the export returns more
        // than zero. The function captures this object, so cleanup puts an empty one back before
        // the next test object state is built.
        tools::Definir_Impression(
            [this](const rpt::Template &report, bool, QWidget *) { return rpt::exportPdf(report, m_pdf) > 0; });
        w = new FCHAR(m_etat->vue());
        QVERIFY(fixture::montre(w));
    }
    // Releases in the reverse order of init: the window first, as it was built on the state's
    // view, and the family last, as the state was built on it.
    void cleanup()
    {
        delete w;
        tools::Definir_Impression({});
        m_ici.reset();
        m_prompts.reset();
        m_etat.reset();
        m_family.reset();
    }

    void entreesDuMenu()
    {
        workbench::Enregistrer_Fenetres(app::Stock_Run());
        QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_PLANN_CHAR")));
        QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_LANC_RECHMAT")));
    }

    // Both sections are offered, yet none is chosen beforehand: the section text starts empty.
    void fenetre()
    {
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Analyse de charges")));
        QCOMPARE(w->DBC_SEC->count(), 2);
        QCOMPARE(w->DBC_SEC->currentText(), QString());
    }

    // "champ" is the index of the date field that must receive the focus. With both fields empty
    // it is 0, so the first day is asked for first.
    void dateVide_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("champ");
        QTest::newRow("first day") << "" << "05/03/2024" << 0;
        QTest::newRow("last day") << "04/03/2024" << "" << 1;
        QTest::newRow("both") << "" << "" << 0;
    }
    // An empty date is refused with a single beep and no message; the focus alone shows which
    // field is missing.
    void dateVide()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(int, champ);
        periode(debut, fin);
        w->Cmd_Imprimer[0]->click();
        QCOMPARE(prompts().beeps(), 1);
        QVERIFY(prompts().texts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), w->CTX_DATE[champ]);
    }

    // A short date is rewritten in full, 4/3/24 becoming 04/03/2024, and an empty field may be
    // left without a message. A day that does not exist is treated like a word: the field is
    // emptied and one message is given.
    void dateSaisie_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a date") << "4/3/24" << "04/03/2024" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
        QTest::newRow("no such day") << "31/02/2024" << "" << QStringList{"Date incorrecte."};
        QTest::newRow("no date") << "demain" << "" << QStringList{"Date incorrecte."};
    }
    void dateSaisie()
    {
        QFETCH(QString, tape);
        QFETCH(QString, apres);
        QFETCH(QStringList, messages);
        w->CTX_DATE[0]->setFocus();
        w->CTX_DATE[0]->setText(tape);
        // The check runs as the field is left, so it needs the focus beforehand and a real Tab.
        QTest::keyClick(w->CTX_DATE[0], Qt::Key_Tab);
        QCOMPARE(w->CTX_DATE[0]->text(), apres);
        QCOMPARE(prompts().texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(QApplication::focusWidget(), w->CTX_DATE[0]);
    }

    // The period is valid, so the section alone stops the print. The apostrophe in the code
    // matters too: it would end an SQL string early if the text were pasted into a query as it is.
    void sectionInconnue()
    {
        periode(QStringLiteral("04/03/2024"), QStringLiteral("05/03/2024"));
        w->DBC_SEC->setEditText(QStringLiteral("Z'9"));
        w->Cmd_Imprimer[1]->click();
        QCOMPARE(prompts().beeps(), 1);
        QVERIFY(prompts().texts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), w->DBC_SEC);
        QVERIFY(!QFile::exists(m_pdf));
    }

    // Removes the template that init copied; the removal is verified, since with the template
    // still there the test would prove nothing.
    void sansModele()
    {
        QVERIFY(QFile::remove(m_family->programDir() + QStringLiteral("IMPCHARG.rpt")));
        periode(QStringLiteral("04/03/2024"), QStringLiteral("05/03/2024"));
        w->Cmd_Imprimer[1]->click();
        QCOMPARE(prompts().texts(), QStringList{"Aucun modèle d'impression trouvé"});
        QVERIFY(!QFile::exists(m_pdf));
    }

    void impression()
    {
        periode(QStringLiteral("04/03/2024"), QStringLiteral("05/03/2024"));
        w->DBC_SEC->setEditText(QStringLiteral("A01: Montage"));
        w->Cmd_Imprimer[1]->click();
        QCOMPARE(prompts().texts(), QStringList{"Confirmation"});
        QCOMPARE(w->edition().NomRpt, QString()); // emptied by the report window
        QProcess outil;
        // Needs the pdftotext tool on the machine's path; when it can't start, waitForFinished
        // returns false and the test fails. The final "-" sends the text to standard output.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        for (const QString &attendu :
             {QStringLiteral("Analyse des charges"), QStringLiteral("Section : A01"), QStringLiteral("04/03/2024"),
              QStringLiteral("05/03/2024"), QStringLiteral("2,50"), QStringLiteral("6,00"), QStringLiteral("75 %"),
              QStringLiteral("Total A01")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u'\n' + texte));
        // B02 exists in TSEC but was not the section asked for.
        QVERIFY2(!texte.contains(QStringLiteral("B02")), qPrintable(texte));
    }
};

QTEST_MAIN(tst_fchar)
#include "tst_fchar.moc"
