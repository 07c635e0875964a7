// The order edition window: its fields as their handlers leave them (order numbers padded,
// an article range reaching every code that begins with a text, one article or a range),
// the refusal of a date that is not one (on leaving, silent while the picker is open, and
// at print time), an empty selection, and the prints: a preview marks nothing, a print to
// PDF marks the printed orders and skips them the next time, a cancelled printer dialog
// or a missing template marks nothing; the PDF holds the sheets in the chosen order.

#include "app/stock_run.h"
#include "editions/fimpof.h"
#include "forms/f_calendar.h"
#include "forms/listechoix.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fenetre.h"
#include "support/modale.h"
#include "support/planimpression.h"
#include "support/runstate.h"
#include "support/stocksession.h"
#include "tools/f_rpt.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace editions;

// Drives the window's fields and its print method directly, against a small family built anew for
// each test. Results are read from the scripted prompts, from the printed marks in the planning
// database and from the work table. The real printer is replaced by a function that writes a PDF
// and counts its calls, so a test can tell whether printing was reached at all.
class tst_fimpof : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_famille;
    // Optional because it can be built only once the session exists, and must be destroyed before
    // it.
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    std::unique_ptr<FIMPOF> w;
    // The answer of the replaced printer. Set to false it plays a printer dialog that the user
    // cancels, and no PDF is written.
    bool m_imprimanteReussit = true;
    int m_impressions = 0;

    fixture::StockSession &f() { return *m_famille; }
    ui::ScriptedPrompts &prompts() { return *m_famille->prompts; }
    QString plan() const { return m_famille->family().planPath; }
    QString pdf() const { return m_famille->programDir() + QStringLiteral("SERIE.pdf"); }

    // The numbers of the orders marked as printed, in ascending order, read through the connection
    // the window itself uses.
    QStringList editees() const
    {
        QStringList out;
        db::Query q = shell::Bases.Base_Plan.query(QStringLiteral("SELECT TOFA_NumOF FROM TOFA WHERE TOFA_Edite ORDER BY 1"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Needs the pdftotext tool on the path. The final "-" sends the text to standard output, and
    // -layout keeps the arrangement of the page. If the tool cannot start the text is empty, and
    // the searches in it fail.
    QString textePdf() const
    {
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
        outil.waitForFinished();
        return QString::fromUtf8(outil.readAllStandardOutput());
    }

private slots:
    // The order matters: the session comes first, then the databases, the template and the current
    // folder, and the window last, since it is built from the shared state prepared before it.
    void init()
    {
        m_famille = std::make_unique<fixture::StockSession>();
        m_etat.emplace(*m_famille);
        QVERIFY(f().ouvre(2));
        f().article(QStringLiteral("PROD"), 0, 0, 0, {{"TARTI_LIBART", "Produit fini"}});
        f().article(QStringLiteral("AXE"), 0, 0, 0, {{"TARTI_LIBART", "Axe long"}});
        f().article(QStringLiteral("NONED"), 0, 0, 0, {{"TARTI_NonEditOF", true}});
        // Two orders can be printed, 000010 and 000012. The article of 000020 is excluded from
        // printing, and that of 000030 does not exist in the stock, which brings the message about
        // GONE.
        f().insert(plan(), "TOFA",
                   QList<fixture::Champs>{
                       {{"TOFA_NumOF", "000010"}, {"TOFA_CodArt", "PROD"}, {"TOFA_Qte", 2.0},
                        {"TOFA_DebPrev", QDate(2024, 3, 5)}, {"TOFA_Sec_Destin", "MON"}},
                       {{"TOFA_NumOF", "000012"}, {"TOFA_CodArt", "AXE"}, {"TOFA_Qte", 1.0},
                        {"TOFA_DebPrev", QDate(2024, 3, 1)}},
                       {{"TOFA_NumOF", "000020"}, {"TOFA_CodArt", "NONED"}, {"TOFA_DebPrev", QDate(2024, 3, 1)}},
                       {{"TOFA_NumOF", "000030"}, {"TOFA_CodArt", "GONE"}, {"TOFA_DebPrev", QDate(2024, 4, 1)}}});
        fixture::Ouvre_Plan_Famille(f().family());
        // The work database is created and closed here, then attached to the planning connection
        // below, where the tests read its tables.
        fixture::Base_Travail_Impression(f().family()).close();
        shell::Bases.Base_Locale = shell::Bases.Base_Plan.attachedFile(
            f().programDir() + "BDLOC.MDB", QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch);
        QVERIFY(fixture::Copie_Modele(f().family(), "IMPOF"));
        m_ici = std::make_unique<fixture::DossierCourant>(f().programDir());
        m_imprimanteReussit = true;
        m_impressions = 0;
        // Counts the call before deciding the result, so that a cancelled print still shows as one
        // attempt. It succeeds only if the export reports more than zero.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            ++m_impressions;
            return m_imprimanteReussit && rpt::exportPdf(report, pdf()) > 0;
        });
        w = std::make_unique<FIMPOF>(shell::Vue_Etat(), app::Stock_Run());
    }
    // Undoes init in reverse, the window first because it works on the state released after it.
    // The calendar mark and the print function are global and would otherwise carry over to the
    // next test; the function also holds a pointer to this object.
    void cleanup()
    {
        w.reset();
        forms::Marque_Calendrier_Ouvert(false);
        tools::Definir_Impression({});
        m_ici.reset();
        m_etat.reset();
        m_famille.reset();
    }

    void chargement()
    {
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Edition des OF                    ")));
        QVERIFY(w->OPT_Classement[0]->isChecked());
        QVERIFY(w->FRM1_ListeArti->isHidden());
        QCOMPARE(w->Cmd_Imprimer[2]->toolTip(), QStringLiteral("Impression avec choix"));
    }

    // A number is brought to six digits on leaving the field: a short one gets zeros in front, a
    // longer one keeps its last six, so 1234567 becomes 234567. An empty field stays empty and
    // means no bound.
    void numeros_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("12") << "12" << "000012";
        QTest::newRow("sept chiffres") << "1234567" << "234567";
        QTest::newRow("vide") << "" << "";
    }
    void numeros()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        for (QLineEdit *champ : std::as_const(w->CTX_NumOF)) {
            champ->setText(texte);
            // Setting the text is not enough, since the padding is done when the field is left.
            fixture::quitte(champ);
            QCOMPARE(champ->text(), attendu);
        }
    }

    // One article and a range of articles exclude each other: text in one side disables the other.
    // Emptying both ends of the range gives the single article back.
    void articleOuPlage()
    {
        w->CTX_SelCodart[0]->setText(QStringLiteral(" AB"));
        QVERIFY(!w->CTX_CODART->isEnabled() && !w->CTL_Codart->isEnabled());
        w->CTX_SelCodart[1]->setText(QStringLiteral("AB "));
        fixture::quitte(w->CTX_SelCodart[1]);
        QCOMPARE(w->CTX_SelCodart[0]->text(), QStringLiteral("AB"));
        // The upper end is filled with z up to 20 characters, here 2 + 18, so that codes beginning
        // with AB sort before it. The spaces around both texts are removed at the same time.
        QCOMPARE(w->CTX_SelCodart[1]->text(), QStringLiteral("AB") + QString(18, u'z'));
        w->CTX_SelCodart[0]->clear();
        w->CTX_SelCodart[1]->clear();
        QVERIFY(w->CTX_CODART->isEnabled());
        w->CTX_SelCodart[0]->setText(QStringLiteral("A"));
        // Enabled by hand, because the text just put in the range has disabled it. Filling it must
        // then clear the range and disable its fields.
        w->CTX_CODART->setEnabled(true);
        w->CTX_CODART->setText(QStringLiteral("PROD"));
        QVERIFY(w->CTX_SelCodart[0]->text().isEmpty());
        QVERIFY(!w->CTX_SelCodart[0]->isEnabled() && !w->CTL_SelCodart[2]->isEnabled());
    }

    // The code must match exactly, case included: "axe" does not find AXE. A code that is not
    // found beeps and opens the list, with no description shown.
    void entreeArticle_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<bool>("liste");
        QTest::newRow("connu") << "AXE" << "Axe long" << false;
        QTest::newRow("casse") << "axe" << "" << true;
        QTest::newRow("inconnu") << "L'AXE" << "" << true;
    }
    void entreeArticle()
    {
        QFETCH(QString, code);
        QFETCH(QString, libelle);
        QFETCH(bool, liste);
        w->show();
        // The window has to be on screen, because isVisible() stays false for a child of a hidden
        // window and the check on the list would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->CTX_CODART->setText(code);
        w->Entree_Article();
        QCOMPARE(w->CTX_LIBART->text(), libelle);
        QCOMPARE(w->FRM1_ListeArti->isVisible(), liste);
        QCOMPARE(prompts().beeps(), liste ? 1 : 0);
        QCOMPARE(w->CTX_CODART->text(), code); // kept as typed
    }

    // A valid date is rewritten in full, 1/3/24 becoming 01/03/2024. A wrong one is left as typed
    // and reported, except while the calendar is open, when the field loses the focus to it.
    void dates_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("calendrier");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("date") << "1/3/24" << false << "01/03/2024" << QStringList();
        QTest::newRow("abc") << "abc" << false << "abc" << QStringList{"Date incorrecte"};
        QTest::newRow("abc, calendrier ouvert") << "abc" << true << "abc" << QStringList();
    }
    void dates()
    {
        QFETCH(QString, texte);
        QFETCH(bool, calendrier);
        QFETCH(QString, attendu);
        QFETCH(QStringList, messages);
        forms::Marque_Calendrier_Ouvert(calendrier);
        w->CTX_DateDeb->setText(texte);
        fixture::quitte(w->CTX_DateDeb);
        QCOMPARE(w->CTX_DateDeb->text(), attendu);
        QCOMPARE(prompts().texts(), messages);
        // One beep goes with each message, so the silent case must not beep either.
        QCOMPARE(prompts().beeps(), messages.size());
    }

    // A date field never left still holds its text at print time: nothing prints.
    void dateIncorrecteAImpression()
    {
        // The field is filled but not left, so its own check has not run and the refusal can only
        // come from the print.
        w->CTX_DateFin->setText(QStringLiteral("abc"));
        w->Imprimer(1);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Date incorrecte")});
        QCOMPARE(m_impressions, 0);
        QVERIFY(editees().isEmpty());
    }

    void selectionVide()
    {
        // The lower bound lies above the last order, 000030, so nothing can be selected.
        w->CTX_NumOF[0]->setText(QStringLiteral("000040"));
        w->Imprimer(0);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Sélection vide...")});
    }

    void apercu()
    {
        // Marks one order beforehand, to show that a preview takes printed orders too and neither
        // adds nor removes a mark.
        shell::Bases.Base_Plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_Edite = 1 WHERE TOFA_NumOF = '000010'"));
        bool montre = false;
        // Must be set up before Imprimer, which does not return while the preview window is open.
        // The flag proves that the window appeared and held a report.
        fixture::Quand_Modale<tools::F_RPT>(this, [&montre](tools::F_RPT &rpt) {
            QTRY_VERIFY(rpt.report() != nullptr);
            montre = true;
        });
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(0);
        QVERIFY(montre);
        QCOMPARE(prompts().texts(), (QStringList{"L'article GONE n'existe plus !", "Confirmation"}));
        QCOMPARE(m_impressions, 0);
        QCOMPARE(editees(), QStringList{"000010"});
        // The two rows are 000010, although already printed, and 000012; 000020 and 000030 are
        // left out.
        QCOMPARE(shell::Bases.Base_Locale.scalar("SELECT count(*) FROM " + shell::Bases.Base_Locale.table("TMP_IMPOFT"))
                     .toLong(),
                 2);
    }

    // Modes 1 and 2 must mark the same orders when the print succeeds. When it is cancelled, the
    // print function has been called but no order may be marked.
    void impression_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("reussit");
        QTest::addColumn<QStringList>("marques");
        QTest::newRow("par défaut") << 1 << true << QStringList{"000010", "000012"};
        QTest::newRow("avec choix") << 2 << true << QStringList{"000010", "000012"};
        QTest::newRow("choix annulé") << 2 << false << QStringList();
    }
    void impression()
    {
        QFETCH(int, mode);
        QFETCH(bool, reussit);
        QFETCH(QStringList, marques);
        m_imprimanteReussit = reussit;
        // The planned start puts 000012, due on 1 March, ahead of 000010, due on 5 March. This is
        // the reverse of their numbers, so the positions in the PDF show that the chosen sort was
        // followed.
        w->OPT_Classement[1]->setChecked(true); // planned start: 000012 first
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(short(mode));
        QCOMPARE(m_impressions, 1);
        QCOMPARE(editees(), marques);
        if (!reussit)
            return;
        const QString texte = textePdf();
        const qsizetype premier = texte.indexOf(QStringLiteral("Ordre de fabrication n° 000012"));
        const qsizetype second = texte.indexOf(QStringLiteral("Ordre de fabrication n° 000010"));
        QVERIFY2(premier >= 0 && second > premier, qPrintable(texte));
        QVERIFY(texte.contains(QStringLiteral("Axe long")));
        QVERIFY(!texte.contains(QStringLiteral("000020")));
        // Printed: the next print has nothing left, shows the report all the same, marks nothing more.
        prompts().clear();
        // Clearing the prompts comes first, then a new answer is queued for the confirmation of
        // the second print.
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        QCOMPARE(editees(), marques);
        QCOMPARE(shell::Bases.Base_Locale.scalar("SELECT count(*) FROM " + shell::Bases.Base_Locale.table("TMP_IMPOFT"))
                     .toLong(),
                 0);
    }

    void sansModele()
    {
        QFile::remove(f().programDir() + "IMPOF.rpt");
        w->Imprimer(1);
        // Only the last message is compared, as others may come before it.
        QCOMPARE(prompts().texts().last(), QStringLiteral("Aucun modèle d'impression trouvé"));
        QCOMPARE(m_impressions, 0);
        QVERIFY(editees().isEmpty());
    }

    // An apostrophe in a criterion must be taken as plain text in the queries: the outcome is an
    // ordinary empty selection and not a database error.
    void apostrophes()
    {
        w->CTX_NumOF[0]->setText(QStringLiteral("0'1"));
        w->CTX_POSTE->setText(QStringLiteral("m'on"));
        w->Imprimer(0);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Sélection vide...")});
    }
};

QTEST_MAIN(tst_fimpof)
#include "tst_fimpof.moc"
