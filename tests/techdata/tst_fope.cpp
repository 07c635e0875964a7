// The operators window driven as a user would: active operators first, the protected
// operator "****", rates that must be numbers the cell shows whole, the button column skipped when moving
// right, F12, the row button, the row being typed written on quitting, and a read-only
// entry.
#include "support/gridinput.h"
#include "support/plansession.h"

#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/twips.h"
#include "techdata/fope.h"

#include <QPushButton>
#include <QTest>

using grid::GridView;
using techdata::FOPE;

using fixture::cliquerEnTete;
using fixture::taper;

namespace {

// Builds one TOPE row as column and value pairs for the fixture's insert. TOPE_CoutHVente is not
// among them, so tests on the sale rate read its starting value from the table instead of assuming
// one.
fixture::Champs ope(const char *code, const char *nom, bool actif, double cout)
{
    return {{QStringLiteral("TOPE_CodOpe"), QString::fromLatin1(code)},
            {QStringLiteral("TOPE_NomOpe"), QString::fromLatin1(nom)},
            {QStringLiteral("TOPE_Actif"), actif},
            {QStringLiteral("TOPE_CoutHRevient"), cout}};
}

} // namespace

// Each test opens its own window on five fresh rows and checks both the grid and the table behind
// it. Grid positions count from 1, column first, and are written into the tests as the window
// shows them: row 1 is "****", 2 is ABEL, 3 is ZOE, 4 is BRUN and 5 is PROU. Adding a fixture row
// or changing its code or active flag shifts these numbers and breaks most tests here.
class tst_fope : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    // Built from *m_famille, so it must be created after it and go before it. Declaring it second
    // gives the same order if the members are destroyed without cleanup().
    std::optional<fixture::PlanSession> m_session;

    // Reads one column of one operator straight from the table, so a test sees what was written
    // and not what the grid shows. The column name is spliced into the SQL because a placeholder
    // cannot stand for a column; the code is bound.
    db::Value champ(const QString &champ, const QString &code) const
    {
        return m_session->base().scalar(QStringLiteral("SELECT %1 FROM TOPE WHERE TOPE_CodOpe = ?").arg(champ), {code});
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so a rate stored by
    // one case never reaches the next.
    void init()
    {
        // Fixes the default locale whatever the machine uses. The tests type decimals both ways,
        // "42.5" and "44,5", and expect both to be read.
        QLocale::setDefault(QLocale::c());
        m_famille = std::make_unique<fixture::FixtureFamily>();
        // The rows go in neither by code nor by active flag, so the order checked later has to
        // come from the window and not from insertion.
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TOPE"),
                          QList<fixture::Champs>{ope("ZOE", "ZOLA", true, 30), ope("PROU", "ROUX", false, 41),
                                                 ope("****", "LANCEMENT", true, 0), ope("ABEL", "ABEL", true, 35),
                                                 ope("BRUN", "BRUN", false, 33)});
        m_session.emplace(*m_famille);
    }
    void cleanup()
    {
        // The session goes first because it was built on the family.
        m_session.reset();
        m_famille.reset();
    }

    void activeFirstAndProtectedOperator()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        QStringList codes;
        for (int r = 1; r <= g->maxRows(); ++r)
            codes << g->text(1, r);
        // Active operators come first, then codes ascend within each group. ZOE before BRUN shows
        // that the flag outranks the code.
        QCOMPARE(codes, (QStringList{QStringLiteral("****"), QStringLiteral("ABEL"), QStringLiteral("ZOE"),
                                     QStringLiteral("BRUN"), QStringLiteral("PROU")}));
        QTRY_VERIFY(g->grid()->isLocked(1, 1));
        cliquerEnTete(g, 1);
        // Without a selected row the Delete key below could do nothing for the wrong reason, and
        // the test would still pass.
        QVERIFY(g->isBlockSelected());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QVERIFY(!champ(QStringLiteral("TOPE_NomOpe"), QStringLiteral("****")).isNull());
    }

    void ratesAreNumbers_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<double>("stocke");
        QTest::newRow("a number") << QStringLiteral("42.5") << 42.5;
        QTest::newRow("a sign") << QStringLiteral("-3.25") << -3.25;
        // 35 is the cost ABEL starts with in init(), so typing "abc" must leave it as it was. In
        // the next case the x is dropped and the digits join up: "4x2" gives 42.
        QTest::newRow("letters never reach the cell") << QStringLiteral("abc") << 35.0;
        QTest::newRow("letters after digits") << QStringLiteral("4x2") << 42.0;
    }
    void ratesAreNumbers()
    {
        QFETCH(QString, saisie);
        QFETCH(double, stocke);
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        taper(g, 7, 2, saisie);
        // Moving to another row is what gets the typed rate written, so the table is read after
        // this step.
        QVERIFY(g->setActiveCell(1, 3));
        QCOMPARE(m_session->prompts->shown().size(), 0);
        const db::Value v = champ(QStringLiteral("TOPE_CoutHRevient"), QStringLiteral("ABEL"));
        // Checks the stored type as well: a rate kept as the text "42.5" would fail here.
        QCOMPARE(v.kind(), db::Value::Kind::Double);
        QCOMPARE(v.toDouble(), stocke);
    }

    // A rate typed with more decimals than it shows, or beyond its range, is refused with
    // a message: the cursor stays in the cell for a correction and nothing is written,
    // also by the quit button; the corrected rate is written.
    void rateBeyondItsCellIsRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("quitter"); // leaves by the quit button instead of a move
        // Each case breaks one rule: 1,555 is in range but has three decimals, while 123456789012
        // has no decimals but exceeds 99 999 999,99.
        QTest::newRow("cost with three decimals") << 7 << QStringLiteral("1,555") << false;
        QTest::newRow("sale rate with three decimals") << 8 << QStringLiteral("12.345") << false;
        QTest::newRow("cost too large") << 7 << QStringLiteral("123456789012") << false;
        QTest::newRow("sale rate too large, quit") << 8 << QStringLiteral("123456789012") << true;
        QTest::newRow("cost with three decimals, quit") << 7 << QStringLiteral("44,125") << true;
    }
    void rateBeyondItsCellIsRefused()
    {
        QFETCH(int, col);
        QFETCH(QString, saisie);
        QFETCH(bool, quitter);
        const QString message = QStringLiteral("Saisie incorrecte : un nombre de -99 999 999,99 à 99 999 999,99 avec "
                                               "deux décimales au plus est attendu.");
        const QString champTaux = col == 7 ? QStringLiteral("TOPE_CoutHRevient") : QStringLiteral("TOPE_CoutHVente");
        // Taken before the window opens, as the reference for "nothing was written"; for the cost
        // column it is 35.
        const double avant = champ(champTaux, QStringLiteral("ABEL")).toDouble();
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        taper(g, col, 2, saisie);
        if (quitter) {
            QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
            QVERIFY(w.isVisible());
        } else {
            // setActiveCell returns false when the move is refused.
            QVERIFY(!g->setActiveCell(1, 3));
        }
        QCOMPARE(m_session->prompts->texts(), QStringList{message});
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(g->activeCol(), col);
        QCOMPARE(champ(champTaux, QStringLiteral("ABEL")).toDouble(), avant);
        // What the cell holds is what the table keeps.
        QCOMPARE(g->grid()->cell(col, 2).toDouble(), avant);
        // The correction is typed in the same cell of the same window, so the count of one message
        // below also proves that 2,5 raised no second one.
        taper(g, col, 2, QStringLiteral("2,5"));
        QVERIFY(g->setActiveCell(1, 3));
        QCOMPARE(m_session->prompts->texts().size(), 1);
        QCOMPARE(champ(champTaux, QStringLiteral("ABEL")).toDouble(), 2.5);
    }

    void duplicateCodeIsRefused()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        QVERIFY(g->setActiveCell(1, g->maxRows()));
        // Down on the last row appends an empty one, taking the grid from 5 rows to 6.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g->maxRows(), 6);
        // Lower case on purpose: "abel" must still clash with the existing ABEL.
        taper(g, 1, 6, QStringLiteral("abel"));
        taper(g, 2, 6, QStringLiteral("DOUBLON"));
        // Leaving row 6 triggers the attempt to write it. The test judges the outcome by the
        // message, the beep and the table, not by this return value.
        g->setActiveCell(1, 1);
        QCOMPARE(m_session->prompts->texts(),
                 QStringList{QStringLiteral("(104): Erreur de saisie, les données n'ont pas été enregistrées.")});
        QCOMPARE(m_session->prompts->beeps(), 1);
        QCOMPARE(m_session->base().scalar(QStringLiteral("SELECT COUNT(*) FROM TOPE")).toLong(), 5);
        // The existing row must not have taken the name DOUBLON either.
        QCOMPARE(champ(QStringLiteral("TOPE_NomOpe"), QStringLiteral("ABEL")).toString(), QStringLiteral("ABEL"));
    }

    // A rate typed and not yet left is written by the quit button, not dropped.
    void quitWritesTheRowBeingTyped()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No move follows the typing, so the click on the quit button is the sole thing that can
        // write the rate.
        taper(w.grille, 7, 2, QStringLiteral("44,5"));
        QTest::mouseClick(w.Cmd_Quitter, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(m_session->prompts->shown().size(), 0);
        QCOMPARE(champ(QStringLiteral("TOPE_CoutHRevient"), QStringLiteral("ABEL")).toDouble(), 44.5);
    }

    void buttonColumnIsSkipped()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridView *g = w.grille;
        // A middle row: on to column 1 of the next row.
        QVERIFY(g->setActiveCell(8, 2));
        // The move to column 9 returns false because the cursor is sent elsewhere. It may land
        // there a little later, hence the polling on the next line.
        QVERIFY(!g->setActiveCell(9, 2));
        QTRY_COMPARE(g->activeRow(), 3);
        QCOMPARE(g->activeCol(), 1);
        // The last row, with a code: a row is appended.
        QVERIFY(g->setActiveCell(8, 5));
        QVERIFY(!g->setActiveCell(9, 5));
        QTRY_COMPARE(g->maxRows(), 6);
        QTRY_COMPARE(g->activeRow(), 6);
        QCOMPARE(g->activeCol(), 1);
    }

    void rowButtonAfterActivationOnly()
    {
        FOPE w(m_session->vue());
        // Emitted before the window is shown, the signal must have no effect.
        emit w.grille->buttonClicked(9, 2);
        QCOMPARE(m_session->prompts->shown().size(), 0);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The same signal counts once loading is over, so the test waits for that before sending
        // it again.
        QTRY_VERIFY(!w.chargement());
        emit w.grille->buttonClicked(9, 2);
        // No document-links program in the fixture family.
        QCOMPARE(m_session->prompts->texts(),
                 QStringList{QStringLiteral(
                     "Cette fonction nécessite le module de gestion des liens documentaire (contacter QUENTARIS)")});
    }

    // Clicking a row's button starts the documents and leaves the active cell where it
    // was, on that row or another, the last one included.
    void rowButtonKeepsTheActiveCell_data()
    {
        QTest::addColumn<int>("activeRow");
        QTest::addColumn<int>("buttonRow");
        QTest::newRow("other row") << 4 << 2;
        QTest::newRow("same row") << 2 << 2;
        // On the last row a move into column 9 would append a row, as buttonColumnIsSkipped shows,
        // so this case gives the final maxRows check its purpose.
        QTest::newRow("last row") << 5 << 5;
    }
    void rowButtonKeepsTheActiveCell()
    {
        QFETCH(int, activeRow);
        QFETCH(int, buttonRow);
        FOPE w(m_session->vue());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!w.chargement());
        GridView *g = w.grille;
        QVERIFY(g->setActiveCell(2, activeRow));
        // The model counts from 0 and the grid from 1, so button row 2 in column 9 is index(1, 8).
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport.
        const QRect bouton = g->visualRect(g->model()->index(buttonRow - 1, 8));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, bouton.center());
        // A cursor move can arrive after the click returns. Polling cannot prove that nothing
        // changes, so the test allows a fixed delay before checking.
        QTest::qWait(50);
        QCOMPARE(m_session->prompts->shown().size(), 1); // the documents were asked for
        QCOMPARE(g->activeRow(), activeRow);
        QCOMPARE(g->activeCol(), 2);
        QCOMPARE(g->maxRows(), 5);
    }

    void f12MaximisesAndRestores()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F12);
        // The window system may apply the new state later, so both changes are polled.
        QTRY_VERIFY(w.isMaximized());
        QTest::keyClick(&w, Qt::Key_F12);
        QTRY_VERIFY(!w.isMaximized());
    }

    // At the window's own size every column shows without scrolling sideways.
    void everyColumnShows()
    {
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The column check below means something at the described size alone, so that size is
        // confirmed first.
        QCOMPARE(w.size(), QSize(shell::Twips_Vers_Pixels(w.description().largeur),
                                 shell::Twips_Vers_Pixels(w.description().hauteur)));
        QVERIFY2(fixture::colonnesDebordent(w.grille) <= 0, qPrintable(QString::number(fixture::colonnesDebordent(w.grille))));
    }

    void readOnlyEntry()
    {
        // The profile and the menu mark are set before the window is built, and the mark's 1 is
        // the level expected in Niveau_Acces.
        m_session->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1));
        FOPE w(m_session->vue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Niveau_Acces, short(1));
        QVERIFY(w.windowTitle().contains(QStringLiteral(" (Lecture seule)")));
        QVERIFY(w.grille->grid()->isLocked(7, 2));
        QVERIFY(w.grille->setActiveCell(7, 2));
        QTest::keyClicks(w.grille, QStringLiteral("99"));
        // Changing row would write the 99 had the cell taken it; the cost must still be 35.
        w.grille->setActiveCell(1, 3);
        QCOMPARE(champ(QStringLiteral("TOPE_CoutHRevient"), QStringLiteral("ABEL")).toDouble(), 35.0);
    }
};

QTEST_MAIN(tst_fope)
#include "tst_fope.moc"
