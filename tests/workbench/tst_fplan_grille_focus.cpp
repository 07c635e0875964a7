// Where the plan grid stands when it gets the focus back: typing on the faulty cell right
// after a row check's message, the blank row at the end of a long plan without reading
// it, and the article label after the rows are bound again.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "support/fenetre.h"
#include "support/gridinput.h"
#include "support/runstate.h"
#include "workbench/fplan.h"
#include "stock/liste_articles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace workbench;
using namespace workbench::col_pla;

namespace {

// A message box as the platform shows one: a window of its own takes the focus and, once
// closed, leaves no window active until the window manager gives the main one back.
class BoiteModale : public ui::ScriptedPrompts {
protected:
    ui::Answer showMessage(const QString &text, ui::Buttons buttons, ui::Icon icon, const QString &title) override
    {
        QWidget boite;
        boite.setFocusPolicy(Qt::StrongFocus);
        boite.show();
        boite.activateWindow();
        // Some platforms never activate it; the focus is taken from the grid either way.
        static_cast<void>(QTest::qWaitForWindowActive(&boite));
        boite.setFocus();
        boite.hide();
        return ui::ScriptedPrompts::showMessage(text, buttons, icon, title);
    }
};

} // namespace

class tst_fplan_grille_focus : public fixture::TestFPLAN {
    Q_OBJECT

    grid::GridModel *g() const { return w->DBG_PLA->grid(); }

    void ouvre()
    {
        TestFPLAN::ouvre();
        if (QTest::currentTestFailed())
            return;
        w->Reaffich();
    }
    // n direct needs, the first of A200, the others of A100, each of its job.
    void plan(int n, bool articles = true)
    {
        if (articles)
            f().fabriques({"A100", "A200"});
        QList<fixture::Champs> lignes;
        for (int i = 1; i <= n; ++i)
            lignes << fixture::Champs{{"TPLA_CodArt", i == 1 ? "A200" : "A100"},
                                      {"TPLA_VarNom", "00"},
                                      {"TPLA_VarGam", "00"},
                                      {"TPLA_Numaff", QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'))},
                                      {"TPLA_Niv", 0},
                                      {"TPLA_PRIOR", i},
                                      {"TPLA_Qte", 5.0},
                                      {"TPLA_DatLivr", QDate(2026, 6, 1)}};
        f().insert(f().family().planPath, QStringLiteral("TPLA"), lignes);
    }
    // The cell scrolled into view as by the wheel, which leaves the focus where it is; the
    // range follows the rows once the view has laid them out.
    bool enVue(const QModelIndex &cellule)
    {
        w->DBG_PLA->scrollTo(cellule);
        return w->DBG_PLA->viewport()->rect().contains(w->DBG_PLA->visualRect(cellule).center());
    }
    // A plan of 118 lines shown, the focus on the quit button: the grid is to get it afresh.
    bool planLongHorsGrille()
    {
        plan(118);
        ouvre();
        if (QTest::currentTestFailed())
            return false;
        w->Cmd_Quitter->setFocus();
        return QTest::qWaitFor([this] { return w->Cmd_Quitter->hasFocus(); });
    }
    bool focusSurGrille()
    {
        w->Cmd_Quitter->setFocus();
        if (!QTest::qWaitFor([this] { return w->Cmd_Quitter->hasFocus(); }))
            return false;
        w->DBG_PLA->setFocus();
        return QTest::qWaitFor([this] { return w->DBG_PLA->hasFocus(); });
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
    }
    void cleanup()
    {
        termine();
    }

    // The message of a row check takes the focus away and gives it back to the window;
    // what the planner then types goes into the faulty cell's editor.
    void saisieApresControle()
    {
        plan(3);
        ouvre();
        QVERIFY(focusSurGrille());
        QCOMPARE(g()->rowCount(), 4);
        QCOMPARE(w->DBG_PLA->activeRow(), 4);
        QVERIFY(g()->editText(Col_CodArt, 4, QStringLiteral("A100")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 4));
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));

        const auto boite = std::make_shared<BoiteModale>();
        ui::setPrompts(boite);
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        ui::setPrompts(f().prompts);
        QCOMPARE(boite->texts(), QStringList{"Identification obligatoire"});
        QCOMPARE(g()->cell(Col_Qte, 4).toDouble(), 4.0);
        QTRY_COMPARE(w->DBG_PLA->activeCol(), Col_Numaff);
        QCOMPARE(w->DBG_PLA->activeRow(), 4);
        QTest::qWait(20);
        w->activateWindow(); // the window manager's turn
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(QApplication::focusWidget());

