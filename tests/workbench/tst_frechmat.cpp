// The material search window: the article typed (exactly, in another letter case, with a
// quote, empty) or picked in the list, a missing template, and the report "IMPRECHM"
// printed with the number of decimals as its third formula and read back from its PDF.

#include "app/stock_run.h"
#include "workbench/frechmat.h"
#include "forms/listechoix.h"
#include "platform/gridview.h"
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

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using workbench::FRECHMAT;

// Each test has a family of databases of its own: init fills the tables, attaches the stock and
// work databases to the plan, swaps the printing for a PDF export and then opens the window;
// cleanup takes it all down. The tests act on the window by keys and clicks, then read its fields,
// the texts and beeps kept by the scripted prompts, and what the print function left in m_pdf and
// m_formule3.
class tst_frechmat : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    std::unique_ptr<fixture::RunState> m_etat;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    QPointer<FRECHMAT> w;
    QString m_pdf;
    // Text of the report's third formula, caught by the print function set in init; it stays empty
    // when nothing is printed.
    QString m_formule3;

    QString plan() const { return m_family->family().planPath; }
    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }
    // Puts the whole code in the field at once, then sends Return, the key that makes the window
    // look the article up.
    void tape(const QString &code)
    {
        w->CTX_CODART->setFocus();
        w->CTX_CODART->setText(code);
        QTest::keyClick(w->CTX_CODART, Qt::Key_Return);
    }
    // Runs pdftotext on m_pdf, "-" sending the text to standard output. If the tool cannot start
    // the result is empty, which fails the caller's checks on the expected texts.
    QString pdf()
    {
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
        outil.waitForFinished();
        return QString::fromUtf8(outil.readAllStandardOutput());
    }

