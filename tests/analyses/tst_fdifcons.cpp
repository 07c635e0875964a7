// The production review window: its lists (closed or open orders, the job list only with
// a common data base), the three kinds of selection emptying each other, the refusals of
// a reversed range and of an unreadable date, the message of an empty selection, and a
// print that shows the main report then the synthesis by section.

#include "analyses/fdifcons.h"
#include "app/stock_run.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fenetre.h"
#include "support/planimpression.h"
#include "support/runstate.h"
#include "support/stocksession.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace analyses;

// Exercises the FDIFCONS window on a temporary stock session. Before each test, init fills the
// planning and stock files, attaches the work file and replaces the printing step with a recording
// hook. A test then builds the window, makes a selection and checks what comes out: scripted
// prompts, widget state, the two recording lists or the TMP_DIFCONS rows. The shell::Bases and
// shell::Chemins globals are shared with the window, so a test that changes them does so before
// building it.
class tst_fdifcons : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_famille;
    // Built on the family, so it can only be emplaced once the family exists and has to be reset
    // before the family goes.
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    std::unique_ptr<FDIFCONS> w;
    QStringList m_imprimes; // the templates printed, in order
    QStringList m_selections; // the selection each print titles

    // Dereferences the session without a check, so it can be called only between init and cleanup;
    // prompts() and plan() have the same limit.
    fixture::StockSession &f() { return *m_famille; }
    ui::ScriptedPrompts &prompts() { return *m_famille->prompts; }
    QString plan() const { return m_famille->family().planPath; }

    // The common data base configured, holding job A0001.
    void communeAvecAffaire()
    {
        // Called before the window is built, because the job list is shown or hidden according to
        // the common data base. The path is stored in two halves, the folder with its closing
        // slash and the bare file name.
        const QFileInfo commune(f().family().communePath);
        f().insert(commune.filePath(), "TAFS", fixture::Champs{{"TAFS_NUMAFF", "A0001"}, {"TAFS_CODCLI", "C1"}});
        shell::Chemins.Chemin_Commune = commune.absolutePath() + u'/';
        shell::Chemins.Fichier_Commune = commune.fileName();
        shell::Bases.Base_Commune = db::Database::open(commune.filePath());
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::StockSession>();
        m_etat.emplace(*m_famille);
        QVERIFY(f().ouvre(2));
        f().article(QStringLiteral("PROD"), 0, 0, 0);
        f().article(QStringLiteral("VIS"), 0, 0, 10, {{"TARTI_TYPE", "A"}, {"TARTI_LIBART", "Vis M6"}});
        // Three orders, one for each case: 000010 closed with state T on 10 March, 000020 closed
        // with state P on 2 April, and 000030 with no closing state or date. The closed list must
        // therefore hold two numbers and the open list one.
        f().insert(plan(), "TOFA",
                   QList<fixture::Champs>{{{"TOFA_NumOF", "000010"}, {"TOFA_CodArt", "PROD"}, {"TOFA_IMPUT", "A0001"},
                                           {"TOFA_Qte", 2.0}, {"TOFA_QteReel", 2.0}, {"TOFA_EtatCloture", "T"},
                                           {"TOFA_Cloture", QDate(2024, 3, 10)}},
                                          {{"TOFA_NumOF", "000020"}, {"TOFA_CodArt", "PROD"}, {"TOFA_Qte", 1.0},
                                           {"TOFA_EtatCloture", "P"}, {"TOFA_Cloture", QDate(2024, 4, 2)}},
                                          {{"TOFA_NumOF", "000030"}, {"TOFA_CodArt", "PROD"}}});
        // The planned quantity, 4, differs on purpose from the 5 of the stock movement below, so a
        // result shows which of the two it came from.
        f().insert(plan(), "TOFA_MAT",
                   fixture::Champs{{"TOFA_MAT_NUMOF", "000010"}, {"TOFA_MAT_CODART", "VIS"}, {"TOFA_MAT_QTE", 4.0}});
        // The movement is tied to its order by TMVTS_IMP1, which carries the order number 000010.
        f().insert(f().stockPath(), "TMVTS",
                   fixture::Champs{{"TMVTS_CODART", "VIS"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 5.0},
                                   {"TMVTS_DATE", QDate(2024, 3, 1)}, {"TMVTS_IMP1", "000010"}});
        fixture::Ouvre_Plan_Famille(f().family());
        // The work file attached to the planning connection as the program has it: its TMP_
        // tables share their names with the planning file's templates.
        shell::Bases.Base_Locale =
            fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f().family(), {QStringLiteral("TMP_DIFCONS")});
        for (const char *modele : {"ImpDifConsDet", "ImpDifConsSyn", "ImpDifConsSec"})
            QVERIFY(fixture::Copie_Modele(f().family(), modele));
        m_ici = std::make_unique<fixture::DossierCourant>(f().programDir());
        m_imprimes.clear();
        m_selections.clear();
        // The hook stands in for the print itself and runs while the report window is open. It
        // needs that window to be an F_RPT, whose first formula value holds the title of the
        // selection.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *rpt) {
            m_selections << qobject_cast<tools::F_RPT *>(rpt)->Param_Edition.ValFormule[1];
            // Joins the file name of the first table's database to the first text of the report,
            // as in "BDLOC.MDB:Bilan de production". One string thus proves both the data source
            // and the template used.
            m_imprimes << report.tables.first().location.section(u'/', -1) + u':' + report.sections.first().objects.first().text;
            // The list has already grown by one here, so the files are BILAN1.pdf, then
            // BILAN2.pdf, and a second report does not overwrite the first.
            return rpt::exportPdf(report, f().programDir() + QStringLiteral("BILAN%1.pdf").arg(m_imprimes.size())) > 0;
        });
    }
    void cleanup()
    {
        // The window goes first because it works on the databases and state released after it. The
        // hook captures this object and is removed before the fixtures it uses.
        w.reset();
        tools::Definir_Impression({});
        m_ici.reset();
        m_etat.reset();
        m_famille.reset();
    }

    void listes()
    {
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Bilan de production                    ")));
        // The window is never shown in this test, so isVisible would be false for every child;
        // isHidden tells whether the widget itself was hidden.
        QVERIFY(w->DBC_NumAFS->isHidden());
        QVERIFY(w->CTL_NUMAFS->isHidden());
        QCOMPARE(w->DBC_NumOF[0]->count(), 2);
        // 000020 comes before 000010 although it was inserted after it: the highest number is
        // listed first.
        QCOMPARE(w->DBC_NumOF[0]->itemText(0), QStringLiteral("000020"));
        // The list is filled with no entry chosen, so an untouched window carries no order
        // selection.
        QVERIFY(w->DBC_NumOF[0]->currentText().isEmpty());
        // Ticking the box reloads the lists with the open orders. The check below reads the second
        // list, which shows that the upper bound follows too.
        w->CHK_OFNonCloture->setChecked(true);
        QCOMPARE(w->DBC_NumOF[1]->count(), 1);
        QCOMPARE(w->DBC_NumOF[1]->itemText(0), QStringLiteral("000030"));
        QVERIFY(w->FRM_DETAIL->isHidden());
        w->BXK_VALOR->setChecked(true);
        QVERIFY(!w->FRM_DETAIL->isHidden());
        // In each group the option of index 1 is the one checked at the start.
        QVERIFY(w->BXO_DETAIL[1]->isChecked() && w->BXO_MAT[1]->isChecked() && w->BXO_MO[1]->isChecked());
    }

    void listeDesAffaires()
    {
        communeAvecAffaire();
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        QVERIFY(!w->DBC_NumAFS->isHidden());
        QCOMPARE(w->DBC_NumAFS->count(), 1);
    }

    // Ticking "OF non cloturés" empties the job as it empties the range: a job chosen
    // before the box is ticked is gone, one chosen after it selects.
    void affaireEtNonClotures_data()
    {
        QTest::addColumn<bool>("cocheAvant");
        QTest::addColumn<bool>("cocheApres");
        QTest::addColumn<QString>("selection");
        const QString affaire = QStringLiteral("'Selection des OF pour affaire standard n°A0001'");
        QTest::newRow("affaire seule") << false << false << affaire;
        QTest::newRow("cochée puis affaire") << true << false << affaire;
        // Here the tick comes last and wipes the job, so the title falls back to the one for all
        // orders.
        QTest::newRow("affaire puis cochée") << false << true << QStringLiteral("'Selection sur tous les OF'");
    }
    void affaireEtNonClotures()
    {
        QFETCH(bool, cocheAvant);
        QFETCH(bool, cocheApres);
        communeAvecAffaire();
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        // Setting false on a box that is already clear emits no signal, so only the second row
        // triggers the emptying at this point.
        w->CHK_OFNonCloture->setChecked(cocheAvant);
        w->DBC_NumAFS->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user;
        // the test emits it by hand to reach the window's handler.
        emit w->DBC_NumAFS->activated(0);
        QCOMPARE(w->DBC_NumAFS->currentText(), QStringLiteral("A0001"));
        if (cocheApres)
            w->CHK_OFNonCloture->setChecked(true);
        // The answer is queued before the call because the confirmation is asked while Imprimer
        // runs.
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        // value(0) gives an empty string when nothing was printed, so the test fails on a
        // comparison instead of reading past the end.
        QTEST(m_selections.value(0), "selection");
    }

    // Choosing one kind of selection empties the others.
    void exclusion()
    {
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        w->DBC_NumOF[0]->setEditText(QStringLiteral("000010"));
        // Typing a date is enough to empty the order range. The next steps try the opposite
        // direction, where choosing an order empties the date.
        w->CTX_DATE[0]->setText(QStringLiteral("01/03/2024"));
        QVERIFY(w->DBC_NumOF[0]->currentText().isEmpty());
        w->DBC_NumOF[1]->setCurrentIndex(0);
        emit w->DBC_NumOF[1]->activated(0);
        QVERIFY(w->CTX_DATE[0]->text().isEmpty());
        QCOMPARE(w->DBC_NumOF[1]->currentText(), QStringLiteral("000020"));
    }

    void refus_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("plage inversée") << "000020" << "000010" << "" << "Sélection incorrecte !";
        QTest::newRow("date illisible") << "" << "" << "32/13/2024" << "Format de date incorrect !";
    }
    void refus()
    {
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(QString, date);
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        // The date can be set first because each row fills only one kind of selection. In the date
        // row both order texts are empty, and setting them leaves the date in place.
        w->CTX_DATE[0]->setText(date);
        w->DBC_NumOF[0]->setEditText(de);
        w->DBC_NumOF[1]->setEditText(a);
        // The check runs when a field is left, so the test leaves the one at fault: the upper
        // bound for the reversed range, the date otherwise.
        fixture::quitte(date.isEmpty() ? static_cast<QWidget *>(w->DBC_NumOF[1]) : w->CTX_DATE[0]);
        QTEST(prompts().texts().value(0), "message");
        // A refusal is announced once; a second message for the same input would fail here.
        QCOMPARE(prompts().texts().size(), 1);
    }

    void selectionVide()
    {
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        // No order of the fixture lies between 999990 and 999999, and the range itself is in the
        // right order, so only the empty result can be reported.
        w->DBC_NumOF[0]->setEditText(QStringLiteral("999990"));
        w->DBC_NumOF[1]->setEditText(QStringLiteral("999999"));
        w->Imprimer(0);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Aucun OF partiellement ou totalement cloturé pour la "
                                                               "sélection : \n       Selection OF n°999990 à 999999 !")});
        QVERIFY(m_imprimes.isEmpty());
    }

    // A print of the closed orders from a date, then the synthesis by section.
    void impressionEtSections()
    {
        w = std::make_unique<FDIFCONS>(shell::Vue_Etat(), app::Stock_Run());
        // Both closed orders fall after this date. The short form is deliberate: a later check
        // expects it rewritten as 01/03/2024.
        w->CTX_DATE[0]->setText(QStringLiteral("1/3/24"));
        w->CHK_ImpSec->setChecked(true);
        // Two answers are needed because the main report and the synthesis by section each ask for
        // confirmation.
        prompts().answer(ui::Answer::Yes).answer(ui::Answer::Yes);
        w->Imprimer(1);
        QCOMPARE(prompts().texts(), (QStringList{QStringLiteral("Confirmation"), QStringLiteral("Confirmation")}));
        QCOMPARE(w->CTX_DATE[0]->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(m_imprimes, (QStringList{"BDLOC.MDB:Bilan de production", "BDLOC.MDB:Bilan de production par section"}));
        // Order 000020 has neither materials nor hours: no row of its own.
        const db::Database &locale = shell::Bases.Base_Locale;
        const QString table = locale.table(QStringLiteral("TMP_DIFCONS"));
        // DISTINCT with group_concat gives every order number present in one string, so a second
        // order in the table would show up as a longer list.
        QCOMPARE(locale.scalar("SELECT group_concat(DISTINCT TMP_DIFCONS_NumOF) FROM " + table).toString(),
                 QStringLiteral("000010"));
        // The consumed quantity is the 5 of the stock movement, not the 4 planned in TOFA_MAT.
        QCOMPARE(locale.scalar("SELECT TMP_DIFCONS_QteCons FROM " + table + " WHERE TMP_DIFCONS_CodArt = 'VIS'").toDouble(),
                 5.0);
    }
};

QTEST_MAIN(tst_fdifcons)
#include "tst_fdifcons.moc"
