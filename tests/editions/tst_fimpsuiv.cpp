// The traveller window: its job list (disabled without a common data base), the date
// check on leaving a field (refused and emptied, silent while the picker is open), a date
// field holding no date at print time, the prints for a period and for one job read back
// from the PDF (orders and their steps), no template, and the quit button as the only way
// out.

#include "editions/fimpsuiv.h"
#include "forms/f_calendar.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/fenetre.h"
#include "support/pdfpage.h"
#include "support/planimpression.h"
#include "support/runstate.h"
#include "support/stocksession.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QApplication>
#include <QTest>

using namespace editions;

// init() prepares the bases, the template and the print hook but leaves the window to each test,
// because the common base, the template or the quantities may have to change before it is built.
// Prints go to one PDF, which imprimes() and the page helpers read back.
class tst_fimpsuiv : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_famille;
    std::optional<fixture::RunState> m_etat;
    std::unique_ptr<fixture::DossierCourant> m_ici;
    std::unique_ptr<FIMPSUIV> w;
    // Counts calls of the print hook, so a test can tell a print that was refused beforehand (0)
    // from one that ran and found no order (1 call, empty list).
    int m_impressions = 0;

    fixture::StockSession &f() { return *m_famille; }
    ui::ScriptedPrompts &prompts() { return *m_famille->prompts; }
    QString plan() const { return m_famille->family().planPath; }
    QString pdf() const { return m_famille->programDir() + QStringLiteral("SUIVEUSES.pdf"); }

    // Has to be called before the window is built. It is left out of init() so that
    // sansBaseCommune() can see the window without a common base. The three jobs differ on
    // purpose: A0001 has an order date, A0002 has none, and A0003 has no manufacturing order at
    // all.
    void commune()
    {
        const QFileInfo c(f().family().communePath);
        f().insert(c.filePath(), "TAFS",
                   QList<fixture::Champs>{{{"TAFS_NUMAFF", "A0001"}, {"TAFS_NomClient", "Client SA"},
                                           {"TAFS_DATCMDE", QDate(2024, 2, 1)}},
                                          {{"TAFS_NUMAFF", "A0002"}, {"TAFS_NomClient", "Autre"}},
                                          {{"TAFS_NUMAFF", "A0003"}, {"TAFS_NomClient", "Sans OF"}}});
        // absolutePath() gives the folder without a final slash, so one is added here; the file
        // name is kept apart.
        shell::Chemins.Chemin_Commune = c.absolutePath() + u'/';
        shell::Chemins.Fichier_Commune = c.fileName();
        shell::Bases.Base_Commune = db::Database::open(c.filePath());
    }
    // The order numbers printed, in the PDF's order.
    QStringList imprimes() const
    {
        // The -layout option keeps words of one printed line on one text line. If no PDF was
        // written, the tool gives no text and the list comes out empty.
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
        outil.waitForFinished();
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        QStringList ordres;
        // Exactly six digits are captured after the title, so each traveller adds one number such
        // as 000001, in page order.
        static const QRegularExpression titre(QStringLiteral("Fiche suiveuse OF n° (\\d{6})"));
        for (auto it = titre.globalMatch(texte); it.hasNext();)
            ordres << it.next().captured(1);
        // Once a traveller is found, words from its steps, section and article must be there too.
        // A missing one replaces the whole list with "absent : Tournage", for instance, so the
        // caller's comparison fails and names the word. An empty list skips this, since some rows
        // expect no order.
        if (!ordres.isEmpty()) {
            for (const char *attendu : {"Tournage", "Assemblage", "Usinage", "Produit fini", "Opérateur"})
                if (!texte.contains(QString::fromUtf8(attendu)))
                    return {QStringLiteral("absent : ") + QString::fromUtf8(attendu)};
        }
        return ordres;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::StockSession>();
        m_etat.emplace(*m_famille);
        QVERIFY(f().ouvre(2));
        f().article(QStringLiteral("PROD"), 0, 0, 0, {{"TARTI_LIBART", "Produit fini"}});
        f().insert(plan(), "TSEC", QList<fixture::Champs>{{{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}},
                                                          {{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}}});
        // Two steps for PROD, 10 and 20, in the sections inserted just above. The orders below use
        // the same article and variant 00, so each of them has this routing to print.
        f().insert(plan(), "TGAM",
                   QList<fixture::Champs>{{{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                           {"TGAM_CodSec", "USI"}, {"TGAM_LibOpe", "Tournage"}, {"TGAM_TmpPrep", 0.5}},
                                          {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20},
                                           {"TGAM_CodSec", "MON"}, {"TGAM_LibOpe", "Assemblage"}}});
        QList<fixture::Champs> ordres;
        // Number, planned start, planned finish and job. The dates are spread around the period
        // 04/03 to 10/03/2024: one order inside it, one ending after it, one starting before it,
        // and one with no dates.
        const QList<std::tuple<const char *, QDate, QDate, const char *>> of = {
            {"000001", QDate(2024, 3, 4), QDate(2024, 3, 8), "A0001"},
            {"000002", QDate(2024, 3, 5), QDate(2024, 3, 12), "A0002"},
            {"000003", QDate(2024, 2, 28), QDate(2024, 3, 6), "A0001"},
            {"000004", QDate(), QDate(), "A0001"}};
        // An invalid QDate is stored as an empty value, not as a date, which is how 000004 comes
        // to have neither start nor finish.
        for (const auto &[num, debut, fin, affaire] : of)
            ordres.append({{"TOFA_NumOF", num}, {"TOFA_CodArt", "PROD"}, {"TOFA_VarGam", "00"}, {"TOFA_Qte", 4.0},
                           {"TOFA_DebPrev", debut.isValid() ? db::Value(debut) : db::Value()},
                           {"TOFA_FinPrev", fin.isValid() ? db::Value(fin) : db::Value()}, {"TOFA_IMPUT", affaire}});
        f().insert(plan(), "TOFA", ordres);
        fixture::Ouvre_Plan_Famille(f().family());
        QVERIFY(fixture::Copie_Modele(f().family(), "IMPSUIV"));
        m_ici = std::make_unique<fixture::DossierCourant>(f().programDir());
        m_impressions = 0;
        QFile::remove(pdf());
        // Each print overwrites the same PDF, so only the last one can be read back. The result is
        // true when at least one page was exported.
        tools::Definir_Impression([this](const rpt::Template &report, bool, QWidget *) {
            ++m_impressions;
            return rpt::exportPdf(report, pdf()) > 0;
        });
    }
    void cleanup()
    {
        w.reset();
        // This mark is not part of the fixture, and one row of dates() sets it. Left on, it would
        // silence the date check in the tests that follow.
        forms::Marque_Calendrier_Ouvert(false);
        tools::Definir_Impression({});
        m_ici.reset();
        m_etat.reset();
        m_famille.reset();
    }

    void sansBaseCommune()
    {
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Edition des fiches suiveuses                    ")));
        // commune() was not called, so there are no jobs to offer: the list is disabled and empty,
        // and the window still opens.
        QVERIFY(!w->DBC_NUMAFF->isEnabled());
        QCOMPARE(w->DBC_NUMAFF->count(), 0);
        QVERIFY(w->CTX_NUMAFF->isHidden());
    }

    void listeDesAffaires()
    {
        commune();
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        QVERIFY(w->DBC_NUMAFF->isEnabled());
        QCOMPARE(w->DBC_NUMAFF->count(), 3);
        const QAbstractItemModel *m = w->DBC_NUMAFF->model();
        // The jobs come in descending number: A0003 in row 0, A0002 in row 1, A0001 in row 2. The
        // rows of impression_data() use these positions.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("A0003"));
        // The spaces on both sides belong to the cell's text and are compared too.
        QCOMPARE(m->index(2, 2).data().toString(), QStringLiteral(" 01/02/2024 "));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date  de commande"));
        w->DBC_NUMAFF->setCurrentIndex(2);
        // Qt emits activated() only for a choice made by the user, so setting the index in code is
        // not enough. The signal is sent by hand to run the step that copies the job number to the
        // text field.
        emit w->DBC_NUMAFF->activated(2);
        QCOMPARE(w->CTX_NUMAFF->text(), QStringLiteral("A0001"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("calendrier");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QStringList>("messages");
        // Read day first, with the year completed: 4/3/24 becomes 04/03/2024, the 4th of March.
        QTest::newRow("date") << "4/3/24" << false << "04/03/2024" << QStringList();
        QTest::newRow("abc") << "abc" << false << "" << QStringList{"Date incorrecte."};
        // On leaving the field, blanks are refused like any other text that is no date. At print
        // time a blank limit is accepted, as a row of impression_data() shows.
        QTest::newRow("blancs") << "   " << false << "" << QStringList{"Date incorrecte."};
        QTest::newRow("abc, calendrier ouvert") << "abc" << true << "abc" << QStringList();
    }
    void dates()
    {
        QFETCH(QString, texte);
        QFETCH(bool, calendrier);
        QFETCH(QString, attendu);
        QFETCH(QStringList, messages);
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        // Set before the field is left, because leaving it is what runs the check. With the mark
        // on, the text stays as typed and nothing is said.
        forms::Marque_Calendrier_Ouvert(calendrier);
        w->CTX_DATFIN->setText(texte);
        fixture::quitte(w->CTX_DATFIN);
        QCOMPARE(w->CTX_DATFIN->text(), attendu);
        QCOMPARE(prompts().texts(), messages);
        // One beep goes with each message, and none with an accepted date or an open picker.
        QCOMPARE(prompts().beeps(), messages.size());
    }

    // Tab goes from field to field, past the pickers' buttons.
    void ordreDesChamps()
    {
        // Needed for the last step: without a common base the job list is disabled, and Tab passes
        // over a disabled widget.
        commune();
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->show();
        // Focus is only reported for the active window, so the test waits for that before it sends
        // keys.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->CTX_DATDEB->setFocus();
        QTest::keyClick(w->CTX_DATDEB, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->CTX_DATFIN);
        QTest::keyClick(w->CTX_DATFIN, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->DBC_NUMAFF);
    }

    // The picker left with Escape leaves a text that is no date: nothing prints.
    void pasUneDateAImpression()
    {
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->CTX_DATDEB->setText(QStringLiteral("abc"));
        w->Imprimer(1);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Date incorrecte.")});
        QCOMPARE(m_impressions, 0);
        // The edition has no report name yet, so the refusal came before the print was being
        // prepared.
        QVERIFY(w->edition().NomRpt.isEmpty());
    }

    void impression_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("affaire"); // row of the job list; -1: none
        QTest::addColumn<QStringList>("attendu");
        // An order has to lie wholly inside the period, limits included. 000001 runs from 04/03 to
        // 08/03 and fits; 000002 ends on 12/03 and 000003 starts on 28/02, so both drop out.
        QTest::newRow("période") << "04/03/2024" << "10/03/2024" << -1 << QStringList{"000001"};
        // Row 2 is A0001. It also owns 000004, which has no dates and is not expected even though
        // no period is given.
        QTest::newRow("affaire") << "" << "" << 2 << QStringList{"000001", "000003"};
        // The end limit is one space, which counts as no limit just as the empty start does. Every
        // dated order is expected, whatever its job.
        QTest::newRow("sans affaire ni dates") << "" << " " << -1 << QStringList{"000001", "000002", "000003"};
        QTest::newRow("autre affaire") << "" << "" << 1 << QStringList{"000002"};
        QTest::newRow("affaire sans OF") << "" << "" << 0 << QStringList();
        // No order can start on or after 10/03 and finish by 04/03. The print still runs, and
        // gives no traveller.
        QTest::newRow("dates inversées") << "10/03/2024" << "04/03/2024" << -1 << QStringList();
    }
    void impression()
    {
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(int, affaire);
        QFETCH(QStringList, attendu);
        commune();
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->CTX_DATDEB->setText(debut);
        w->CTX_DATFIN->setText(fin);
        // A row of -1 leaves the list alone, so the print has no job to filter on. Otherwise the
        // choice is made as in listeDesAffaires(), signal included.
        if (affaire >= 0) {
            w->DBC_NUMAFF->setCurrentIndex(affaire);
            emit w->DBC_NUMAFF->activated(affaire);
        }
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        // Holds for the rows that expect no order too: an empty selection still reaches the print
        // hook once.
        QCOMPARE(m_impressions, 1);
        QCOMPARE(imprimes(), attendu);
    }

    // The order's quantity prints at the stock's decimals, as on the order sheet.
    void quantite_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("qte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("trois") << 3 << 2.125 << "2.125";
        QTest::newRow("quatre") << 4 << 2.125 << "2.1250";
        QTest::newRow("aucune") << 0 << 4.0 << "4";
    }
    void quantite()
    {
        QFETCH(int, decimales);
        QFETCH(double, qte);
        QFETCH(QString, attendu);
        // The decimals and the quantity are both changed before the window is built, so neither
        // the window nor the print can have read the old values.
        f().execute(f().stockPath(), QStringLiteral("UPDATE TPARA SET TPARA_NBRDEC = ?"), {decimales});
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_Qte = ? WHERE TOFA_NumOF = '000001'"), {qte});
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        // These are exactly the start and finish of 000001, so it alone prints and the PDF has a
        // single quantity to look for.
        w->CTX_DATDEB->setText(QStringLiteral("04/03/2024"));
        w->CTX_DATFIN->setText(QStringLiteral("08/03/2024"));
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        QCOMPARE(imprimes(), QStringList{QStringLiteral("000001")});
        const QStringList lignes = fixture::pdfText(pdf()).split(u'\n');
        const auto ligne = std::find_if(lignes.cbegin(), lignes.cend(), [](const QString &l) {
            return l.contains(QStringLiteral("Quantité :"));
        });
        QVERIFY2(ligne != lignes.cend(), qPrintable(lignes.join(u'\n')));
        // With runs of spaces dropped, the last word of the line is the figure itself. At 4
        // decimals, 2.125 has to read 2.1250; at 0 decimals, 4.0 has to read 4 with no point.
        QCOMPARE(ligne->split(u' ', Qt::SkipEmptyParts).last(), attendu);
    }

    // Instructions of several lines print whole, each line under the first, right of their
    // caption, and push the step headings down.
    void instructions_data()
    {
        QTest::addColumn<QString>("saut");
        QTest::newRow("line feed") << "\n";
        QTest::newRow("carriage return, line feed") << "\r\n";
    }
    void instructions()
    {
        QFETCH(QString, saut);
        // The same three lines are joined by either kind of line end, and both must give the same
        // layout on the page.
        f().execute(plan(), "UPDATE TOFA SET TOFA_Instr = ? WHERE TOFA_NumOF = '000001'",
                    {QStringList{"Percer avant montage", "Souder côté intérieur", "Contrôler étanchéité"}.join(saut)});
        commune();
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->CTX_DATDEB->setText(QStringLiteral("04/03/2024"));
        w->CTX_DATFIN->setText(QStringLiteral("10/03/2024"));
        prompts().answer(ui::Answer::Yes);
        w->Imprimer(1);
        QCOMPARE(imprimes(), QStringList{"000001"});
        const QList<fixture::PdfWord> mots = fixture::pdfWords(pdf());
        const fixture::PdfWord legende = fixture::pdfWord(mots, QStringLiteral("Instructions"));
        const fixture::PdfWord premiere = fixture::pdfWord(mots, QStringLiteral("Percer"));
        const fixture::PdfWord troisieme = fixture::pdfWord(mots, QStringLiteral("Contrôler"));
        const fixture::PdfWord entete = fixture::pdfWord(mots, QStringLiteral("Opération"));
        // Checked before any position is compared, as the boxes mean nothing for a word that was
        // not found.
        QVERIFY(!legende.text.isEmpty() && !premiere.text.isEmpty() && !troisieme.text.isEmpty());
        QVERIFY(premiere.box.left() > legende.box.right());
        // The first line shares the caption's line, within 1 unit. The third must start at the
        // same left edge as the first, within 0.5, and lie below it.
        QVERIFY(qAbs(premiere.box.top() - legende.box.top()) < 1);
        QVERIFY(qAbs(troisieme.box.left() - premiere.box.left()) < 0.5);
        QVERIFY(troisieme.box.top() > premiere.box.bottom());
        // The step heading has to start under the last instruction line, which shows that the
        // block grew instead of being printed over.
        QVERIFY(entete.box.top() > troisieme.box.bottom());
        // Text extraction can list a word that is clipped on the page, so the rendered image is
        // checked as well.
        QVERIFY(fixture::drawnWhole(fixture::pdfPageImage(pdf(), troisieme.page), troisieme.box));
    }

    void sansModele()
    {
        // init() copied the template, so it is removed again here. programDir() is used without
        // adding a separator, so it has to end with one.
        QFile::remove(f().programDir() + "IMPSUIV.rpt");
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->Imprimer(1);
        QCOMPARE(prompts().texts(), QStringList{QStringLiteral("Aucun modèle d'impression trouvé")});
        QCOMPARE(m_impressions, 0);
    }

    void quitterSeulement()
    {
        w = std::make_unique<FIMPSUIV>(shell::Vue_Etat());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // close() returns false when the window turns the close event down. Together with Escape
        // this covers both usual ways out, and the window must still be visible after them.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->Cmd_Quitter, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(tst_fimpsuiv)
#include "tst_fimpsuiv.moc"
