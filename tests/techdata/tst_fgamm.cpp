// The routing editor driven as a user would: header, entry grid, save, cancel, blanking,
// quitting, insertion, renumbering, cost price, work sheet and the article-code
// composition, then the routing as stored.

#include "app/stock_run.h"
#include "gammefixture.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/scriptedprompts.h"
#include "shell/ajuste_ecran.h"
#include "shell/geometrie_menu.h"
#include "shell/marquesmenu.h"
#include "shell/twips.h"
#include "support/runstate.h"
#include "techdata/codecompose.h"
#include "techdata/fcompart.h"
#include "techdata/feuilletravail.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"
#include "support/fenetre.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QTest>

using namespace techdata;
using fixture::GammeFamily;
using grid::GridView;

class tst_fgamm : public QObject {
    Q_OBJECT

    std::unique_ptr<GammeFamily> m_family;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    std::optional<fixture::RunState> m_etat;
    FGAMM *w = nullptr;

    // Types a cell as the user would: checked like an entry, then the change rules run.
    void tape(int c, int r, const QString &text)
    {
        if (w->DBG_SaisieGam->grid()->fetchedRows() < r)
            w->DBG_SaisieGam->setMaxRows(r);
        w->DBG_SaisieGam->setActiveCell(c, r);
        QVERIFY(w->DBG_SaisieGam->grid()->editText(c, r, text));
    }
    void ouvre(const QString &article, const QString &indice = "00")
    {
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText(article);
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_Return);
        QVERIFY(w->CTX_TGAM_VarGam->hasFocus());
        w->CTX_TGAM_VarGam->setText(indice);
        w->DBG_SaisieGam->setFocus(); // leaving the index loads the routing
    }
    // The window opened again by a profile whose routing entry is read-only.
    void rouvreEnLecture()
    {
        delete w;
        m_etat->setProfile("LECTEUR");
        QVERIFY(shell::Marques_Menu().appliquer("M_GAMME", 1));
        w = new FGAMM(m_etat->vue(), m_family->bases, app::Stock_Run());
        QVERIFY(fixture::montre(w));
        QCOMPARE(w->Niveau_Acces, short(1));
    }
    QList<int> grille() const
    {
        QList<int> n;
        for (int r = 1; r <= w->DBG_SaisieGam->grid()->fetchedRows(); ++r)
            n << w->DBG_SaisieGam->text(col::NumOpe, r).toInt();
        return n;
    }