private slots:
    void init()
    {
        // The report's quantities are checked with a decimal comma, as in "8,000".
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_etat = std::make_unique<fixture::RunState>(*m_family);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const demo::Family &f = m_family->family();
        m_family->insert(f.stockPath, QStringLiteral("TARTI"),
                         QList<fixture::Champs>{{{"TARTI_CODART", "M1"}, {"TARTI_LIBART", "Tôle"}, {"TARTI_QTEDISP", 3.0},
                                                 {"TARTI_PMP", 2.0}, {"TARTI_UNST_LIB", "KG"}},
                                                {{"TARTI_CODART", "M3"}, {"TARTI_LIBART", "Vis"}, {"TARTI_QTEDISP", 50.0},
                                                 {"TARTI_PMP", 1.0}, {"TARTI_UNST_LIB", "U"}}});
        m_family->insert(plan(), QStringLiteral("TOFA"),
                         fixture::Champs{{"TOFA_NumOF", "000001"}, {"TOFA_Date", QDate(2024, 3, 1)},
                                         {"TOFA_DebPrev", QDate(2024, 3, 5)}, {"TOFA_IMPUT", "A0042"},
                                         {"TOFA_EtatCloture", ""}, {"TOFA_CodArt", "P200"}});
        // M1 wants 10 less 2, so 8, against 3 in stock: 5 are missing. M3 wants 4 against 50, so
        // nothing is missing. The printing tests count on these figures.
        m_family->insert(plan(), QStringLiteral("TOFA_MAT"),
                         QList<fixture::Champs>{{{"TOFA_MAT_NUMOF", "000001"}, {"TOFA_MAT_CODART", "M1"},
                                                 {"TOFA_MAT_QTE", 10.0}, {"TOFA_MAT_QTEOUT", 2.0}},
                                                {{"TOFA_MAT_NUMOF", "000001"}, {"TOFA_MAT_CODART", "M3"},
                                                 {"TOFA_MAT_QTE", 4.0}, {"TOFA_MAT_QTEOUT", 0.0}}});
        fixture::Ouvre_Plan_Famille(f);
        // Attached through Base_Plan, so the plan must be open first.
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(f.stockPath, QStringLiteral("stock"));
        db::Database locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f, {QStringLiteral("TMP_RECHOF")});
        shell::Bases.Base_Locale = locale;
        QVERIFY(fixture::Copie_Modele(f, "IMPRECHM"));
        m_ici = std::make_unique<fixture::DossierCourant>(f.programDir);
        m_pdf = f.programDir + QStringLiteral("RECHERCHE.pdf");
        m_formule3.clear();
        // Takes the place of the printer: keeps the third formula, index 2 counted from 0, and
        // reports success when exportPdf returns more than zero. It captures this, so cleanup has
        // to remove it.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            m_formule3 = report.formulas.value(2).text;
            return rpt::exportPdf(report, m_pdf) > 0;
        });
        w = new FRECHMAT(m_etat->vue(), app::Stock_Run());
        QVERIFY(fixture::montre(w));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Recherche matière sur OF")));
    }
    void cleanup()
    {
        // The window goes first, while the prompts and databases it was created over still exist;
        // the rest follows in the reverse of init.
        delete w;
        tools::Definir_Impression({});
        m_ici.reset();
        m_prompts.reset();
        m_etat.reset();
        m_family.reset();
    }

    void entreeCode_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("liste");
        QTest::addColumn<QString>("ligne"); // the list's code, when it opens
        QTest::addColumn<QString>("libelle");
        QTest::newRow("an article") << "M1" << false << "" << "Tôle";
        // No exact match, so the list opens; it lands on M1 because its positioning ignores case,
        // where a plain character order would put "m1" after M3.
        QTest::newRow("another letter case") << "m1" << true << "M1" << "";
        // The code sorts after M1 and before M3, so the list opens on M3, the next one; the quote
        // must not upset the search either.
        QTest::newRow("a quote") << "M1'" << true << "M3" << "";
        QTest::newRow("beyond the last") << "ZZ" << true << "M3" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void entreeCode()
    {
        QFETCH(QString, tape);
        QFETCH(bool, liste);
        QFETCH(QString, ligne);
        QFETCH(QString, libelle);
        // An old label, so that the rows expecting an empty one prove it was cleared.
        w->CTX_LIBART->setText(QStringLiteral("ancien"));
        // this-> is needed: the fetched variable hides the method of the same name.
        this->tape(tape);
        QCOMPARE(w->FRM1_ListeArti->isVisible(), liste);
        QCOMPARE(w->CTX_CODART->text(), tape);
        QCOMPARE(w->CTX_LIBART->text(), libelle);
        QCOMPARE(prompts().beeps(), liste ? 1 : 0);
        if (liste)
            QCOMPARE(w->FRM1_ListeArti->codeCourant(), ligne);
        QVERIFY(prompts().texts().isEmpty());
    }

    void choixDansLaListe()
    {
        QTest::keyClick(w->CTX_CODART, Qt::Key_F4);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        // M brings the list to M1, Down goes on to M3 and Return takes it.
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_M);
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_Down);
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_Return);
        QVERIFY(!w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->CTX_CODART->text(), QStringLiteral("M3"));
        QCOMPARE(w->CTX_LIBART->text(), QStringLiteral("Vis"));
        QCOMPARE(QApplication::focusWidget(), w->CTX_CODART);
    }

    void sansModele()
    {
        // Taken away after the window has opened, so the absence is met at the click; the single
        // message shows that no confirmation was asked first.
        QVERIFY(QFile::remove(m_family->programDir() + QStringLiteral("IMPRECHM.rpt")));
        w->Cmd_Imprimer[1]->click();
        QCOMPARE(prompts().texts(), QStringList{"Aucun modèle d'impression trouvé"});
        QVERIFY(!QFile::exists(m_pdf));
    }

    void impression_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("critiques");
        QTest::addColumn<QStringList>("presents");
        QTest::addColumn<QStringList>("absents");
        QTest::newRow("every article") << "" << false << QStringList{"Tôle", "Vis", "8,000", "5,000"} << QStringList{};
        QTest::newRow("one article") << "M1" << false << QStringList{"Tôle", "8,000", "5,000"} << QStringList{"Vis"};
        // M1 stays, as its 8 exceed the 3 in stock; M3 goes, as 50 cover its 4.
        QTest::newRow("critical only") << "" << true << QStringList{"Tôle", "5,000"} << QStringList{"Vis"};
    }
    void impression()
    {
        QFETCH(QString, code);
        QFETCH(bool, critiques);
        QFETCH(QStringList, presents);
        QFETCH(QStringList, absents);
        w->CTX_CODART->setText(code);
        w->BXK_CRITIQUES->setChecked(critiques);
        w->Cmd_Imprimer[1]->click();
        QCOMPARE(prompts().texts(), QStringList{"Confirmation"});
        QCOMPARE(m_formule3, QStringLiteral("3"));
        const QString texte = pdf();
        for (const QString &attendu : presents + QStringList{"Recherche matière sur OF", "000001", "A0042"})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u'\n' + texte));
        // Checked after the expected texts, as an empty extraction would pass here.
        for (const QString &absent : absents)
            QVERIFY2(!texte.contains(absent), qPrintable(absent + u'\n' + texte));
    }
};

QTEST_MAIN(tst_frechmat)
#include "tst_frechmat.moc"
