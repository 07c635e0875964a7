// The order window's deletion and labour detail driven as a user would: the question, the
// order gone with its stock undone, the order shown after it, the refusals, the rights;
// the labour panel opened and closed.

#include "composantsfixture.h"
#include "orders/forfa.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "support/basesof.h"
#include "support/runstate.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace orders;

// Drives a real FORFA window over seeded planning and stock data, then compares the list, the
// fields, the tables and the prompts with what is expected. A test seeds its orders with ordres,
// alters them by SQL where needed, and only then opens the window, since the window has to find
// the data in place. A change made by SQL after the opening plays the other station. Answers to
// prompts are set before the action that asks. The session, the run state and the window live for
// one test or data row: init builds the first two, ouvre the window, and cleanup removes them.
class tst_forfa_suppression : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;
    // Built on the session, so it is declared after it and reset before it.
    std::optional<fixture::RunState> m_etat;
    // Owned by the test and deleted in cleanup; null until ouvre has run, which delete accepts.
    FORFA *w = nullptr;

    // Valid from init to cleanup only, as it dereferences the session pointer.
    fixture::ComposantsSession &f() { return *m_family; }
    // Holds the prompts since init, so comparing the whole list also proves that nothing else was
    // asked.
    QStringList messages() const { return m_family->prompts->texts(); }
    int bips() const { return m_family->prompts->beeps(); }
    QString plan() const { return m_family->family().planPath; }
    // Compared character for character with the prompt, accents included.
    const QString confirmer = QStringLiteral("Confirmer la suppression (OF et planning associé)");

    // Call it after the orders are seeded and after any profile or menu marks are set.
    void ouvre()
    {
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        w->show();
        // Clicks, visibility checks and grid geometry need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Orders 000001 to n of product P; 000002 takes 3 of A and reserves 5 more.
    void ordres(int n)
    {
        // P is the article the orders make, A the component; articlesStock then reads A as
        // "A|20|5" and P as "P|1000|0".
        f().articles({"P:F"});
        f().stocke("A", 20, 5);
        // The number is padded with zeros to six digits, so 2 gives 000002.
        for (int i = 1; i <= n; ++i)
            f().ordre(QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("P"), 4.0);
        // AFF comes back in the stock movement that supprime expects when 000002 is deleted.
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_IMPUT = 'AFF'"));
        // Only 000002 has a component line, and only from two orders up: 8 needed, of which 3 are
        // issued and 5 still reserved. Deleting any other order must therefore leave A as it was.
        if (n >= 2)
            f().insert(plan(), QStringLiteral("TOFA_MAT"),
                       fixture::Champs{{"TOFA_MAT_NUMOF", "000002"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_POSTE", ""},
                                       {"TOFA_MAT_QTE", 8.0}, {"TOFA_MAT_QTERES", 5.0}, {"TOFA_MAT_QTEOUT", 3.0},
                                       {"TOFA_MAT_QTECONS", 0.0}});
    }
    // Grid columns and rows count from 1, column first; column 1 holds the order number.
    QStringList numeros() const
    {
        QStringList out;
        for (int r = 1; r <= w->DBG_Liste->grid()->rowCount(); ++r)
            out << w->DBG_Liste->text(1, r);
        return out;
    }

private slots:
    // The session comes first because the run state is built from it; each data row starts again
    // from new data.
    void init()
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre());
    }
    // Runs after a failed test too. The window goes first, while the session it works on still
    // exists, and the session goes last.
    void cleanup()
    {
        delete w;
        w = nullptr;
        // The marks are reached through a global function and not through the session, so those
        // set by lecteurNeSupprimePas are cleared here for the next test.
        shell::Marques_Menu().effacer();
        m_etat.reset();
        m_family.reset();
    }

    // Asked first; once deleted the list shows the order that took its row, or the new last.
    void supprime_data()
    {
        QTest::addColumn<int>("nombre");       // orders in the list, highest number first
        QTest::addColumn<int>("rang");         // the row deleted
        QTest::addColumn<bool>("fiche");       // from the record tab
        QTest::addColumn<QStringList>("reste");
        QTest::addColumn<QString>("montre");   // the order shown after
        // With the highest number first, row 2 of three is 000002; once it is gone 000001 moves up
        // into row 2 and is shown.
        QTest::newRow("middle row, list tab") << 3 << 2 << false << QStringList{"000003", "000001"} << "000001";
        QTest::newRow("middle row, record tab") << 3 << 2 << true << QStringList{"000003", "000001"} << "000001";
        // Nothing follows row 3, so the order shown is the one on the new last row, 000002.
        QTest::newRow("last row: the new last") << 3 << 3 << false << QStringList{"000003", "000002"} << "000002";
        QTest::newRow("the only order: an empty list") << 1 << 1 << true << QStringList{} << "";
    }
    void supprime()
    {
        QFETCH(int, nombre);
        QFETCH(int, rang);
        QFETCH(bool, fiche);
        ordres(nombre);
        ouvre();
        w->DBG_Liste->setActiveCell(1, rang);
        if (fiche)
            w->Ouvre_Fiche(rang);
        // Read before the deletion, as the window shows another order afterwards.
        const QString numero = w->numeroCourant();
        QVERIFY(w->Cmd_Delete->isEnabled());
        // The prompt opens while the click is being handled, so its answer must be ready
        // beforehand.
        f().prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_Delete, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{confirmer});
        QTEST(numeros(), "reste");
        QTEST(w->CTX_OFA_NumOF->text(), "montre");
        // The deletion leaves the user on the tab it was started from: 1 for the record, 0 for the
        // list.
        QCOMPARE(w->SST_Onglet->currentIndex(), fiche ? 1 : 0);
        QCOMPARE(f().open(plan()).scalar("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?", {numero}).toLong(), 0);
        // The issue of 000002 back in stock, its reservation released.
        const QString d = QDate::currentDate().toString(Qt::ISODate);
        // For 000002 the first figure of A regains the 3 issued and the 5 reserved, 20 + 3 + 5 =
        // 28, and the reserved figure falls from 5 to 0. The other orders have no component line,
        // so A stays at 20 and 5.
        const QStringList articles = numero == u"000002" ? QStringList{"A|28|0", "P|1000|0"}
                                                          : QStringList{"A|20|5", "P|1000|0"};
        QCOMPARE(f().articlesStock(), articles);
        // Undoing the issue writes one movement of -3 under the order's number; releasing the
        // reservation writes none.
        QCOMPARE(f().sorties(), numero == u"000002" ? QStringList{"A|-3|000002|AFF|" + d} : QStringList{});
    }

    // Row 1 is 000002, the order with an issue and a reservation, so a deletion carried out in
    // spite of the No would show in A's figures.
    void nonGardeTout()
    {
        ordres(2);
        ouvre();
        w->DBG_Liste->setActiveCell(1, 1);
        f().prompts->answer(ui::Answer::No);
        w->Supprimer();
        QCOMPARE(messages(), QStringList{confirmer});
        QCOMPARE(numeros(), (QStringList{"000002", "000001"}));
        QCOMPARE(f().articlesStock(), (QStringList{"A|20|5", "P|1000|0"}));
    }

    // A new order being entered, or no order at all: a beep, the focus moved, nothing asked.
    void refus()
    {
        ordres(1);
        ouvre();
        // A widget can only report the focus when its window is the active one.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Ajouter();
        w->Supprimer();
        QCOMPARE(bips(), 1);
        QVERIFY(w->CTX_OFA_Date->hasFocus());
        // Leaving the entry brings back 000001, which the next call deletes to empty the list.
        w->Annuler();
        f().prompts->answer(ui::Answer::Yes);
        w->Supprimer();
        QCOMPARE(numeros(), QStringList{});
        w->Supprimer();
        // Beeps add up over the test: one during the entry, one on the empty list, none for the
        // deletion that went through.
        QCOMPARE(bips(), 2);
        QVERIFY(w->Cmd_ADD->hasFocus());
        // Three calls to Supprimer gave one question, for the only call that had an order to
        // delete.
        QCOMPARE(messages(), QStringList{confirmer});
    }

    // Enabled for a never-closed order only, and never during the issue mode.
    void boutonSelonEtat()
    {
        ordres(2);
        // 000001 is on row 2, as the list starts with the highest number.
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'P' WHERE TOFA_NumOF = '000001'"));
        ouvre();
        w->Ouvre_Fiche(2);
        QVERIFY(!w->Cmd_Delete->isEnabled());
        // Called directly because a disabled button ignores clicks: the method has to refuse by
        // itself, with a beep and no question.
        w->Supprimer();
        QCOMPARE(bips(), 1);
        QCOMPARE(messages(), QStringList{});
        w->SST_Onglet->setCurrentIndex(0);
        w->Ouvre_Fiche(1);
        QVERIFY(w->Cmd_Delete->isEnabled());
        w->Destocker();
        QVERIFY(w->modeDestockage());
        QVERIFY(!w->Cmd_Delete->isEnabled());
        // Leaving the issue mode gives the button back without the order being opened again.
        w->Annule_Destock();
        QVERIFY(w->Cmd_Delete->isEnabled());
    }

    // On the list tab the button follows the row the user selects, whatever order the
    // record tab showed last. Rows: 000003 totally closed, 000002 open, 000001 partly closed.
    void boutonSelonLigneDeLaListe_data()
    {
        QTest::addColumn<int>("fiche"); // the row shown in the record tab first, 0 none
        QTest::addColumn<int>("rang");  // the row then clicked in the list
        QTest::addColumn<bool>("actif");
        QTest::newRow("window opened on a totally closed order") << 0 << 1 << false;
        QTest::newRow("open order clicked") << 0 << 2 << true;
        QTest::newRow("partly closed order clicked") << 0 << 3 << false;
        QTest::newRow("open order after a closed one was shown") << 1 << 2 << true;
        QTest::newRow("closed order after an open one was shown") << 2 << 1 << false;
    }
    void boutonSelonLigneDeLaListe()
    {
        QFETCH(int, fiche);
        QFETCH(int, rang);
        ordres(3);
        // Both states are written before the window opens, so the list reads them at its first
        // loading.
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'T' WHERE TOFA_NumOF = '000003'"));
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = 'P' WHERE TOFA_NumOF = '000001'"));
        ouvre();
        // Showing a record and coming back leaves the window with an order other than the one
        // clicked next, which the button must not follow.
        if (fiche > 0) {
            w->Ouvre_Fiche(fiche);
            w->SST_Onglet->setCurrentIndex(0);
        }
        grid::GridView *g = w->DBG_Liste;
        // The model counts rows from 0 and the grid from 1, hence rang - 1. The cell's rectangle
        // is in viewport coordinates, so the click goes to the viewport.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(rang - 1, 0)).center());
        // Makes sure the click reached the intended row before the button is judged.
        QCOMPARE(g->activeRow(), rang);
        QTEST(w->Cmd_Delete->isEnabled(), "actif");
    }

    // Another station closed or removed the order once the list showed it open: the
    // deletion is refused with the order's number, nothing moves in stock, and the list
    // shows the orders as they now are.
    void changeAilleurs_data()
    {
        QTest::addColumn<QString>("ailleurs");
        QTest::addColumn<QString>("raison");
        QTest::addColumn<QStringList>("reste");
        QTest::addColumn<QString>("etat"); // the state shown on the list's first row
        QTest::addColumn<bool>("actif");
        // The order stays in the list, now with its state P, and the button goes off.
        QTest::newRow("closed") << "UPDATE TOFA SET TOFA_EtatCloture = 'P' WHERE TOFA_NumOF = '000002'"
                                << "L'OF n° 000002 a été clôturé par un autre poste."
                                << QStringList{"000002", "000001"} << "P" << false;
        // 000001 takes the first row; it is open, so its state is empty and the button is on.
        QTest::newRow("removed") << "DELETE FROM TOFA WHERE TOFA_NumOF = '000002'"
                                 << "L'OF n° 000002 a été supprimé par un autre poste." << QStringList{"000001"}
                                 << "" << true;
    }
    void changeAilleurs()
    {
        QFETCH(QString, ailleurs);
        QFETCH(QString, raison);
        ordres(2);
        ouvre();
        grid::GridView *g = w->DBG_Liste;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
        QVERIFY(w->Cmd_Delete->isEnabled());
        // Done after the list was read, so the window still believes 000002 is open and asks its
        // question.
        f().execute(plan(), ailleurs);
        f().prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_Delete, Qt::LeftButton);
        // The confirmation comes first, then the refusal: the change is only found out once the
        // user has said yes.
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages().at(1),
                 QStringLiteral("Cmd_Delete : Les données ont été modifiées par un autre poste depuis leur lecture : "
                                "rien n'a été enregistré. Relisez-les, puis refaites votre modification.\n"
                                "(Détail : ")
                     + raison + QStringLiteral(")\r\nL'OF n° 000002 n'a pas été supprimé."));
        QTEST(numeros(), "reste");
        // Holds for the removed order too, since the SQL touches TOFA alone and the refused
        // deletion must not undo the issue.
        QCOMPARE(f().articlesStock(), (QStringList{"A|20|5", "P|1000|0"}));
        QTEST(g->text(10, 1).trimmed(), "etat");
        QTEST(w->Cmd_Delete->isEnabled(), "actif");
    }

    // The right to delete is checked on both tabs and in Supprimer itself. The Yes prepared here
    // must go unused: a beep, no question, both orders kept.
    void lecteurNeSupprimePas()
    {
        ordres(2);
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        // The marks are applied for the profile just set, and before the window opens.
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        QVERIFY(!w->Cmd_Delete->isEnabled());
        w->Ouvre_Fiche(1);
        QVERIFY(!w->Cmd_Delete->isEnabled());
        f().prompts->answer(ui::Answer::Yes);
        w->Supprimer();
        QCOMPARE(bips(), 1);
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(numeros(), (QStringList{"000002", "000001"}));
    }

    // The labour panel holds its times as it shows them, with two decimals.
    void tempsCommeAffiches_data()
    {
        QTest::addColumn<double>("tmpPie");
        QTest::addColumn<QString>("qte");
        QTest::addColumn<QList<double>>("heures"); // booked for the order in the section
        QTest::addColumn<double>("gamme");
        QTest::addColumn<double>("releve");
        // 0.5 per piece for 12.5 pieces gives 6.25.
        QTest::newRow("two decimals") << 0.5 << "12,5" << QList<double>{2.5} << 6.25 << 2.5;
        QTest::newRow("four decimals booked") << 0.5 << "2" << QList<double>{0.6667} << 1.0 << 0.67;
        // 1.25 + 0.3333 = 1.5833, held as 1.58.
        QTest::newRow("two bookings summed") << 0.5 << "2" << QList<double>{1.25, 0.3333} << 1.0 << 1.58;
        QTest::newRow("routing time per piece") << 0.3333 << "1" << QList<double>{1.0} << 0.33 << 1.0;
    }
    void tempsCommeAffiches()
    {
        QFETCH(double, tmpPie);
        QFETCH(QString, qte);
        QFETCH(QList<double>, heures);
        QFETCH(double, gamme);
        QFETCH(double, releve);
        ordres(1);
        // The same 00 as in TGAM_VarGam below, so that the order and its routing row agree.
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_VarGam = '00'"));
        f().insert(plan(), QStringLiteral("TSEC"), fixture::Champs{{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}});
        f().insert(plan(), QStringLiteral("TGAM"),
                   fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                   {"TGAM_CodSec", "MON"}, {"TGAM_TmpPrep", 0.0}, {"TGAM_TmpPie", tmpPie}});
        // The bookings share date, order and section; the operator code, OP0 then OP1, tells them
        // apart.
        for (int i = 0; i < heures.size(); ++i) // one operator each
            f().insert(plan(), QStringLiteral("THEU"),
                       fixture::Champs{{"THEU_Date", QDate(2024, 3, 4)}, {"THEU_CodOpe", QStringLiteral("OP%1").arg(i)},
                                       {"THEU_NumAff", "000001"}, {"THEU_CodSec", "MON"},
                                       {"THEU_NbrHRea", heures.at(i)}});
        ouvre();
        w->Ouvre_Fiche(1);
        // The panel works from the quantity in the field, not from the 4 stored by ordres: 12,5
        // gives 6.25 where 4 would give 2.
        w->CTX_OFA_Qte->setText(qte);
        w->Detail_MO();
        QCOMPARE(w->DBG_VisuMO->grid()->rowCount(), 1);
        // cell gives the value held and text the one displayed; both are checked, so a value
        // rounded on display only would fail.
        QCOMPARE(w->DBG_VisuMO->grid()->cell(2, 1).toDouble(), gamme);
        QCOMPARE(w->DBG_VisuMO->grid()->cell(3, 1).toDouble(), releve);
        QCOMPARE(w->DBG_VisuMO->text(3, 1), QString::number(releve, 'f', 2));
    }

    // The labour panel on the record tab: filled at each opening, closed by Esc or its button.
    void detailMainOeuvre()
    {
        ordres(1);
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_VarGam = '00'"));
        f().insert(plan(), QStringLiteral("TSEC"), fixture::Champs{{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}});
        f().insert(plan(), QStringLiteral("TGAM"),
                   fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                   {"TGAM_CodSec", "MON"}, {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.5}});
        f().insert(plan(), QStringLiteral("THEU"),
                   fixture::Champs{{"THEU_Date", QDate(2024, 3, 4)}, {"THEU_CodOpe", "OP1"}, {"THEU_NumAff", "000001"},
                                   {"THEU_CodSec", "MON"}, {"THEU_NbrHRea", 2.5}});
        ouvre();
        QVERIFY(w->Cmd_DetMDO->isHidden()); // record tab only
        w->Ouvre_Fiche(1);
        QVERIFY(w->Cmd_DetMDO->isVisible());
        w->CTX_OFA_Qte->setText(QStringLiteral("12,5"));
        QTest::mouseClick(w->Cmd_DetMDO, Qt::LeftButton);
        QVERIFY(w->FRM_VisuMO->isVisible());
        QCOMPARE(w->DBG_VisuMO->grid()->rowCount(), 1);
        QCOMPARE(w->DBG_VisuMO->text(1, 1), QStringLiteral("Montage"));
        // Preparation 1 plus 12.5 pieces at 0.5 each: 1 + 6.25 = 7.25.
        QCOMPARE(w->DBG_VisuMO->grid()->cell(2, 1).toDouble(), 7.25);
        QCOMPARE(w->DBG_VisuMO->grid()->cell(3, 1).toDouble(), 2.5);
        QVERIFY(w->DBG_VisuMO->column(4).hidden);
        // The panel shows its three columns whole, with no sideways scrolling.
        QVERIFY(w->DBG_VisuMO->horizontalHeader()->length() <= w->DBG_VisuMO->viewport()->width());
        w->DBG_VisuMO->setFocus();
        // The key is sent to the grid, which holds the focus, and must still close the panel
        // around it.
        QTest::keyClick(w->DBG_VisuMO, Qt::Key_Escape);
        QVERIFY(!w->FRM_VisuMO->isVisible());
        // A quantity that is not a number keeps the panel closed and gives one message, headed by
        // the button's name.
        w->CTX_OFA_Qte->setText(QStringLiteral("douze"));
        w->Detail_MO();
        QVERIFY(!w->FRM_VisuMO->isVisible());
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().at(0).startsWith(QStringLiteral("Cmd_DetMDO : ")));
        // The refusal must not block the next opening once the quantity can be read.
        w->CTX_OFA_Qte->setText(QStringLiteral("1"));
        w->Detail_MO();
        QVERIFY(w->FRM_VisuMO->isVisible());
        QTest::mouseClick(w->CMD_FermerVisuMO, Qt::LeftButton);
        QVERIFY(!w->FRM_VisuMO->isVisible());
    }
};

// The window is made of widgets, so the test needs a full QApplication.
QTEST_MAIN(tst_forfa_suppression)
#include "tst_forfa_suppression.moc"