        for (const QChar lettre : QStringLiteral("STOCK")) // each key to where the focus is then
            QTest::keyClicks(QApplication::focusWidget(), QString(lettre));
        auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editeur);
        QCOMPARE(editeur->text(), QStringLiteral("STOCK"));
        w->DBG_PLA->commitEditor();
        QCOMPARE(w->DBG_PLA->text(Col_Numaff, 4), QStringLiteral("STOCK"));
        QCOMPARE(w->DBG_PLA->activeRow(), 4);
        QCOMPARE(g()->rowCount(), 4);
    }

    // The focus coming back from a cell editor never left the grid: no blank row more, no
    // jump to the row last left; leaving the editor for a button leaves the grid.
    void retourDeLEditeur()
    {
        plan(3);
        ouvre();
        QVERIFY(focusSurGrille());
        QCOMPARE(g()->rowCount(), 4);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 2));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 3));
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 3));
        QTRY_VERIFY(w->DBG_PLA->hasFocus());
        QCOMPARE(g()->rowCount(), 4);
        QCOMPARE(w->DBG_PLA->activeRow(), 3);
        QCOMPARE(w->DBG_PLA->activeCol(), Col_Prior);
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        w->Cmd_Quitter->setFocus();
        QTRY_COMPARE(g()->rowCount(), 3);
    }

    // A code typed in part and Tab: the article list takes the keys, its letter jump and
    // Enter, which fills the row.
    void listeArticlesAuClavier()
    {
        plan(3);
        f().fabriques({"B100"});
        ouvre();
        QVERIFY(focusSurGrille());
        QCOMPARE(w->DBG_PLA->activeRow(), 4);
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(w->FRM1_ListeArti->isVisible());
        QTRY_VERIFY(w->FRM1_ListeArti->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->DBG_PLA->text(Col_CodArt, 4), QStringLiteral("B100"));
        QCOMPARE(w->DBG_PLA->text(Col_VarNom, 4), QStringLiteral("00"));
    }

    // The blank row comes after the last line of a long plan without reading the lines
    // between, takes a typed line, which is written, and goes when left blank.
    void ligneVidePlanLong()
    {
        plan(3000);
        ouvre();
        QVERIFY(focusSurGrille());
        QCOMPARE(g()->rowCount(), 3001);
        QCOMPARE(w->DBG_PLA->activeRow(), 3001);
        QTRY_VERIFY(w->DBG_PLA->viewport()->rect().contains(
            w->DBG_PLA->visualRect(w->DBG_PLA->model()->index(3000, Col_CodArt - 1)).center()));
        QVERIFY(w->DBG_PLA->text(Col_CodArt, 3001).isEmpty());
        QCOMPARE(w->aspectLigne(3001).fond, couleur_pla::Jaune_Clair);
        QVERIFY(g()->fetchedRows() < 300);
        w->Reaffich(); // shown again from the first line
        QCOMPARE(w->DBG_PLA->rowAt(0), 0);
        QVERIFY(focusSurGrille());
        QCOMPARE(g()->rowCount(), 3001);

        w->Cmd_Quitter->setFocus();
        QTRY_COMPARE(g()->rowCount(), 3000);
        QVERIFY(g()->fetchedRows() < 300);

        w->DBG_PLA->setFocus();
        QTRY_COMPARE(g()->rowCount(), 3001);
        QVERIFY(g()->editText(Col_CodArt, 3001, QStringLiteral("A200")));
        QCOMPARE(w->DBG_PLA->text(Col_Prior, 3001), QStringLiteral("3001"));
        QVERIFY(g()->editText(Col_Numaff, 3001, QStringLiteral("STOCK")));
        QVERIFY(g()->editText(Col_Qte, 3001, QStringLiteral("7")));
        QVERIFY(g()->editText(Col_DatLivr, 3001, QStringLiteral("02/07/2026")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 2));
        QVERIFY(f().prompts->texts().isEmpty());
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A200' AND TPLA_Numaff = "
                                           "'STOCK' AND TPLA_Qte = 7 AND TPLA_PRIOR = 3001")),
                 1);
        QVERIFY(g()->fetchedRows() < 300);
        QVERIFY(!g()->changeMade());
        QCOMPARE(w->DBG_PLA->maxRows(), 3001); // read to the end, the written line shows once
    }

    // A click on a cell of a long plan makes that cell the active one, and what is typed
    // then goes into it: the blank row is offered at the end all the same, but the cursor
    // does not run to it first, which would scroll another row under the pointer.
    void clicSurUneCellule_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("affaire de la première ligne") << 1 << int(Col_Numaff) << "Z9999" << "Z9999";
        QTest::newRow("quantité d'une ligne du milieu") << 60 << int(Col_Qte) << "7" << "7,000";
        QTest::newRow("affaire de la dernière ligne") << 118 << int(Col_Numaff) << "Z9999" << "Z9999";
    }
    void clicSurUneCellule()
    {
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        QFETCH(QString, saisie);
        QFETCH(QString, attendu);
        QVERIFY(planLongHorsGrille());
        QStringList avant;
        for (int r = 1; r <= 118; ++r)
            avant << w->DBG_PLA->text(colonne, r);
        const QModelIndex cible = w->DBG_PLA->model()->index(ligne - 1, colonne - 1);
        QTRY_VERIFY(enVue(cible));
        QTest::mouseClick(w->DBG_PLA->viewport(), Qt::LeftButton, {}, w->DBG_PLA->visualRect(cible).center());
        QTRY_VERIFY(w->DBG_PLA->isAncestorOf(QApplication::focusWidget()) || w->DBG_PLA->hasFocus());
        QCOMPARE(w->DBG_PLA->activeRow(), ligne);
        QCOMPARE(w->DBG_PLA->activeCol(), colonne);
        QTRY_COMPARE(g()->rowCount(), 119);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), saisie);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(w->DBG_PLA->activeRow(), ligne);
        avant[ligne - 1] = attendu;
        for (int r = 1; r <= 118; ++r)
            QCOMPARE(w->DBG_PLA->text(colonne, r), avant[r - 1]);
        QVERIFY(w->DBG_PLA->text(Col_CodArt, 119).isEmpty());
        QCOMPARE(messages(), QStringList());
    }

    // A click on a row header of a long plan selects that row, for Delete or Insert.
    void clicSurUnEnTete_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::newRow("première ligne") << 1;
        QTest::newRow("ligne du milieu") << 60;
        QTest::newRow("dernière ligne") << 118;
    }
    void clicSurUnEnTete()
    {
        QFETCH(int, ligne);
        QVERIFY(planLongHorsGrille());
        const QModelIndex cible = w->DBG_PLA->model()->index(ligne - 1, 0);
        QTRY_VERIFY(enVue(cible));
        fixture::cliquerEnTete(w->DBG_PLA, ligne);
        QTRY_VERIFY(w->DBG_PLA->hasFocus());
        QCOMPARE(w->DBG_PLA->activeRow(), ligne);
        QVERIFY(w->DBG_PLA->isBlockSelected());
        QCOMPARE(w->DBG_PLA->blockRow(), ligne);
        QTRY_COMPARE(g()->rowCount(), 119);
        QCOMPARE(w->DBG_PLA->activeRow(), ligne);
    }

    // Reached from the keyboard, the grid goes to its blank row at the end.
    void focusAuClavier()
    {
        QVERIFY(planLongHorsGrille());
        w->DBG_PLA->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->DBG_PLA->hasFocus());
        QCOMPARE(g()->rowCount(), 119);
        QCOMPARE(w->DBG_PLA->activeRow(), 119);
        QCOMPARE(w->DBG_PLA->activeCol(), int(Col_CodArt));
    }

    // After a redisplay the label tells the line the grid stands on, or nothing.
    void libelleApresReaffichage()
    {
        plan(3);
        ouvre();
        QCOMPARE(w->CTL_LIBART->text().left(7), QStringLiteral("A200 : "));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 2));
        QCOMPARE(w->CTL_LIBART->text().left(7), QStringLiteral("A100 : "));
        f().execute(f().family().planPath, QStringLiteral("DELETE FROM TPLA"));
        w->Reaffich();
        QCOMPARE(w->CTL_LIBART->text(), QString());
        plan(1, false);
        w->Reaffich();
        QCOMPARE(w->CTL_LIBART->text().left(7), QStringLiteral("A200 : "));
    }
};

QTEST_MAIN(tst_fplan_grille_focus)
#include "tst_fplan_grille_focus.moc"
