// The lot choice window driven as a user would: the header and the grid filled from the
// lot lists, a refused entry (three beeps, back to 0, the cursor kept once), F10 and the
// button confirming when the sum makes up the total, the sum message keeping the window
// open, Esc and the button cancelling, the window as the program's lot choice, and an
// exit of a demo lot article spread in it.
//
// To look at the window: xvfb-run -a env QT_QPA_PLATFORM=xcb VESTRAMO_CAPTURE=/tmp/fchxlots.png
// build/tests/stock_tst_fchxlots demoLotArticle   (the window as shown, saved as a picture)
#include "support/gridinput.h"
#include "support/promptsscope.h"
#include "support/stocksession.h"

#include "demo/demodata.h"
#include "stock/sortie.h"

#include "platform/gridview.h"
#include "shell/etat.h"
#include "shell/valeurs.h"
#include "stock/fchxlots.h"
#include "stock/ouvre_stock.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace stock;

namespace {

// Three lots, 3, 7 and 12, with stocks 3, 4 and 0; the first and the last with their entry.
Tab_Lots troisLots()
{
    Tab_Lots lots;
    const qint16 numeros[] = {3, 7, 12};
    const double stocks[] = {3, 4, 0};
    for (int i = 1; i <= 3; ++i) {
        lots.Lot_Etat[i] = numeros[i - 1];
        lots.Lot_Qte[i] = stocks[i - 1];
        lots.Lot_Site[i] = QStringLiteral("S1");
        lots.Lot_Allee[i] = QStringLiteral("A%1").arg(i);
        lots.Lot_Poste[i] = QStringLiteral("P%1").arg(i);
    }
    lots.Lot_IMP1[1] = QStringLiteral("BL-17");
    lots.Lot_IMP2[1] = QStringLiteral("FOURN");
    lots.Lot_Date[1] = db::Value(QDate(2026, 3, 14));
    lots.Lot_Date[2] = db::Value(Lot_Date_Zero); // no entry known
    lots.Lot_Date[3] = db::Value(QDate(2026, 5, 2));
    lots.Lot_Etat[4] = -1;
    return lots;
}

const QString Somme_Fausse = QStringLiteral("La somme des qtés saisies ne correspond pas à la qté globale de la sortie.");

} // namespace

