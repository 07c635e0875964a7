// The general parameters window: codes of the option groups and grouping boxes, the
// three long texts that exclude each other, the row written on quitting with full
// rights only, and a write that fails reported with the window left open.
#include "support/plansession.h"

#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/etat.h"
#include "techdata/fparplan.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using techdata::FPARPLAN;

namespace {

// The one prompt expected from a quit with full rights, compared as a whole, so the \r counts too.
// It is expected even when the user changed nothing, as in the "only looked" row of
// otherStationChangesKept_data.
const QString Redemarrer = QStringLiteral("Si certains paramètres ont été modifiés, \r"
                                          "vous devez redémarrer le programme pour qu'ils soient pris en compte");

} // namespace

// Each test, and each row of a data test, gets its own database family and session. The usual path
// is to seed TPAR with poser, open the window, act on it, quit, then read the table back with
// stocke. Called once the window is open, poser plays the part of another station.
class tst_fparplan : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Built from *m_famille, so it is declared after it: members are destroyed in reverse order,
    // and the session goes first.
    std::optional<fixture::PlanSession> m_session;

    db::Value stocke(const QString &champ) const
    {
        // A column name cannot be a bound parameter, so it is spliced into the text. With no WHERE
        // clause, the tests count on TPAR holding a single row.
        return m_session->base().scalar(QStringLiteral("SELECT %1 FROM TPAR").arg(champ));
    }
    // The value is bound, so text, a boolean, a number or Null all go through unchanged. The
    // UPDATE changes an existing row and would do nothing on an empty TPAR.
    void poser(const QString &champ, const db::Value &v)
    {
        m_famille->execute(m_famille->family().planPath, QStringLiteral("UPDATE TPAR SET %1 = ?").arg(champ), {v});
    }