private slots:
    void init()
    {
        m_family = std::make_unique<GammeFamily>();
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        m_etat.emplace(*m_family);
        QVERIFY(app::Ouvre_Stock());
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART2", "00",
                                 {GammeFamily::ope(5), GammeFamily::ope(6, "B"), GammeFamily::ope(7)}));
        w = new FGAMM(m_etat->vue(), m_family->bases, app::Stock_Run());
        QVERIFY(fixture::montre(w));
    }
    void cleanup()
    {
        delete w;
        shell::Marques_Menu().effacer();
        m_etat.reset();
        ui::setPrompts(nullptr);
        m_family.reset();
        Oublie_Code_Compose();
    }

    void headerLoadsRouting()
    {
        ouvre("ART2");
        QCOMPARE(w->CTX_LIBART->text(), QString("Bride"));
        QCOMPARE(w->CTX_TGAM_VarGam->text(), QString("00"));
        QCOMPARE(grille(), (QList<int>{5, 6, 7}));
        QCOMPARE(w->DBG_SaisieGam->text(col::LibOpe, 2), QString("Op 6"));
        QVERIFY(!w->DBG_SaisieGam->changeMade());
    }

    void indexDefaultsOnlyWithArticle()
    {
        w->CTX_TGAM_VarGam->setFocus();
        QCOMPARE(w->CTX_TGAM_VarGam->text(), QString());
        w->CTX_CODART_PERE->setText("ART1");
        w->CTX_TGAM_VarGam->setFocus();
        w->CTX_CODART_PERE->setFocus();
        w->CTX_TGAM_VarGam->setFocus();
        QCOMPARE(w->CTX_TGAM_VarGam->text(), QString("00"));
    }

    void typeAndSaveInNumberOrder()
    {
        ouvre("ART1");
        tape(col::NumOpe, 1, "20");
        tape(col::CodSec, 1, "a"); // stored as spelled in TSEC, label from the section
        tape(col::NumOpe, 2, "10");
        tape(col::CodSec, 2, "B");
        tape(col::LibOpe, 2, "Mon libellé");
        QCOMPARE(w->DBG_SaisieGam->text(col::CodSec, 1), QString("A"));
        QCOMPARE(w->DBG_SaisieGam->text(col::LibOpe, 1), QString("Tournage"));
        QCOMPARE(w->DBG_SaisieGam->text(col::LibOpe, 2), QString("Mon libellé"));
        w->DBG_SaisieGam->setMaxRows(3); // an empty entry row is dropped by the save
        QTest::keyClick(w->DBG_SaisieGam, Qt::Key_F10);
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 20}));
        QCOMPARE(grille(), (QList<int>{10, 20}));
        QVERIFY(!w->DBG_SaisieGam->changeMade());
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void duplicateAndOutOfRangeNumbers()
    {
        ouvre("ART2");
        tape(col::NumOpe, 4, "6");
        QCOMPARE(m_prompts->texts(), QStringList{"Attention !! Ce n° d'opération est déjà utilisé."});
        QCOMPARE(w->DBG_SaisieGam->text(col::NumOpe, 4), QString("6")); // kept for the user to correct
        m_prompts->clear();
        tape(col::NumOpe, 4, "40000");
        QCOMPARE(m_prompts->texts(), QStringList{"Le n° d'opération doit être compris entre 1 et 32767."});
        QCOMPARE(w->DBG_SaisieGam->text(col::NumOpe, 4), QString());
    }

    void unknownSectionOpensList()
    {
        ouvre("ART1");
        tape(col::NumOpe, 1, "10");
        tape(col::CodSec, 1, "ZZ");
        QCOMPARE(w->DBG_SaisieGam->text(col::CodSec, 1), QString());
        QVERIFY(w->FRM1_ListeSec->isVisible());
        // Picking B fills the cell and its label.
        w->FRM1_ListeSec->positionner("B");
        QTest::keyClick(w->FRM1_ListeSec->grille(), Qt::Key_Return);
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QCOMPARE(w->DBG_SaisieGam->text(col::CodSec, 1), QString("B"));
        QCOMPARE(w->DBG_SaisieGam->text(col::LibOpe, 1), QString("Fraisage"));
    }

    void unknownArticleListReadable()
    {
        // An unknown code confirmed with Enter opens the article list under the field,
        // wide and tall enough to read, inside the window.
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText("ZZZNOPE");
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_Return);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        const QRect liste = w->FRM1_ListeArti->geometry();
        QVERIFY2(liste.width() >= 300 && liste.height() >= 150, qPrintable(QString("%1x%2").arg(liste.width()).arg(liste.height())));
        QVERIFY(w->rect().contains(liste));
        QVERIFY(liste.top() >= w->CTX_CODART_PERE->geometry().bottom());
        QVERIFY(w->FRM1_ListeArti->grille()->horizontalHeader()->length() <= w->FRM1_ListeArti->grille()->viewport()->width());
    }

    void unknownSectionTypedThenTab_data()
    {
        QTest::addColumn<QString>("avant"); // section already in the cell
        QTest::newRow("empty cell") << QString();
        QTest::newRow("over a known section") << QString("B");
    }

    void unknownSectionTypedThenTab()
    {
        // Typed with the keys as a user does, then Tab: the cell is emptied and the section
        // list opens instead of the old code coming back.
        QFETCH(QString, avant);
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        if (!avant.isEmpty()) {
            tape(col::CodSec, 1, avant);
            QVERIFY(!w->FRM1_ListeSec->isVisible());
        }
        g->setFocus();
        g->setActiveCell(col::CodSec, 1);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == g->viewport());
        QTest::keyClicks(QApplication::focusWidget(), "ZZZ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w->FRM1_ListeSec->isVisible());
        QVERIFY(w->FRM1_ListeSec->width() >= 300);
        QCOMPARE(g->text(col::CodSec, 1), QString());
        // The list keeps the focus once the Tab is through: the grid does not open an
        // editor behind it, which would take the keys meant for the list.
        QTRY_VERIFY(w->FRM1_ListeSec->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!g->editMode());
        // Escape, where the user's keys go, leaves the cell empty, and the save says why it
        // does not save.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QCOMPARE(g->activeCol(), int(col::CodSec));
        m_prompts->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(m_prompts->texts(), QStringList{"Saisir la section de l'opération 5"});
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7}));
    }

    void listClosedKeepsEdits_data()
    {
        QTest::addColumn<int>("touche"); // 0: the close button
        QTest::addColumn<QString>("section");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString();
        QTest::newRow("pick with Enter") << int(Qt::Key_Return) << QString("B");
        QTest::newRow("close button") << 0 << QString();
    }

    void listClosedKeepsEdits()
    {
        // The article typed with the keys, as a user does, so that leaving that field
        // again would reload the routing: closing the section list must not pass the
        // focus through it on its way back to the grid.
        QFETCH(int, touche);
        w->CTX_CODART_PERE->setFocus();
        QTest::keyClicks(w->CTX_CODART_PERE, "ART2");
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_Return);
        QTest::keyClick(w->CTX_TGAM_VarGam, Qt::Key_Return);
        GridView *g = w->DBG_SaisieGam;
        QTRY_VERIFY(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);
        QCOMPARE(grille(), (QList<int>{5, 6, 7}));
        tape(col::LibOpe, 2, "Changé");
        g->setActiveCell(col::CodSec, 1);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == g->viewport());
        QTest::keyClicks(QApplication::focusWidget(), "ZZZ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(w->FRM1_ListeSec->isAncestorOf(QApplication::focusWidget()));
        if (touche == Qt::Key_Return)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        if (touche)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche));
        else
            QTest::mouseClick(w->FRM1_ListeSec->boutonFermer(), Qt::LeftButton);
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QVERIFY(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);
        QCOMPARE(g->text(col::LibOpe, 2), QString("Changé"));
        QTEST(g->text(col::CodSec, 1), "section");
        QVERIFY(g->changeMade());
        QCOMPARE(g->activeCol(), int(col::CodSec));
        QTRY_VERIFY(g->editModePermanent());
    }

    void listClosedThenOtherCellClicked_data()
    {
        QTest::addColumn<bool>("bouton");  // closed by its X rather than Escape
        QTest::addColumn<bool>("clicAvant"); // the other cell clicked while the list shows
        QTest::newRow("Escape") << false << false;
        QTest::newRow("close button") << true << false;
        QTest::newRow("clicked first, Escape") << false << true;
        QTest::newRow("clicked first, close button") << true << true;
    }

    void listClosedThenOtherCellClicked()
    {
        // F4 on a section, the list closed, another row's subcontractor clicked and typed:
        // the text goes to the cell clicked, the section keeps its code. A click in the
        // grid while the list shows leaves the cursor, and the keys, where they were.
        QFETCH(bool, bouton);
        QFETCH(bool, clicAvant);
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        const auto clic = [g](int c, int r) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r - 1, c - 1)).center());
        };
        clic(col::CodSec, 1);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()) && g->editMode());
        QTest::keyClick(clavier(), Qt::Key_F4);
        QTRY_VERIFY(w->FRM1_ListeSec->isAncestorOf(QApplication::focusWidget()));
        if (clicAvant) {
            clic(col::CodFourn, 2);
            QCOMPARE(g->activeRow(), 1);
            QCOMPARE(g->activeCol(), int(col::CodSec));
            QTRY_VERIFY(w->FRM1_ListeSec->isAncestorOf(clavier()));
            QVERIFY(!g->editMode());
        }
        if (bouton)
            QTest::mouseClick(w->FRM1_ListeSec->boutonFermer(), Qt::LeftButton);
        else
            QTest::keyClick(clavier(), Qt::Key_Escape);
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()));
        QCOMPARE(g->activeCol(), int(col::CodSec));
        clic(col::CodFourn, 2);
        QTRY_COMPARE(g->activeRow(), 2);
        QCOMPARE(g->activeCol(), int(col::CodFourn));
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(clavier(), "TRAITEUR");
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QCOMPARE(g->text(col::CodSec, 1), QString("A"));
        QCOMPARE(g->text(col::CodFourn, 2), QString("TRAITEUR"));
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        // F4 there opens the subcontractors, the list of the cell being typed.
        g->setActiveCell(col::CodFourn, 2);
        QTRY_VERIFY(g->editMode());
        QTest::keyClick(clavier(), Qt::Key_F4);
        QTRY_VERIFY(w->Frm_Fou->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QTest::keyClick(clavier(), Qt::Key_Escape);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()));
        m_prompts->clear();
        QTest::keyClick(clavier(), Qt::Key_F10);
        QCOMPARE(m_prompts->texts(), QStringList());
        const Gamme stockee = Charge_Gamme(m_family->bases.plan, "ART2", "00");
        QCOMPARE(stockee.at(0).codSec, QString("A"));
        QCOMPARE(stockee.at(1).codFourn, QString("TRAITEUR"));
    }

    // The widget the user's keys go to, once the events of the last action have run.
    QWidget *clavier()
    {
        QTest::qWait(20);
        return QApplication::focusWidget();
    }
    bool dansGrille(QWidget *f) const { return f && (f == w->DBG_SaisieGam || w->DBG_SaisieGam->isAncestorOf(f)); }
    // Opens ART2 from the keyboard and types an operation number in a new last row; a
    // number not yet used takes the cursor on to the section.
    void nouvelleOperation(const QString &numero, bool libre = true)
    {
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        g->setActiveCell(col::NumOpe, 3);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()) && g->editMode());
        QTest::keyClick(clavier(), Qt::Key_Down);
        QTRY_COMPARE(g->activeRow(), 4);
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(clavier(), numero);
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QTRY_COMPARE(g->activeCol(), int(libre ? col::CodSec : col::NumOpe));
    }

    void duplicateNumberKeepsCursor_data()
    {
        QTest::addColumn<int>("touche"); // the key that leaves the number cell
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void duplicateNumberKeepsCursor()
    {
        // A number already used is told, and the keys stay in its cell to correct it.
        QFETCH(int, touche);
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        g->setActiveCell(col::NumOpe, 3);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()) && g->editMode());
        QTest::keyClick(clavier(), Qt::Key_Down);
        QTRY_COMPARE(g->activeRow(), 4);
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(clavier(), "6");
        QTest::keyClick(clavier(), Qt::Key(touche));
        QCOMPARE(m_prompts->texts(), QStringList{"Attention !! Ce n° d'opération est déjà utilisé."});
        QCOMPARE(g->activeRow(), 4);
        QCOMPARE(g->activeCol(), int(col::NumOpe));
        QTRY_VERIFY(g->editMode() && dansGrille(clavier()));
        QTest::keyClick(clavier(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(clavier(), "8");
        QTest::keyClick(clavier(), Qt::Key(touche));
        QCOMPARE(g->text(col::NumOpe, 4), QString("8"));
        QCOMPARE(g->activeCol(), int(col::CodSec));
        QCOMPARE(m_prompts->texts().size(), 1);
    }

    // A value beyond its cell's range, or with more decimals than the cell shows, is told as
    // the grid's other refused entries are; the cell keeps its value and the cursor, for the
    // user to type another.
    void outOfRangeValueIsTold_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("message");
        QTest::newRow("set-up time") << int(col::TmpPrep) << "999999999" << "Saisie incorrecte.";
        QTest::newRow("time per piece") << int(col::TmpPie) << "123456789,5" << "Saisie incorrecte.";
        QTest::newRow("cycle") << int(col::DureeCycle) << "1000000000" << "Saisie incorrecte.";
        QTest::newRow("set-up time with five decimals") << int(col::TmpPrep) << "1,23456" << "Saisie incorrecte.";
        QTest::newRow("time per piece with five decimals") << int(col::TmpPie) << "0.00005" << "Saisie incorrecte.";
        QTest::newRow("cycle with three decimals") << int(col::DureeCycle) << "1,555" << "Saisie incorrecte.";
        QTest::newRow("operation number") << int(col::NumOpe) << "123456789"
                                          << "Le n° d'opération doit être compris entre 1 et 32767.";
    }
    void outOfRangeValueIsTold()
    {
        QFETCH(int, colonne);
        QFETCH(QString, saisie);
        QFETCH(QString, message);
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        const QString avant = g->text(colonne, 1);
        g->setActiveCell(colonne, 1);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()) && g->editMode());
        QTest::keyClicks(clavier(), saisie);
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QCOMPARE(m_prompts->texts(), QStringList{message});
        QCOMPARE(g->text(colonne, 1), avant);
        QCOMPARE(g->activeCol(), colonne);
        QCOMPARE(g->activeRow(), 1);
        // Corrected, the value goes in and the cursor on.
        QTRY_VERIFY(g->editMode() && dansGrille(clavier()));
        QTest::keyClick(clavier(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(clavier(), colonne == col::NumOpe ? "9" : "2");
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QCOMPARE(g->grid()->cell(colonne, 1).toDouble(), colonne == col::NumOpe ? 9.0 : 2.0);
        QVERIFY(g->activeCol() != colonne);
        QCOMPARE(m_prompts->texts().size(), 1);
    }

    // A refused value given up with Escape: the cell is then left as any other, with no
    // second message.
    void escapeGivesUpARefusedValue()
    {
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        g->setActiveCell(col::TmpPrep, 1);
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()) && g->editMode());
        QTest::keyClicks(clavier(), "1,23456");
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QCOMPARE(m_prompts->texts(), QStringList{"Saisie incorrecte."});
        QCOMPARE(g->activeCol(), int(col::TmpPrep));
        QTRY_VERIFY(g->editMode() && dansGrille(clavier()));
        QTest::keyClick(clavier(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(g->activeCol(), int(col::TmpPie));
        QCOMPARE(m_prompts->texts().size(), 1);
    }

    // The ">>" marker is on the cursor's row once a move is over, whether a check of the
    // cell left let the cursor go or kept it there with a message or a beep.
    void markerFollowsTheCursor_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("ligne"); // where the cursor ends
        QTest::newRow("unknown subcontractor told") << int(col::CodFourn) << "NEANT" << 1;
        QTest::newRow("empty section refused") << int(col::CodSec) << "" << 1;
        QTest::newRow("known subcontractor") << int(col::CodFourn) << "TRAITEUR" << 2;
    }
    void markerFollowsTheCursor()
    {
        QFETCH(int, colonne);
        QFETCH(QString, texte);
        QFETCH(int, ligne);
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        QVERIFY(g->setActiveCell(colonne, 1));
        g->grid()->setCell(colonne, 1, texte);
        g->setActiveCell(colonne, 2); // the down arrow
        QCOMPARE(g->activeRow(), ligne);
        for (int r = 1; r <= g->grid()->fetchedRows(); ++r)
            QCOMPARE(g->grid()->headerData(r - 1, Qt::Vertical).toString(), QString(r == ligne ? ">>" : ""));
    }

    void f10WithPickListOpen_data()
    {
        QTest::addColumn<int>("fermeture"); // 0: the list stays as the save leaves it
        QTest::addColumn<QString>("section");
        QTest::newRow("then typed") << 0 << "A";
        QTest::newRow("close button, then typed") << 1 << "A";
        QTest::newRow("Escape, then typed") << int(Qt::Key_Escape) << "B";
    }

    void f10WithPickListOpen()
    {
        // F10 while the section list shows: the list closes as by Escape, the refusal is
        // shown, and the keys go to the section cell of the row, where a code typed is
        // taken and the routing then saves.
        QFETCH(int, fermeture);
        QFETCH(QString, section);
        nouvelleOperation("20");
        GridView *g = w->DBG_SaisieGam;
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(clavier(), "ZZZ");
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QTRY_VERIFY(w->FRM1_ListeSec->isAncestorOf(QApplication::focusWidget()));
        m_prompts->clear();
        QTest::keyClick(clavier(), Qt::Key_F10);
        QCOMPARE(m_prompts->texts(), QStringList{"Saisir la section de l'opération 20"});
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()));
        QCOMPARE(g->activeRow(), 4);
        QCOMPARE(g->activeCol(), int(col::CodSec));
        if (fermeture == 1)
            w->FRM1_ListeSec->boutonFermer()->click();
        else if (fermeture)
            QTest::keyClick(clavier(), Qt::Key(fermeture));
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(clavier(), section);
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QVERIFY(!w->FRM1_ListeSec->isVisible());
        QCOMPARE(g->text(col::CodSec, 4), section);
        QCOMPARE(g->activeCol(), int(col::LibOpe));
        m_prompts->clear();
        QTest::keyClick(clavier(), Qt::Key_F10);
        QCOMPARE(m_prompts->texts(), QStringList());
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7, 20}));
    }

    void f10AfterInsertion_data()
    {
        QTest::addColumn<bool>("parClavier"); // Enter on the OK button, else a click
        QTest::newRow("Enter") << true;
        QTest::newRow("click") << false;
    }

    void f10AfterInsertion()
    {
        // After the copied rows come in, the keys go to the grid and F10 saves them.
        QFETCH(bool, parClavier);
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(40)}));
        ouvre("ART1");
        w->DBG_SaisieGam->setActiveCell(col::NumOpe, 2);
        QTest::mouseClick(w->Cmd_Inserer, Qt::LeftButton);
        QTRY_COMPARE(clavier(), w->CTX_CodartINS);
        QTest::keyClicks(clavier(), "ART2");
        QTest::keyClick(clavier(), Qt::Key_Return);
        QTRY_COMPARE(clavier(), w->CTX_VarGamIns);
        QTest::keyClick(clavier(), Qt::Key_Return);
        QTRY_COMPARE(clavier(), w->Cmd_OKInserer);
        m_prompts->answer(ui::Answer::Ok);
        if (parClavier)
            QTest::keyClick(clavier(), Qt::Key_Return);
        else
            QTest::mouseClick(w->Cmd_OKInserer, Qt::LeftButton);
        QCOMPARE(grille(), (QList<int>{10, 37, 38, 39, 40}));
        QVERIFY(!w->FRM_Inserer->isVisible());
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()));
        m_prompts->clear();
        QTest::keyClick(clavier(), Qt::Key_F10);
        QCOMPARE(m_prompts->texts(), QStringList());
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 37, 38, 39, 40}));
    }

    void refusedSaveSays_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << "6" << "Attention !! Ce n° d'opération est déjà utilisé. (6)";
    }

    void refusedSaveSays()
    {
        // A number typed twice is reported as typed, and F10 then refuses with a message,
        // never in silence.
        QFETCH(QString, numero);
        nouvelleOperation(numero, false);
        QCOMPARE(m_prompts->texts(), QStringList{"Attention !! Ce n° d'opération est déjà utilisé."});
        GridView *g = w->DBG_SaisieGam;
        QTRY_VERIFY(dansGrille(QApplication::focusWidget()));
        m_prompts->clear();
        QTest::keyClick(clavier(), Qt::Key_F10);
        QTEST(m_prompts->texts().value(0), "message");
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7}));
        QVERIFY(g->changeMade());
    }

    void readOnlyGridTakesNoEdit_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("touches");
        QTest::newRow("label") << int(col::LibOpe) << "xyz";
        QTest::newRow("number") << int(col::NumOpe) << "99";
        QTest::newRow("section") << int(col::CodSec) << "B";
    }

    void readOnlyGridTakesNoEdit()
    {
        QFETCH(int, colonne);
        QFETCH(QString, touches);
        rouvreEnLecture();
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        const QString avant = g->text(colonne, 1);
        g->setFocus();
        g->setActiveCell(colonne, 1);
        QTest::keyClicks(clavier(), touches);
        QTest::keyClick(clavier(), Qt::Key_F2);
        QTest::keyClicks(clavier(), touches);
        QTest::keyClick(clavier(), Qt::Key_Tab);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, colonne - 1)).center());
        QTest::keyClicks(clavier(), touches);
        QTest::keyClick(clavier(), Qt::Key_Return);
        QCOMPARE(g->text(colonne, 1), avant);
        QVERIFY(!g->changeMade());
        QVERIFY(!g->grid()->rowChanged(1));
        w->Quitter();
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void f10AfterHeaderChangeKeepsRouting()
    {
        ouvre("ART2");
        tape(col::LibOpe, 1, "Changé");
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText("ART1");
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_F10);
        QCOMPARE(m_prompts->texts().size(), 1);
        QVERIFY(m_prompts->texts().first().startsWith("La gamme affichée est celle de l'article ART2"));
        QCOMPARE(w->CTX_CODART_PERE->text(), QString("ART2"));
        QVERIFY(m_family->numeros("ART1").isEmpty());
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7}));
        // Saved again, now under its own header.
        QVERIFY(w->Enregistrer());
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART2", "00").first().libOpe, QString("Changé"));
    }

    void gridLoadsHeaderRoutingFirst()
    {
        // Straight from the article field to the grid: the stored routing shows before
        // any edit, so a save never replaces a routing the user has not seen.
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText("ART2");
        w->DBG_SaisieGam->setFocus();
        QCOMPARE(w->CTX_TGAM_VarGam->text(), QString("00"));
        QCOMPARE(grille(), (QList<int>{5, 6, 7}));
    }

    void cancelReloadsAndQuitGuards()
    {
        ouvre("ART2");
        tape(col::NumOpe, 1, "1");
        w->Quitter();
        QCOMPARE(m_prompts->texts(), QStringList{"Annulez ou enregistrez d'abord votre saisie"});
        QVERIFY(w->isVisible());
        w->Cmd_Annul->click();
        QCOMPARE(grille(), (QList<int>{5, 6, 7}));
        QVERIFY(!w->DBG_SaisieGam->changeMade());
        QCOMPARE(w->DBG_SaisieGam->grid()->headerData(w->DBG_SaisieGam->activeRow() - 1, Qt::Vertical).toString(),
                 QString(">>"));
    }

    void blankingKeepsOtherIndex()
    {
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART2", "01", {GammeFamily::ope(1)}));
        ouvre("ART2", "01");
        m_prompts->answer(ui::Answer::No);
        w->Cmd_Delete->click();
        QCOMPARE(m_family->numeros("ART2", "01"), QList<int>{1});
        m_prompts->answer(ui::Answer::Yes);
        w->Cmd_Delete->click();
        QCOMPARE(m_prompts->texts().last(), QString("Confirmez la remise à blanc de la gamme"));
        QVERIFY(m_family->numeros("ART2", "01").isEmpty());
        QCOMPARE(m_family->numeros("ART2", "00"), (QList<int>{5, 6, 7}));
        QCOMPARE(w->DBG_SaisieGam->grid()->fetchedRows(), 0);
    }

    void renumbering_data()
    {
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("confirmed") << ui::Answer::Ok << QList<int>{10, 20, 30};
        QTest::newRow("cancelled") << ui::Answer::Cancel << QList<int>{5, 6, 7};
    }
    void renumbering()
    {
        QFETCH(ui::Answer, answer);
        QFETCH(QList<int>, stored);
        ouvre("ART2");
        m_prompts->answer(answer);
        w->Cmd_Renumeroter->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmez la renumérotation des n° d'opération."});
        QCOMPARE(m_family->numeros("ART2"), stored);
        QCOMPARE(grille(), stored);
        QVERIFY(!w->DBG_SaisieGam->changeMade());
        // The reload keeps the row marker on the cursor's row.
        GridView *g = w->DBG_SaisieGam;
        QVERIFY(g->activeRow() >= 1);
        QCOMPARE(g->grid()->headerData(g->activeRow() - 1, Qt::Vertical).toString(), QString(">>"));
    }

    void renumberingRefusals()
    {
        ouvre("ART2");
        w->CTX_Pas->setText("40000");
        w->Cmd_Renumeroter->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Saisie incorrecte."});
        QCOMPARE(w->CTX_Pas->text(), QString("10"));
        m_prompts->clear();
        w->CTX_Pas->setText("20000"); // fits a number, but 3 x 20000 does not
        w->Cmd_Renumeroter->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Renumérotation impossible : les n° d'opération dépasseraient 32767."});
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7}));
        m_prompts->clear();
        tape(col::LibOpe, 1, "x");
        w->Cmd_Renumeroter->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Annulez ou enregistrez d'abord votre saisie"});
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{5, 6, 7}));
    }

    void insertion()
    {
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(40)}));
        ouvre("ART1");
        w->DBG_SaisieGam->setActiveCell(col::NumOpe, 2);
        w->Cmd_Inserer->click();
        QVERIFY(w->FRM_Inserer->isVisible());
        w->CTX_CodartINS->setText("ART2");
        QTest::keyClick(w->CTX_CodartINS, Qt::Key_Return);
        QCOMPARE(w->CTX_LibartIns->text(), QString("Bride"));
        QCOMPARE(w->CTX_VarGamIns->text(), QString("00"));
        m_prompts->answer(ui::Answer::Ok);
        w->Cmd_OKInserer->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Vous allez incorporer 3 d'opérations devant la ligne courante."});
        QVERIFY(!w->FRM_Inserer->isVisible());
        QCOMPARE(grille(), (QList<int>{10, 37, 38, 39, 40}));
        QCOMPARE(w->DBG_SaisieGam->text(col::CodSec, 3), QString("B"));
        QCOMPARE(w->DBG_SaisieGam->text(col::CodArt, 3), QString("ART1"));
        QVERIFY(w->DBG_SaisieGam->changeMade());
        QVERIFY(w->Enregistrer());
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 37, 38, 39, 40}));
    }

    void insertionCycle_data()
    {
        QTest::addColumn<std::optional<double>>("source");
        QTest::addColumn<double>("copie");
        QTest::newRow("no cycle") << std::optional<double>() << 0.0;
        QTest::newRow("zero-day cycle") << std::optional<double>(0.01) << 0.01;
        QTest::newRow("three days") << std::optional<double>(3.0) << 3.0;
    }
    void insertionCycle()
    {
        // A copied operation without cycle comes in as 0, which means no cycle just as an
        // empty one does; the edited routing's own rows keep their empty cycle.
        QFETCH(std::optional<double>, source);
        QFETCH(double, copie);
        techdata::OperationGamme o = GammeFamily::ope(1, "B");
        o.dureeCycle = source;
        o.joursCycle = source ? "26" : "";
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "01", {o}));
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(10), GammeFamily::ope(20)}));
        ouvre("ART1");
        w->DBG_SaisieGam->setActiveCell(col::NumOpe, 2);
        w->Cmd_Inserer->click();
        w->CTX_CodartINS->setText("ART1");
        w->CTX_VarGamIns->setText("01");
        m_prompts->answer(ui::Answer::Ok);
        w->Cmd_OKInserer->click();
        QCOMPARE(grille(), (QList<int>{10, 19, 20}));
        QVERIFY(w->Enregistrer());
        const Gamme g = Charge_Gamme(m_family->bases.plan, "ART1", "00");
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].dureeCycle, std::optional<double>());
        QCOMPARE(g[1].dureeCycle, std::optional<double>(copie));
        QCOMPARE(g[1].joursCycle, o.joursCycle);
        QCOMPARE(g[2].dureeCycle, std::optional<double>());
    }

    void insertingSameRouting()
    {
        // The routing's own operations copied in front of its first one: they take the
        // free numbers 2 to 4, and the save stores both sets.
        ouvre("ART2");
        w->DBG_SaisieGam->setActiveCell(col::NumOpe, 1);
        w->Cmd_Inserer->click();
        w->CTX_CodartINS->setText("ART2");
        w->CTX_VarGamIns->setText("00");
        m_prompts->answer(ui::Answer::Ok);
        w->Cmd_OKInserer->click();
        QCOMPARE(grille(), (QList<int>{2, 3, 4, 5, 6, 7}));
        QVERIFY(w->Enregistrer());
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{2, 3, 4, 5, 6, 7}));
    }

    void insertionRefusals()
    {
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(38), GammeFamily::ope(40)}));
        ouvre("ART1");
        w->DBG_SaisieGam->setActiveCell(col::NumOpe, 2);
        w->Cmd_Inserer->click();
        w->CTX_CodartINS->setText("ART2");
        w->CTX_VarGamIns->setText("00");
        m_prompts->answer(ui::Answer::Ok);
        w->Cmd_OKInserer->click();
        QCOMPARE(m_prompts->texts().last(),
                 QString("Le nombre de n° d'opération disponible est insuffisant pour contenir \n\r"
                         "les éléments de gamme de l'article <ART2> (3 ligne(s))."));
        QCOMPARE(grille(), (QList<int>{38, 40}));
        m_prompts->clear();
        w->Cmd_Inserer->click();
        w->CTX_CodartINS->setText("FORF");
        w->CTX_VarGamIns->setText("00");
        w->Cmd_OKInserer->click();
        QCOMPARE(m_prompts->texts(), QStringList{"L'article FORF n'a pas de gamme."});
        QVERIFY(w->DBG_SaisieGam->changeMade());
    }

    void shiftInsertAndDelete()
    {
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00",
                                 {GammeFamily::ope(10), GammeFamily::ope(20), GammeFamily::ope(30),
                                  GammeFamily::ope(40), GammeFamily::ope(50)}));
        ouvre("ART1");
        GridView *g = w->DBG_SaisieGam;
        g->setActiveCell(col::LibOpe, 2);
        g->handleKey(45, Qt::ShiftModifier);
        QCOMPARE(grille(), (QList<int>{10, 0, 20, 30, 40, 50}));
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(g->grid()->headerData(1, Qt::Vertical).toString(), QString(">>"));
        // Shift+Delete on a numbered row asks first; No keeps it.
        g->setActiveCell(col::LibOpe, 3);
        m_prompts->answer(ui::Answer::No);
        g->handleKey(46, Qt::ShiftModifier);
        QCOMPARE(grille().size(), 6);
        m_prompts->answer(ui::Answer::Yes);
        g->handleKey(46, Qt::ShiftModifier);
        QCOMPARE(m_prompts->texts(), (QStringList{"Confirmez-vous la suppression?", "Confirmez-vous la suppression?"}));
        QCOMPARE(grille(), (QList<int>{10, 0, 30, 40, 50}));
        // A block whose first row has no number goes without a question.
        m_prompts->clear();
        g->selectBlock(0, 2, g->maxCols(), 3);
        g->handleKey(46, {});
        QVERIFY(m_prompts->texts().isEmpty());
        QCOMPARE(grille(), (QList<int>{10, 40, 50}));
        QVERIFY(g->changeMade());
        QVERIFY(w->Enregistrer());
        QCOMPARE(m_family->numeros("ART1"), (QList<int>{10, 40, 50}));
    }

    void enterInCommentAddsRow()
    {
        ouvre("ART2");
        GridView *g = w->DBG_SaisieGam;
        g->setActiveCell(col::Note, 3);
        g->handleKey(13, {});
        QCOMPARE(g->grid()->fetchedRows(), 4);
        QCOMPARE(g->activeRow(), 4);
        g->setActiveCell(col::Note, 4);
        g->handleKey(13, {}); // an unnumbered last row sends the cursor to its number
        QCOMPARE(g->grid()->fetchedRows(), 4);
        QCOMPARE(g->activeCol(), col::NumOpe);
    }

    void leavingCells()
    {
        ouvre("ART1");
        GridView *g = w->DBG_SaisieGam;
        tape(col::NumOpe, 1, "10");
        // A numbered row cannot leave its section empty.
        g->setActiveCell(col::CodSec, 1);
        QVERIFY(!g->setActiveCell(col::LibOpe, 1));
        QCOMPARE(m_prompts->beeps(), 1);
        tape(col::CodSec, 1, "A");
        QVERIFY(g->setActiveCell(col::TmpPrep, 1));
        // An empty time becomes 0.
        QVERIFY(g->setActiveCell(col::TmpPie, 1));
        QCOMPARE(g->grid()->cell(col::TmpPrep, 1).toDouble(), 0.0);
        QVERIFY(g->grid()->cell(col::TmpPrep, 1).isValid());
        // An unknown subcontractor is reported once per entry into the column.
        g->setActiveCell(col::CodFourn, 1);
        QVERIFY(g->grid()->editText(col::CodFourn, 1, "NEANT"));
        QVERIFY(!g->setActiveCell(col::Note, 1));
        QCOMPARE(m_prompts->texts(), QStringList{"Sous traitant inconnu au fichier fournisseurs"});
        QCOMPARE(g->text(col::CodFourn, 1), QString());
        QVERIFY(g->grid()->editText(col::CodFourn, 1, "TRAITEUR"));
        QVERIFY(g->setActiveCell(col::Note, 1));
        QCOMPARE(m_prompts->texts().size(), 1);
    }

    void changedArticleReloadsOnLeaving()
    {
        ouvre("ART2");
        w->CTX_CODART_PERE->setFocus();
        QTest::keyClicks(w->CTX_CODART_PERE, "1"); // ART21: an unknown article, typed
        w->CTX_CODART_PERE->setText("ART1");
        w->CTX_TGAM_VarGam->setFocus();
        QVERIFY(grille().isEmpty());
    }

    void costPrice_data()
    {
        QTest::addColumn<QString>("changement"); // what changes the rows after the calculation
        QTest::newRow("cell typed") << "cellule";
        QTest::newRow("routing inserted and saved") << "insertion";
        QTest::newRow("row inserted") << "ligne";
        QTest::newRow("row deleted") << "suppression";
        QTest::newRow("other routing loaded") << "chargement";
    }

    void costPrice()
    {
        // The total shown is the one of the rows shown: any change of the rows clears it.
        QFETCH(QString, changement);
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(10, "B")}));
        ouvre("ART2");
        m_prompts->type(QString("2,5"));
        w->Cmd_Calcul_PDR->click();
        // A: 30 x (0.1 x 2.5 + 0.5) twice, B: 40 x (0.1 x 2.5 + 0.5)
        QCOMPARE(w->CTX_VALMO->text(), QString("75") + QLocale().decimalPoint() + "00");
        GridView *g = w->DBG_SaisieGam;
        if (changement == "cellule") {
            tape(col::LibOpe, 1, "x");
        } else if (changement == "insertion") {
            g->setActiveCell(col::NumOpe, 1);
            w->Cmd_Inserer->click();
            w->CTX_CodartINS->setText("ART1");
            QTest::keyClick(w->CTX_CodartINS, Qt::Key_Return);
            m_prompts->answer(ui::Answer::Ok);
            w->Cmd_OKInserer->click();
            QVERIFY(w->Enregistrer());
            QCOMPARE(m_family->numeros("ART2"), (QList<int>{4, 5, 6, 7}));
        } else if (changement == "ligne") {
            g->setActiveCell(col::LibOpe, 2);
            g->handleKey(keys::Insert, Qt::ShiftModifier);
            QCOMPARE(grille(), (QList<int>{5, 0, 6, 7}));
        } else if (changement == "suppression") {
            g->setActiveCell(col::LibOpe, 2);
            m_prompts->answer(ui::Answer::Yes);
            g->handleKey(keys::Delete, Qt::ShiftModifier);
            QCOMPARE(grille(), (QList<int>{5, 7}));
        } else {
            w->CTX_CODART_PERE->setText("ART1");
            w->Affiche_Detail();
        }
        QCOMPARE(w->CTX_VALMO->text(), QString());
    }

    void workSheetToPdf()
    {
        QTemporaryDir dir;
        fixture::DossierCourant courant(dir.path());
        ouvre("ART2");
        w->Cmd_Imprimer->click();
        if (w->dernierPdf().isEmpty())
            QSKIP("a default printer exists here");
        QVERIFY(QFile::exists(w->dernierPdf()));
        QCOMPARE(m_prompts->texts().size(), 1);
        // Nothing printed while edits are unsaved, nor for an empty routing.
        m_prompts->clear();
        tape(col::LibOpe, 1, "x");
        w->Cmd_Imprimer->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Annulez ou enregistrez d'abord votre saisie"});
        w->Annuler();
        ouvre("ART1");
        m_prompts->clear();
        w->Cmd_Imprimer->click();
        QVERIFY(m_prompts->texts().isEmpty());
        QVERIFY(w->dernierPdf().isEmpty());
    }

    void otherArticleLoadedShowsItsLabel_data()
    {
        QTest::addColumn<int>("touche"); // what loads the article typed over the one shown
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QList<int>>("numeros");
        QTest::newRow("F10") << int(Qt::Key_F10) << "ART1" << "Arbre" << QList<int>{30};
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "ART1" << "Arbre" << QList<int>{30};
        QTest::newRow("Tab, no article") << int(Qt::Key_Tab) << "ART9" << "" << QList<int>{};
    }

    void otherArticleLoadedShowsItsLabel()
    {
        // The routing of the article typed comes under that article's label, and the work
        // sheet names the article of the routing it prints.
        QFETCH(int, touche);
        QFETCH(QString, code);
        QFETCH(QList<int>, numeros);
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART1", "00", {GammeFamily::ope(30)}));
        ouvre("ART2");
        QCOMPARE(w->CTX_LIBART->text(), QString("Bride"));
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->selectAll();
        QTest::keyClicks(w->CTX_CODART_PERE, code);
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key(touche));
        QTRY_COMPARE(grille(), numeros);
        QTEST(w->CTX_LIBART->text(), "libelle");
        if (grille().isEmpty())
            return;
        const QList<LigneFeuille> feuille = w->Feuille_Travail();
        QVERIFY(feuille.size() > 7);
        QCOMPARE(feuille.at(6).texte, QString("ARTICLE : ART1 - Arbre"));
    }

    void unknownArticleOpensList()
    {
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText("ART15");
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_Return);
        QCOMPARE(m_prompts->beeps(), 1);
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), QString("ART2"));
        // ART2 has a routing: blue; ART1 none: black.
        QVERIFY(w->FRM1_ListeArti->enBleu(2));
        QVERIFY(!w->FRM1_ListeArti->enBleu(1));
        QTest::keyClick(w->FRM1_ListeArti->grille(), Qt::Key_Return);
        QCOMPARE(w->CTX_CODART_PERE->text(), QString("ART2"));
        QCOMPARE(w->CTX_LIBART->text(), QString("Bride"));
        QVERIFY(!w->FRM1_ListeArti->isVisible());
    }

    void macroButtonNeverShown()
    {
        QVERIFY(w->TLB_MACRO->parentWidget() == w->Pic_Boutons_Macro);
        QVERIFY(!w->TLB_MACRO->isVisible());
        QVERIFY(!w->Pic_Boutons_Macro->isVisible());
        QVERIFY(w->TLB_MACRO->isHidden()); // hidden itself, not only through its box
        rouvreEnLecture();
        QVERIFY(!w->TLB_MACRO->isVisible());
        QVERIFY(!w->Pic_Boutons_Macro->isVisible());
    }

    void fixedSizeAndF12KeepControlsInPlace()
    {
        const QSize normale = w->size();
        QCOMPARE(w->minimumSize(), normale);
        QCOMPARE(w->maximumSize(), normale);
        QList<QWidget *> controles{w->DBG_SaisieGam, w->CTX_CODART_PERE, w->Cmd_Quitter, w->CTX_VALMO};
        QList<QRect> avant;
        for (QWidget *c : controles)
            avant << QRect(c->mapTo(w, QPoint()), c->size());
        auto enPlace = [&] {
            for (int i = 0; i < controles.size(); ++i)
                QCOMPARE(QRect(controles[i]->mapTo(w, QPoint()), controles[i]->size()), avant[i]);
        };
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_F12);
        QTRY_VERIFY(w->isMaximized());
        enPlace();
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_F12);
        QTRY_VERIFY(!w->isMaximized());
        QTRY_COMPARE(w->size(), normale);
        QCOMPARE(w->maximumSize(), normale);
        enPlace();
        // Maximised, the window takes the size the window system gives it; the controls
        // get more room around them, not a new place or size.
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_F12);
        QTRY_VERIFY(w->isMaximized());
        w->resize(normale + QSize(300, 200));
        QCOMPARE(w->size(), normale + QSize(300, 200));
        enPlace();
    }

    void controlsByLevel_data()
    {
        QTest::addColumn<bool>("lecture");
        QTest::newRow("full") << false;
        QTest::newRow("read-only") << true;
    }

    void controlsByLevel()
    {
        QFETCH(bool, lecture);
        struct Etat {
            const char *controle, *complet, *lecture;
        };
        static const Etat etats[] = {
            {"CTX_CODART_PERE", "editable", "editable"}, // look-ups stay open to all
            {"CTX_TGAM_VarGam", "editable", "editable"},
            {"CTX_Pas", "editable", "locked"},
            {"CTX_CodartINS", "editable", "locked"},
            {"Cmd_Lst_Codart", "enabled", "enabled"},
            {"Cmd_Update", "enabled", "disabled"},
            {"Cmd_Delete", "enabled", "disabled"},
            {"Cmd_Inserer", "enabled", "disabled"},
            {"Cmd_Renumeroter", "enabled", "disabled"},
            {"Cmd_Imprimer", "enabled", "disabled"},
            {"Cmd_Calcul_PDR", "enabled", "disabled"},
            {"Cmd_Annul", "enabled", "enabled"}, // drops what the grid holds
            {"Cmd_Quitter", "enabled", "enabled"},
            {"TLB_MACRO", "hidden", "hidden"},
        };
        if (lecture)
            rouvreEnLecture();
        QCOMPARE(w->windowTitle().contains(" (Lecture seule)"), lecture);
        for (const Etat &e : etats) {
            auto *c = w->findChild<QWidget *>(e.controle);
            QVERIFY2(c, e.controle);
            QString vu;
            if (auto *champ = qobject_cast<QLineEdit *>(c))
                vu = champ->isReadOnly() ? "locked" : "editable";
            else if (c->isHidden())
                vu = "hidden";
            else
                vu = c->isEnabled() ? "enabled" : "disabled";
            QVERIFY2(vu == (lecture ? e.lecture : e.complet), qPrintable(QString(e.controle) + ": " + vu));
        }
    }

    void actionsByLevel_data()
    {
        QTest::addColumn<bool>("lecture");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("resultat");
        QTest::addColumn<int>("bips");
        QTest::newRow("F10 full") << false << "F10" << "Changé" << 0;
        QTest::newRow("F10 read-only") << true << "F10" << "Op 5" << 1;
        QTest::newRow("blanking full") << false << "blanking" << "" << 0;
        QTest::newRow("blanking read-only") << true << "blanking" << "5 6 7" << 1;
        QTest::newRow("Shift+Delete full") << false << "Shift+Delete" << "6 7" << 0;
        QTest::newRow("Shift+Delete read-only") << true << "Shift+Delete" << "5 6 7" << 0;
        QTest::newRow("unknown section full") << false << "section" << "list" << 0;
        QTest::newRow("unknown section read-only") << true << "section" << "" << 0;
        QTest::newRow("renumbering read-only") << true << "renumbering" << "5 6 7" << 1;
        QTest::newRow("edit mode full") << false << "edit mode" << "permanent" << 0;
        QTest::newRow("edit mode read-only") << true << "edit mode" << "off" << 0;
    }

    void actionsByLevel()
    {
        // What reaches the window's procedures, by key or directly as a macro would,
        // writes nothing below full rights; the grid's own rules only run with them.
        QFETCH(bool, lecture);
        QFETCH(QString, action);
        if (lecture)
            rouvreEnLecture();
        ouvre("ART2");
        m_prompts->answer(ui::Answer::Yes);
        auto numeros = [](const QList<int> &n) {
            QStringList t;
            for (int i : n)
                t << QString::number(i);
            return t.join(' ');
        };
        QString resultat;
        if (action == "F10") {
            w->DBG_SaisieGam->setActiveCell(col::LibOpe, 1);
            QCOMPARE(w->DBG_SaisieGam->grid()->editText(col::LibOpe, 1, "Changé"), !lecture);
            QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_F10);
            resultat = Charge_Gamme(m_family->bases.plan, "ART2", "00").first().libOpe;
        } else if (action == "blanking") {
            w->Remise_A_Blanc();
            resultat = numeros(m_family->numeros("ART2"));
        } else if (action == "Shift+Delete") {
            w->DBG_SaisieGam->setActiveCell(col::LibOpe, 1);
            w->DBG_SaisieGam->handleKey(46, Qt::ShiftModifier);
            resultat = numeros(grille());
        } else if (action == "section") {
            w->DBG_SaisieGam->setMaxRows(4);
            w->DBG_SaisieGam->setActiveCell(col::CodSec, 4);
            QCOMPARE(w->DBG_SaisieGam->grid()->editText(col::NumOpe, 4, "10"), !lecture);
            QCOMPARE(w->DBG_SaisieGam->grid()->editText(col::CodSec, 4, "ZZ"), !lecture);
            resultat = w->FRM1_ListeSec->isVisible() ? "list" : w->DBG_SaisieGam->text(col::CodSec, 4);
        } else if (action == "renumbering") {
            w->Renumeroter();
            resultat = numeros(m_family->numeros("ART2"));
        } else if (action == "edit mode") {
            w->DBG_SaisieGam->setFocus();
            resultat = w->DBG_SaisieGam->editModePermanent() ? "permanent" : "off";
        }
        QTEST(resultat, "resultat");
        QTEST(m_prompts->beeps(), "bips");
    }

    void tabOrderOfBars_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<QStringList>("ordre");
        const QStringList avant{"CTX_Pas", "Cmd_Renumeroter", "Cmd_Calcul_PDR", "Cmd_Inserer", "Cmd_Delete",
                                "Cmd_Update", "Cmd_Annul", "Cmd_Imprimer", "Cmd_Quitter"};
        QStringList arriere = avant;
        std::reverse(arriere.begin(), arriere.end());
        QTest::newRow("Tab") << int(Qt::Key_Tab) << avant;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << arriere;
    }
    void tabOrderOfBars()
    {
        // The bars take the focus in the order the user reads them, the step before the
        // renumbering it feeds; both directions walk the same chain.
        QFETCH(int, touche);
        QFETCH(QStringList, ordre);
        ouvre("ART2");
        w->findChild<QWidget *>(ordre.first())->setFocus();
        QStringList vu{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < ordre.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche),
                            touche == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            vu << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(vu, ordre);
        if (touche == Qt::Key_Backtab) { // from the step, back up to the grid above the bars
            w->CTX_Pas->setFocus();
            QTest::keyClick(w->CTX_Pas, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->DBG_SaisieGam));
        }
    }

    void familyCodeComposes()
    {
        const QString stock = m_family->family().stockPath;
        m_family->insert(stock, "TFAM", fixture::Champs{{"TFAM_CODE", "PU"}});
        m_family->insert(stock, "TFAM_DETAIL",
                         QList<fixture::Champs>{{{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 1},
                                                 {"TFAM_DETAIL_TYPE", "K"}, {"TFAM_DETAIL_LONG", 2},
                                                 {"TFAM_DETAIL_TITRE", "X"}},
                                                {{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 2},
                                                 {"TFAM_DETAIL_TYPE", "N"}, {"TFAM_DETAIL_LONG", 5},
                                                 {"TFAM_DETAIL_TITRE", "Numéro"}}});
        w->CTX_CODART_PERE->setFocus();
        w->CTX_CODART_PERE->setText("pu");
        QTest::keyClick(w->CTX_CODART_PERE, Qt::Key_Return);
        auto *fc = w->findChild<FCOMPART *>();
        QVERIFY(fc && fc->isVisible());
        QCOMPARE(fc->CTX_CODFAM->text(), QString("PU"));
        fc->CTX_ARG[1]->setFocus();
        fc->CTX_ARG[1]->setText("12");
        QTest::keyClick(fc->CTX_ARG[1], Qt::Key_Return);
        QCOMPARE(fc->CTX_ARG[1]->text(), QString("00012"));
        fc->Cmd_OK->click();
        QCOMPARE(Code_Compose_En_Attente(), QString("PUX00012"));
        w->DBG_SaisieGam->setFocus();
        w->CTX_CODART_PERE->setFocus();
        QCOMPARE(w->CTX_CODART_PERE->text(), QString("PUX00012"));
        QVERIFY(Code_Compose_En_Attente().isEmpty());
    }

    void secondStationSaveIsRefused_data()
    {
        QTest::addColumn<bool>("recharger");
        QTest::newRow("reload") << true;
        QTest::newRow("keep the edits") << false;
    }
    void secondStationSaveIsRefused()
    {
        // Two stations load ART2/00 and both edit it; the other one saves first. F10 here
        // overwrites nothing: the user is told and chooses to reload or keep the edits.
        QFETCH(bool, recharger);
        ouvre("ART2");
        BasesGamme poste2 = m_family->bases;
        poste2.plan = db::Database::open(m_family->family().planPath);
        LectureGamme lecture2;
        Gamme autre = Charge_Gamme(poste2.plan, "ART2", "00", &lecture2);
        autre[1].libOpe = "Poste 2";
        tape(col::LibOpe, 1, "Poste 1");
        QVERIFY(Enregistre_Gamme(poste2, "ART2", "00", autre, &lecture2));

        m_prompts->clear();
        m_prompts->answer(recharger ? ui::Answer::Yes : ui::Answer::No);
        QVERIFY(!w->Enregistrer());
        QCOMPARE(m_prompts->texts(),
                 QStringList{"La gamme de l'article ART2, indice 00 a été modifiée par un autre poste depuis que vous "
                             "l'avez lue : votre saisie n'a pas été enregistrée.\rRecharger la gamme enregistrée "
                             "(votre saisie sera perdue) ?"});
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART2", "00"), autre);
        GridView *g = w->DBG_SaisieGam;
        QCOMPARE(g->text(col::LibOpe, 1), recharger ? QString("Op 5") : QString("Poste 1"));
        QCOMPARE(g->text(col::LibOpe, 2), recharger ? QString("Poste 2") : QString("Op 6"));
        QCOMPARE(g->changeMade(), !recharger);
        // Reloaded, the edit is made again over the other station's routing and saved.
        if (!recharger)
            w->Annuler();
        tape(col::LibOpe, 1, "Poste 1");
        m_prompts->clear();
        QVERIFY(w->Enregistrer());
        QVERIFY(m_prompts->texts().isEmpty());
        const Gamme stockee = Charge_Gamme(m_family->bases.plan, "ART2", "00");
        QCOMPARE(stockee.at(0).libOpe, QString("Poste 1"));
        QCOMPARE(stockee.at(1).libOpe, QString("Poste 2"));
    }

    void blankingChangedRoutingIsRefused()
    {
        // Another station saves ART2/00 after it was loaded here: blanking it removes
        // nothing, tells why and shows the routing as stored; blanked again, it goes.
        ouvre("ART2");
        BasesGamme poste2 = m_family->bases;
        poste2.plan = db::Database::open(m_family->family().planPath);
        LectureGamme lecture2;
        Gamme autre = Charge_Gamme(poste2.plan, "ART2", "00", &lecture2);
        autre[1].libOpe = "Poste 2";
        QVERIFY(Enregistre_Gamme(poste2, "ART2", "00", autre, &lecture2));

        m_prompts->clear();
        m_prompts->answer(ui::Answer::Yes);
        w->Remise_A_Blanc();
        QCOMPARE(m_prompts->texts(),
                 (QStringList{"Confirmez la remise à blanc de la gamme",
                              "La gamme de l'article ART2, indice 00 a été modifiée par un autre poste depuis que vous "
                              "l'avez lue : elle n'a pas été remise à blanc."}));
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART2", "00"), autre);
        QCOMPARE(w->DBG_SaisieGam->text(col::LibOpe, 2), QString("Poste 2"));

        m_prompts->clear();
        m_prompts->answer(ui::Answer::Yes);
        w->Remise_A_Blanc();
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmez la remise à blanc de la gamme"});
        QVERIFY(Charge_Gamme(m_family->bases.plan, "ART2", "00").isEmpty());
    }

    void storedRowWithoutSectionSaves()
    {
        // A routing stored with an operation that has no section saves again, the row kept.
        OperationGamme sans = GammeFamily::ope(6, "");
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART2", "00", {GammeFamily::ope(5), sans, GammeFamily::ope(7)}));
        ouvre("ART2");
        tape(col::LibOpe, 3, "Changé");
        w->DBG_SaisieGam->setActiveCell(col::LibOpe, 1);
        m_prompts->clear();
        QVERIFY(w->Enregistrer());
        QVERIFY(m_prompts->texts().isEmpty());
        const Gamme stockee = Charge_Gamme(m_family->bases.plan, "ART2", "00");
        QCOMPARE(stockee.size(), 3);
        QCOMPARE(stockee.at(1), sans);
        QCOMPARE(stockee.at(2).libOpe, QString("Changé"));
    }

    void renumberingKeepsRowWithoutSection()
    {
        // The row without section keeps its number; the others take step x position.
        QVERIFY(Enregistre_Gamme(m_family->bases, "ART2", "00",
                                 {GammeFamily::ope(5), GammeFamily::ope(6, ""), GammeFamily::ope(7)}));
        ouvre("ART2");
        m_prompts->answer(ui::Answer::Ok);
        w->Cmd_Renumeroter->click();
        QCOMPARE(m_prompts->texts(), QStringList{"Confirmez la renumérotation des n° d'opération."});
        QCOMPARE(m_family->numeros("ART2"), (QList<int>{6, 10, 30}));
        QCOMPARE(Charge_Gamme(m_family->bases.plan, "ART2", "00").first().codSec, QString());
        QVERIFY(!w->DBG_SaisieGam->changeMade());
    }

    // Fitted to the screen as the window opens: under the menu bar always; stretched to
    // the bar's width with its labels' fonts and its grid's columns scaled with the rest
    // when it is narrower than the bar.
    void fittedToTheScreen_data()
    {
        QTest::addColumn<QSize>("ecran"); // pixels
        QTest::addColumn<bool>("agrandie");
        QTest::newRow("1024 x 768: too wide to stretch") << QSize(1024, 768) << false;
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << true;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
    }
    void fittedToTheScreen()
    {
        QFETCH(QSize, ecran);
        QFETCH(bool, agrandie);
        const double tpp = shell::Twips_Par_Pixel();
        shell::MesuresEcran m;
        m.ecranLargeur = ecran.width() * tpp;
        m.ecranHauteur = ecran.height() * tpp;
        m.menuLargeur = shell::Largeur_Menu(m.ecranLargeur);
        m.menuHauteur = 40 * tpp;
        // As the program does it: fitted while the window is built, before it is first shown.
        std::unique_ptr<FGAMM> f(new FGAMM(m_etat->vue(), m_family->bases, app::Stock_Run()));
        auto *etiquette = f->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively);
        QVERIFY(etiquette);
        const double police = etiquette->font().pointSizeF();
        const QSize avant = f->size();
        GridView *g = f->DBG_SaisieGam;

        const short etat = shell::Ajuste_Ecran(f.get(), shell::Etat_Placement, m);
        QVERIFY(f->frameGeometry().top() * tpp >= m.menuHauteur); // the bar stays within reach
        QCOMPARE(f->frameGeometry().left(), 0);
        if (!agrandie) {
            QCOMPARE(etat, shell::Etat_Placement);
            QCOMPARE(f->size(), avant);
            return;
        }
        QCOMPARE(etat, short(0));
        QCOMPARE(f->frameGeometry().width(), shell::Twips_Vers_Pixels(m.menuLargeur));
        QVERIFY(etiquette->font().pointSizeF() > police);
        // The columns keep their share of the grid: they end where they ended, in
        // proportion, and never past its edge once the window shows.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        int fin = 0;
        for (int c = 0; c < g->horizontalHeader()->count(); ++c)
            if (!g->isColumnHidden(c))
                fin += g->columnWidth(c);
        QVERIFY2(fin >= 0.85 * g->viewport()->width() && fin <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(fin).arg(g->viewport()->width())));
    }

    void closingWithAnArticleTyped()
    {
        // The window is closed while its article box holds a code typed and the focus: the
        // box loses the focus as the window dies, and nothing is loaded into it then.
        ouvre("ART2");
        w->CTX_CODART_PERE->setFocus();
        QTest::keyClicks(w->CTX_CODART_PERE, "1");
        QVERIFY(w->CTX_CODART_PERE->hasFocus());
        QPointer<FGAMM> fenetre(w);
        w->close();
        w = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fenetre.isNull());
        QVERIFY(m_prompts->texts().isEmpty());
    }
};

QTEST_MAIN(tst_fgamm)
#include "tst_fgamm.moc"