class tst_fchxlots : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;
    Tab_Lots m_lots;
    ParametresStock m_par; // the stock's parameters the window is handed
    std::unique_ptr<FCHXLOTS> m_w;

    ui::ScriptedPrompts &prompts() { return *m_scope->prompts; }

    void ouvre(double qte = 5, const QString &imp1 = {})
    {
        m_w = std::make_unique<FCHXLOTS>(shell::Vue_Etat(), m_lots,
                                         Sortie_A_Repartir{QStringLiteral("VIS-M6"), qte, QStringLiteral("S1"), imp1, m_par});
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }
    void tape(int row, const QString &texte) { fixture::taper(m_w->DBG_ChoixLot, FCHXLOTS::Col_Qte, row, texte); }
    static QWidget *focus() { return QApplication::focusWidget(); }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_par.Par_NbrDec = 3;
        m_par.Par_LabImp1 = QStringLiteral("N° BL");
        m_par.Par_LabImp2.clear();
        m_scope.emplace();
        m_lots = troisLots();
    }
    void cleanup()
    {
        m_w.reset();
        m_scope.reset();
        m_par = {};
        QLocale::setDefault(QLocale::c());
    }

    void showsTheExitAndItsLines()
    {
        ouvre(2.5);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Choix des lots"));
        QCOMPARE(m_w->CTX_Codart->text(), QStringLiteral("VIS-M6"));
        QCOMPARE(m_w->CTX_QteOut->text(), QStringLiteral("2,500"));
        QCOMPARE(m_w->CTX_Site->text(), QStringLiteral("S1"));
        QVERIFY(m_w->CTX_QteOut->isReadOnly());
        grid::GridView *g = m_w->DBG_ChoixLot;
        QCOMPARE(g->maxRows(), 100);
        QCOMPARE(g->maxCols(), 9);
        const QStringList ligne1{"S1", "A1", "P1", "3", "3,000", "0,000", "BL-17", "FOURN", "14/03/2026"};
        for (int col = 1; col <= 9; ++col)
            QCOMPARE(g->text(col, 1), ligne1[col - 1]);
        QCOMPARE(g->text(FCHXLOTS::Col_Lot, 3), QStringLiteral("12"));
        QCOMPARE(g->text(FCHXLOTS::Col_Date, 2), QString()); // no entry found for the lot
        QCOMPARE(g->text(FCHXLOTS::Col_Lot, 4), QString());
        QCOMPARE(g->grid()->headerData(FCHXLOTS::Col_IMP1 - 1, Qt::Horizontal).toString(), QStringLiteral("N° BL"));
        QCOMPARE(g->activeRow(), 1);
        QCOMPARE(g->activeCol(), int(FCHXLOTS::Col_Qte));
        QVERIFY(g->isAncestorOf(focus()) || focus() == g);
        // Only the quantities of the listed lines take an entry.
        QVERIFY(g->grid()->isLocked(FCHXLOTS::Col_Stock, 1));
        QVERIFY(!g->grid()->isLocked(FCHXLOTS::Col_Qte, 3));
        QVERIFY(g->grid()->isLocked(FCHXLOTS::Col_Qte, 4));
    }

    // The caption says which exit the window serves, by its first reference and the
    // stock's caption of that reference.
    void captionNamesTheReference_data()
    {
        QTest::addColumn<QString>("imp1");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("titre");
        QTest::newRow("an order's line") << "000079-010" << "N° OF" << "Choix des lots - N° OF 000079-010";
        QTest::newRow("no caption for the reference") << "000079" << "" << "Choix des lots - Référence 1 000079";
        QTest::newRow("no reference") << "" << "N° OF" << "Choix des lots";
    }
    void captionNamesTheReference()
    {
        QFETCH(QString, imp1);
        QFETCH(QString, libelle);
        m_par.Par_LabImp1 = libelle;
        ouvre(5, imp1);
        QTEST(m_w->windowTitle(), "titre");
    }

    // The total shows at the stock's decimals, whatever binary tail a computed quantity
    // carries.
    void totalAtTheStocksDecimals_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<short>("nbrDec");
        QTest::addColumn<QString>("texte");
        QTest::newRow("sum of 1,01 + 2,02") << 1.01 + 2.02 << short(3) << "3,030";
        QTest::newRow("two decimals") << 3.0300000000000002 << short(2) << "3,03";
        QTest::newRow("whole units") << 4.0 << short(0) << "4";
        QTest::newRow("half up at the decimals") << 1.0005 << short(3) << "1,001";
    }
    void totalAtTheStocksDecimals()
    {
        QFETCH(double, qte);
        QFETCH(short, nbrDec);
        QFETCH(QString, texte);
        m_par.Par_NbrDec = nbrDec;
        ouvre(qte);
        QCOMPARE(m_w->CTX_QteOut->text(), texte);
    }

    // The total as shown is the one the entries are checked against: typed whole on a
    // line of stock 0 it is taken without beeps, and the sum matches.
    void theShownTotalCanBeTyped_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<QString>("texte");
        QTest::newRow("rounded up") << 1.0005 << "1,001";
        QTest::newRow("rounded down") << 1.0004 << "1,000";
        QTest::newRow("binary tail") << 1.01 + 2.02 << "3,030";
    }
    void theShownTotalCanBeTyped()
    {
        QFETCH(double, qte);
        QFETCH(QString, texte);
        ouvre(qte);
        QCOMPARE(m_w->CTX_QteOut->text(), texte);
        tape(3, texte);
        QTest::keyClick(focus(), Qt::Key_F10);
        QCOMPARE(prompts().beeps(), 0);
        QVERIFY(prompts().shown().isEmpty());
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[3], shell::Val_Num(texte));
    }

    // Enter takes the typing down the quantity column: what is typed next lands on the
    // next line's quantity; from the last line the cursor stays.
    void enterGoesDownTheQuantities()
    {
        ouvre();
        grid::GridView *g = m_w->DBG_ChoixLot;
        tape(1, "3");
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(g->activeCol(), int(FCHXLOTS::Col_Qte));
        QCOMPARE(g->activeRow(), 2);
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(focus(), "2");
        QTest::keyClick(focus(), Qt::Key_Enter);
        QCOMPARE(g->activeRow(), 3);
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(g->activeRow(), 3);
        QCOMPARE(g->activeCol(), int(FCHXLOTS::Col_Qte));
        QCOMPARE(g->text(FCHXLOTS::Col_Qte, 2), QStringLiteral("2,000"));
        QCOMPARE(g->text(FCHXLOTS::Col_IMP1, 2), QString());
        QTest::keyClick(focus(), Qt::Key_F10);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
        QCOMPARE(m_lots.Lot_Qte[2], 2.0);
    }

    // An entry above the line's positive stock or above the total: three beeps, back to
    // 0, and the cursor stays in the cell once; the next move goes.
    void refusedEntry_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("texte");
        QTest::newRow("above the line's stock") << 1 << "4";
        QTest::newRow("above the total, enough stock") << 2 << "6";
        QTest::newRow("above the total, stock 0") << 3 << "5,5";
    }
    void refusedEntry()
    {
        QFETCH(int, row);
        QFETCH(QString, texte);
        ouvre();
        tape(row, texte);
        QTest::keyClick(focus(), Qt::Key_Down);
        grid::GridView *g = m_w->DBG_ChoixLot;
        QCOMPARE(prompts().beeps(), 3);
        QCOMPARE(g->text(FCHXLOTS::Col_Qte, row), QStringLiteral("0,000"));
        QCOMPARE(g->activeRow(), row);
        QTRY_VERIFY(g->editMode());
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(g->activeRow(), row + 1);
        QCOMPARE(prompts().beeps(), 3);
    }

    void stockZeroTakesUpToTheTotal()
    {
        ouvre();
        tape(3, "5");
        QTest::keyClick(focus(), Qt::Key_Up);
        QCOMPARE(prompts().beeps(), 0);
        QCOMPARE(m_w->DBG_ChoixLot->activeRow(), 2);
    }

    // 3 on the first line and 2 on the second: F10 typed in the grid, or the button.
    void confirms_data()
    {
        QTest::addColumn<bool>("parF10");
        QTest::newRow("F10 in the grid") << true;
        QTest::newRow("button") << false;
    }
    void confirms()
    {
        QFETCH(bool, parF10);
        ouvre();
        tape(1, "3");
        QTest::keyClick(focus(), Qt::Key_Down);
        tape(2, "2");
        if (parF10)
            QTest::keyClick(focus(), Qt::Key_F10);
        else
            QTest::mouseClick(m_w->Cmd_Terminer, Qt::LeftButton);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        QVERIFY(prompts().shown().isEmpty());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
        QCOMPARE(m_lots.Lot_Qte[2], 2.0);
        QCOMPARE(m_lots.Lot_Qte[3], 0.0);
    }

    // A quantity with four decimals counts as the stock keeps it, as the cell shows it.
    void sumToTheStocksDecimals()
    {
        ouvre();
        tape(1, "2,9995");
        QTest::keyClick(focus(), Qt::Key_Down);
        tape(2, "2");
        QTest::keyClick(focus(), Qt::Key_F10);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
    }

    // A line typed with more decimals than the stock keeps is checked as it is booked:
    // 3,0004 on the lot of 3 is taken (no beep, the cursor moves on) and booked 3.
    void lineCheckedAtTheStocksDecimals()
    {
        ouvre();
        tape(1, "3,0004");
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(prompts().beeps(), 0);
        QCOMPARE(m_w->DBG_ChoixLot->activeRow(), 2);
        tape(2, "2");
        QTest::keyClick(focus(), Qt::Key_F10);
        QVERIFY(prompts().shown().isEmpty());
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
        QCOMPARE(m_lots.Lot_Qte[2], 2.0);
    }

    // Sum 4 for 5: the message, the window stays open; then Esc: every quantity 0.
    void wrongSumThenEscape()
    {
        ouvre();
        tape(1, "3");
        QTest::keyClick(focus(), Qt::Key_Down);
        tape(2, "1");
        QTest::keyClick(focus(), Qt::Key_F10);
        QCOMPARE(prompts().texts(), QStringList{Somme_Fausse});
        QVERIFY(m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0); // as typed, until the cancel
        QTRY_VERIFY(m_w->DBG_ChoixLot->isAncestorOf(focus()) || focus() == m_w->DBG_ChoixLot);
        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_w->result(), int(QDialog::Rejected));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(m_lots.Lot_Qte[i], 0.0);
        QCOMPARE(m_lots.Lot_Etat[4], qint16(-1));
    }

    // Esc cancels at its first press also while the quantity's editor has the focus, as it
    // has from the opening: nothing typed, or a quantity being typed.
    void escapeFromTheEditor_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("at the opening") << "";
        QTest::newRow("while typing") << "3";
    }
    void escapeFromTheEditor()
    {
        QFETCH(QString, texte);
        ouvre();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        if (!texte.isEmpty())
            tape(1, texte);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(focus()) && m_w->DBG_ChoixLot->isAncestorOf(focus()));
        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_w->result(), int(QDialog::Rejected));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(m_lots.Lot_Qte[i], 0.0);
    }

    // A quantity the cell refuses as typed (beyond its range), replacing one typed before,
    // then F10 at once: the window stays open, nothing is handed back, the cursor in the
    // cell; corrected, the choice confirms with what is then typed.
    void refusedAsTypedThenF10_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("bouton"); // the button clicked, else F10
        QTest::newRow("beyond the range") << "99999999999999999" << false;
        QTest::newRow("below the range") << "-99999999999999999" << false;
        QTest::newRow("beyond the range, button") << "99999999999999999" << true;
    }
    void refusedAsTypedThenF10()
    {
        QFETCH(QString, texte);
        QFETCH(bool, bouton);
        ouvre();
        tape(1, "3");
        QTest::keyClick(focus(), Qt::Key_Down);
        tape(2, "2");
        QTest::keyClick(focus(), Qt::Key_Up);
        tape(2, texte);
        if (bouton)
            QTest::mouseClick(m_w->Cmd_Terminer, Qt::LeftButton);
        else
            QTest::keyClick(focus(), Qt::Key_F10);
        QVERIFY(m_w->isVisible());
        QVERIFY(prompts().beeps() > 0);
        QCOMPARE(m_lots.Lot_Qte[2], 4.0); // still the line's stock: no choice handed back
        QCOMPARE(m_w->DBG_ChoixLot->activeRow(), 2);
        // The cell waits with the focus for its correction.
        grid::GridView *g = m_w->DBG_ChoixLot;
        QVERIFY(g->isAncestorOf(focus()) || focus() == g);
        if (bouton) // typed over in the grid, which has the focus back
            QTest::keyClicks(focus(), "2");
        else
            tape(2, "2");
        QTest::keyClick(focus(), Qt::Key_F10);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
        QCOMPARE(m_lots.Lot_Qte[2], 2.0);
    }

    void cancelButton()
    {
        ouvre();
        tape(1, "3");
        QTest::mouseClick(m_w->Cmd_Annuler, Qt::LeftButton);
        QVERIFY(!m_w->isVisible());
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(m_lots.Lot_Qte[i], 0.0);
    }

    // F10 from a button of the window confirms as well.
    void f10FromAnywhere()
    {
        ouvre(3);
        tape(1, "3");
        m_w->Cmd_Annuler->setFocusPolicy(Qt::StrongFocus);
        m_w->Cmd_Annuler->setFocus();
        QTest::keyClick(m_w->Cmd_Annuler, Qt::Key_F10);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_lots.Lot_Qte[1], 3.0);
    }

    // The program's lot choice shows the window modal and waits for it.
    void programChoiceIsTheWindow()
    {
        Enregistrer_Choix_Lots(shell::Vue_Etat());
        bool vue = false;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<FCHXLOTS *>(QApplication::activeModalWidget());
            if (!w)
                return;
            vue = true;
            fixture::taper(w->DBG_ChoixLot, FCHXLOTS::Col_Qte, 2, "4");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            if (w->isVisible()) {
                QTest::qFail("window still open", __FILE__, __LINE__);
                w->hide();
            }
        });
        Choix_Lots(m_lots, {QStringLiteral("VIS-M6"), 4, QStringLiteral("S1"), {}, {}});
        Installer_Choix_Lots(nullptr);
        QVERIFY(vue);
        QCOMPARE(m_lots.Lot_Qte[1], 0.0);
        QCOMPARE(m_lots.Lot_Qte[2], 4.0);
    }

    // An issue of a demo article managed by lots, with several lots: the exit shows the
    // window on the article's lots, the user types the quantity on a line that holds it
    // and confirms with F10; the exit books it on that lot.
    void demoLotArticle()
    {
        m_scope.reset();
        fixture::StockSession famille;
        demo::remplirFamille(famille.family());
        QVERIFY(famille.ouvre(2, true));
        const QStringList articles = famille.lignes("SELECT TARTIS_CODART FROM TARTIS GROUP BY TARTIS_CODART "
                                                    "HAVING COUNT(*) >= 2 AND MAX(TARTIS_QTE) >= 1 ORDER BY 1");
        QVERIFY(!articles.isEmpty());
        const QString code = articles.first();
        Enregistrer_Choix_Lots(shell::Vue_Etat());
        qint16 lot = 0;
        int lignes = 0;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<FCHXLOTS *>(QApplication::activeModalWidget());
            if (!w)
                return;
            QVERIFY(QTest::qWaitForWindowExposed(w));
            grid::GridView *g = w->DBG_ChoixLot;
            int row = 1;
            while (!g->text(FCHXLOTS::Col_Lot, row + 1).isEmpty())
                ++row;
            lignes = row;
            // The line's stock as the window lists it.
            while (row > 1 && QLocale().toDouble(g->text(FCHXLOTS::Col_Stock, row)) < 1)
                --row;
            lot = qint16(g->text(FCHXLOTS::Col_Lot, row).toShort());
            fixture::taper(g, FCHXLOTS::Col_Qte, row, "1");
            if (const QString image = qEnvironmentVariable("VESTRAMO_CAPTURE"); !image.isEmpty())
                w->grab().save(image);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            if (w->isVisible()) {
                QTest::qFail("window still open", __FILE__, __LINE__);
                w->hide();
            }
        });
        Bloc_Stock p(famille.contexte());
        p.CodArt = code;
        p.Qte = 1;
        p.DateMvt = QDate(2026, 6, 10);
        p.IMP1 = "DEMO-1";
        const bool booked = ST_OUTO(famille.contexte(), p);
        Installer_Choix_Lots(nullptr);
        QVERIFY2(booked, qPrintable(famille.prompts->texts().join('\n')));
        QVERIFY(lignes >= 2);
        QCOMPARE(famille.lignes("SELECT TMVTS_LOT, TMVTS_QTE FROM TMVTS WHERE TMVTS_IMP1 = 'DEMO-1'"),
                 QStringList{QString::number(lot) + "|1"});
    }
};

QTEST_MAIN(tst_fchxlots)
#include "tst_fchxlots.moc"