private slots:
    void init()
    {
        // Keeps default number and date formatting the same whatever the machine's regional
        // settings.
        QLocale::setDefault(QLocale::c());
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_session.emplace(*m_famille);
    }
    void cleanup()
    {
        // Reverse order of init: the session ends before the family it was built from.
        m_session.reset();
        m_famille.reset();
    }

    void codesAtOpening_data()
    {
        QTest::addColumn<QString>("regroupement");
        QTest::addColumn<QString>("importation");
        QTest::addColumn<bool>("parAffaire");
        QTest::addColumn<bool>("parPriorite");
        // Index of the option expected ticked in BXO_ImportDef: 0 for "A", 1 for "S" and for
        // whatever is not recognised.
        QTest::addColumn<int>("origine");
        QTest::addColumn<QString>("importationQuittee");
        QTest::newRow("by priority, jobs") << "P" << "A" << false << true << 0 << "A";
        QTest::newRow("by job, stock needs") << "A" << "S" << true << false << 1 << "S";
        QTest::newRow("none, empty origin becomes stock needs") << " " << "" << false << false << 1 << "S";
        // "X" ticks option 1, and quitting then stores "S" without any click from the user.
        QTest::newRow("unknown origin becomes stock needs") << "" << "X" << false << false << 1 << "S";
    }
    void codesAtOpening()
    {
        QFETCH(QString, regroupement);
        QFETCH(QString, importation);
        QFETCH(bool, parAffaire);
        QFETCH(bool, parPriorite);
        QFETCH(int, origine);
        QFETCH(QString, importationQuittee);
        // Both codes must be stored before the window is built, since the boxes are checked as
        // soon as it shows.
        poser(QStringLiteral("TPAR_RegroupDef"), regroupement);
        poser(QStringLiteral("TPAR_ImportDef"), importation);
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.SSTab1->currentIndex(), 0);
        QCOMPARE(w.BXK_RegroupAfs->isChecked(), parAffaire);
        QCOMPARE(w.BXK_RegroupPrior->isChecked(), parPriorite);
        QVERIFY(w.BXO_ImportDef[origine]->isChecked());
        QVERIFY(w.Quitter());
        QCOMPARE(m_session->prompts->texts(), QStringList{Redemarrer});
        QCOMPARE(stocke(QStringLiteral("TPAR_ImportDef")).toString(), importationQuittee);
        // Unlike the import code, the grouping code is not normalised: " " and "" both leave the
        // two boxes clear, and each comes back as it was.
        QCOMPARE(stocke(QStringLiteral("TPAR_RegroupDef")).toString(), regroupement);
    }

    void groupingBoxesExcludeEachOther()
    {
        // Starts with the priority box ticked, so that the first click below has something to
        // clear.
        poser(QStringLiteral("TPAR_RegroupDef"), QStringLiteral("P"));
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab1->setCurrentIndex(3);
        // Clicks 5 pixels from the left edge, on the tick mark: the centre of a wide check box can
        // fall outside its active area.
        QTest::mouseClick(w.BXK_RegroupAfs, Qt::LeftButton, {}, QPoint(5, w.BXK_RegroupAfs->height() / 2));
        QVERIFY(!w.BXK_RegroupPrior->isChecked());
        QCOMPARE(w.CTX_RegroupDef->text(), QStringLiteral("A"));
        QTest::mouseClick(w.BXK_RegroupAfs, Qt::LeftButton, {}, QPoint(5, w.BXK_RegroupAfs->height() / 2));
        // Neither box ticked gives one blank, not an empty text.
        QCOMPARE(w.CTX_RegroupDef->text(), QStringLiteral(" "));
        // With the first two arguments false, a true third one still gives "A".
        QCOMPARE(techdata::Code_Regroupement(false, false, true), QStringLiteral("A"));
    }

    void longTextsExcludeEachOther()
    {
        // Two of the three texts start ticked together, so ticking the third must clear both and
        // not just one.
        poser(QStringLiteral("TPAR_ImprDescrArti"), true);
        poser(QStringLiteral("TPAR_ImprInstrOF"), true);
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab1->setCurrentIndex(1);
        QCheckBox *detail = w.caseDe(QStringLiteral("TPAR_ImprDetailopeAfs"));
        QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(5, detail->height() / 2));
        QVERIFY(detail->isChecked());
        QVERIFY(!w.caseDe(QStringLiteral("TPAR_ImprDescrArti"))->isChecked());
        QVERIFY(!w.caseDe(QStringLiteral("TPAR_ImprInstrOF"))->isChecked());
        QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(5, detail->height() / 2));
        QVERIFY(!detail->isChecked());
        // Unticking does not bring back what the ticking cleared.
        QVERIFY(!w.caseDe(QStringLiteral("TPAR_ImprDescrArti"))->isChecked());
    }

    void typedValuesWrittenOnQuit()
    {
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CTX_TITRESOC->setFocus();
        QTest::keyClicks(w.CTX_TITRESOC, QStringLiteral("Ateliers Reunis"));
        w.SSTab1->setCurrentIndex(4);
        // Letters never reach a chart field.
        QTest::keyClicks(w.CTX_Graph_Maxjours, QStringLiteral("9a0"));
        QCOMPARE(w.CTX_Graph_Maxjours->text(), QStringLiteral("90"));
        // Goes through the button, where other tests call Quitter directly, so the closing of the
        // window is covered as well.
        QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        QCOMPARE(m_session->prompts->texts(), QStringList{Redemarrer});
        QVERIFY(!w.isVisible());
        QCOMPARE(stocke(QStringLiteral("TPAR_TITRESOC")).toString(), QStringLiteral("Ateliers Reunis"));
        QCOMPARE(stocke(QStringLiteral("TPAR_Graph_Maxjours")).toLong(), 90);
        // The copies taken at start keep their value until the next start.
        QVERIFY(shell::Parametres.Par_TitreSoc != QStringLiteral("Ateliers Reunis"));
    }

    void failedWriteKeepsTheWindowOpen()
    {
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.CTX_TITRESOC, QStringLiteral("Nouveau nom"));
        // The data base refuses the row while the window is open.
        m_famille->execute(m_famille->family().planPath,
                           QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON TPAR BEGIN SELECT RAISE(ABORT, 'refus'); END"));
        // The trigger aborts each UPDATE of TPAR, so Quitter returns false.
        QVERIFY(!w.Quitter());
        // Must go before the second attempt, which would otherwise fail the same way.
        m_famille->execute(m_famille->family().planPath, QStringLiteral("DROP TRIGGER refus"));
        // A single prompt: the restart notice must not follow a failed write.
        QCOMPARE(m_session->prompts->texts().size(), 1);
        QVERIFY(m_session->prompts->texts().first().contains(QStringLiteral("Erreur de saisie, les données n'ont pas été enregistrées.")));
        QVERIFY(w.isVisible());
        QCOMPARE(w.CTX_TITRESOC->text(), QStringLiteral("Nouveau nom"));
        // Relies on the fixture leaving the title Null; a value here would mean that the refused
        // row was written.
        QVERIFY(stocke(QStringLiteral("TPAR_TITRESOC")).isNull());
        // Once the data base accepts it, quitting writes.
        QVERIFY(w.Quitter());
        QCOMPARE(stocke(QStringLiteral("TPAR_TITRESOC")).toString(), QStringLiteral("Nouveau nom"));
    }

    // Another station changes the parameters while the window is open: quitting writes
    // what the user changed here and keeps the other station's changes to the rest, a
    // yes/no field empty at the opening (shown unticked) included.
    void otherStationChangesKept_data()
    {
        QTest::addColumn<bool>("saisie"); // the user changes a field too
        QTest::addColumn<bool>("videOuvert"); // a yes/no field is Null at the opening
        QTest::newRow("only looked") << false << false;
        QTest::newRow("changed another field") << true << false;
        QTest::newRow("yes/no field empty at opening") << false << true;
    }
    void otherStationChangesKept()
    {
        QFETCH(bool, saisie);
        QFETCH(bool, videOuvert);
        const QString pieces = QStringLiteral("TPAR_ImprPieces");
        if (videOuvert)
            poser(pieces, db::Value());
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        poser(QStringLiteral("TPAR_TITRESOC"), QStringLiteral("Autre poste"));
        // Flips what the box shows instead of writing a constant, so the stored value differs from
        // the screen whatever the fixture holds.
        poser(QStringLiteral("TPAR_STKIN"), !w.caseDe(QStringLiteral("TPAR_STKIN"))->isChecked());
        poser(QStringLiteral("TPAR_Graph_Maxjours"), 77);
        if (videOuvert) {
            // The box shows a Null as it shows false. If quitting took that false for a user's
            // change, it would overwrite the true stored on the next line.
            QVERIFY(!w.caseDe(pieces)->isChecked());
            poser(pieces, true);
        }
        if (saisie) {
            w.CTX_LIBUSER1->setFocus();
            QTest::keyClicks(w.CTX_LIBUSER1, QStringLiteral("Couleur"));
        }
        QVERIFY(w.Quitter());
        QCOMPARE(m_session->prompts->texts(), QStringList{Redemarrer});
        QCOMPARE(stocke(QStringLiteral("TPAR_TITRESOC")).toString(), QStringLiteral("Autre poste"));
        // The box still shows the state at opening: if it was unticked, the other station stored
        // true, and true must remain.
        QCOMPARE(stocke(QStringLiteral("TPAR_STKIN")).toBool(), !w.caseDe(QStringLiteral("TPAR_STKIN"))->isChecked());
        QCOMPARE(stocke(QStringLiteral("TPAR_Graph_Maxjours")).toLong(), 77);
        // Without typing, Null and empty text both pass, as QString compares them equal.
        QCOMPARE(stocke(QStringLiteral("TPAR_LibUser1")).toString(), saisie ? QStringLiteral("Couleur") : QString());
        if (videOuvert)
            QCOMPARE(stocke(pieces).toBool(), true);
    }

    void readOnlyQuitWritesNothing()
    {
        m_session->setProfile(QStringLiteral("LECTEUR"));
        // Level 1 is set before the window is built, and Niveau_Acces is expected to reflect it.
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_PARAM"), 1));
        FPARPLAN w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Niveau_Acces, short(1));
        // setText works even on a read-only field, so there is a changed value that quitting could
        // wrongly write.
        w.CTX_TITRESOC->setText(QStringLiteral("Rien"));
        QVERIFY(w.Quitter());
        // Not even the restart notice, since nothing was saved.
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QVERIFY(stocke(QStringLiteral("TPAR_TITRESOC")).isNull());
    }
};

// Supplies main with the QApplication that widgets need, and runs init and cleanup around each
// test row.
QTEST_MAIN(tst_fparplan)
#include "tst_fparplan.moc"
