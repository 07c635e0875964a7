// The plan grid of the planning window driven as a user would: the looks of its rows, a
// typed line and its checks, a priority and a delivery date that the dependent rows above
// follow and keep once written, the deletion of a line.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "support/fulldisk.h"
#include "support/runstate.h"
#include "workbench/fplan.h"
#include "workbench/vuegrilleplan.h"
#include "stock/liste_articles.h"
#include "tools/boutons_filtre.h"
#include "support/fenetre.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace workbench;
using namespace workbench::col_pla;

class tst_fplan_grille : public fixture::TestFPLAN {
    Q_OBJECT

    grid::GridModel *g() const { return w->DBG_PLA->grid(); }

    void ouvre()
    {
        TestFPLAN::ouvre();
        if (QTest::currentTestFailed())
            return;
        w->Reaffich(); // by priority, job and job line: dependent rows above their direct need
    }
    // A direct need of A100 with its two dependent rows, and another direct need.
    void planAvecInduits()
    {
        f().fabriques({"A100", "A150", "A200", "A300"});
        f().ligne(QStringLiteral("A300"), QStringLiteral("B0001"), 0, 5, {}, 1);
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0002"), 0, 5, {}, 2);
        f().ligne(QStringLiteral("A150"), QStringLiteral("B0002"), 1, 5, {}, 2);
        f().ligne(QStringLiteral("A200"), QStringLiteral("B0002"), 2, 5, {}, 2);
    }
    QStringList colonne(int col) const
    {
        QStringList out;
        for (int row = 1; row <= w->DBG_PLA->maxRows(); ++row)
            out << w->DBG_PLA->text(col, row);
        return out;
    }
    QStringList plan(const QString &champ)
    {
        QStringList out;
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TPLA_CodArt, %1 FROM TPLA ORDER BY TPLA_CodArt").arg(champ));
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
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
        shell::Chemins.Chemin_Commune.clear();
        shell::Bases.Base_Commune = {};
    }

    // A job typed in the job form is looked up in the common data base: known, the row
    // takes origin "A"; unknown, it is told and emptied. Without a common data base nothing
    // is looked up.
    void affaireSaisie_data()
    {
        QTest::addColumn<bool>("commune");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("affaire");
        QTest::addColumn<QString>("origine");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("known job") << true << "A0001" << "A0001" << "A" << QStringList{};
        QTest::newRow("unknown job") << true << "A0009" << "" << "" << QStringList{"Ce code affaire n'existe pas"};
        QTest::newRow("not a job number") << true << "STOCK" << "STOCK" << "S" << QStringList{};
        QTest::newRow("no common data base") << false << "A0009" << "A0009" << "" << QStringList{};
    }
    void affaireSaisie()
    {
        QFETCH(bool, commune);
        QFETCH(QString, saisie);
        QFETCH(QString, affaire);
        QFETCH(QString, origine);
        QFETCH(QStringList, attendus);
        if (commune) {
            shell::Chemins.Chemin_Commune = f().family().communePath;
            shell::Bases.Base_Commune =
                shell::Bases.Base_Plan.attachedFile(f().family().communePath, QStringLiteral("commune"));
            f().insert(f().family().communePath, QStringLiteral("TAFS"), fixture::Champs{{"TAFS_Numaff", "A0001"}});
        }
        planAvecInduits();
        ouvre();
        w->DBG_PLA->setMaxRows(5);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
        QVERIFY(g()->editText(Col_CodArt, 5, QStringLiteral("A150")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Numaff, 5));
        QVERIFY(g()->editText(Col_Numaff, 5, saisie));
        QCOMPARE(messages(), attendus);
        QCOMPARE(w->DBG_PLA->text(Col_Numaff, 5), affaire);
        QCOMPARE(w->DBG_PLA->text(Col_Orig, 5), origine);
        if (!attendus.isEmpty())
            QTRY_COMPARE(w->DBG_PLA->activeCol(), Col_Numaff);
    }

    // Direct needs pale yellow, dependent rows with a locked priority, the rows of an
    // article made without an order grey in every column.
    void aspectDesLignes()
    {
        planAvecInduits();
        f().article(QStringLiteral("G1"), 10, 0, 1, {{"TARTI_TYPE", "F"}, {"TARTI_PasdOF", true}});
        f().ligne(QStringLiteral("G1"), QStringLiteral("B0003"), 0, 5, {}, 3);
        ouvre();
        QCOMPARE(colonne(Col_CodArt), (QStringList{"A300", "A200", "A150", "A100", "G1"}));
        QCOMPARE(w->aspectLigne(1).fond, couleur_pla::Jaune_Clair);
        QVERIFY(!w->aspectLigne(1).prioriteVerrouillee);
        QVERIFY(!w->aspectLigne(2).fond.isValid());
        QVERIFY(w->aspectLigne(2).prioriteVerrouillee);
        QCOMPARE(w->aspectLigne(5).fond, couleur_pla::Gris_Clair);
        QCOMPARE(w->aspectLigne(5).fondDetail, couleur_pla::Gris_Clair);
    }

    // The priority and the delivery date of a direct need go to its dependent rows above,
    // not beyond, and are written with them when the cursor leaves the row.
    void suiviDesInduits_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("priorité") << Col_Prior << "7" << "TPLA_PRIOR"
                                  << QStringList{"A100|7", "A150|7", "A200|7", "A300|1"};
        QTest::newRow("date") << Col_DatLivr << "15/09/2026" << "TPLA_DatLivr"
                              << QStringList{"A100|2026-09-15", "A150|2026-09-15", "A200|2026-09-15", "A300|2024-06-01"};
    }
    void suiviDesInduits()
    {
        QFETCH(int, col);
        QFETCH(QString, saisie);
        QFETCH(QString, champ);
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(col, 4));
        QVERIFY(g()->editText(col, 4, saisie));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QTEST(plan(champ), "attendu");
        QVERIFY(messages().isEmpty());
        w->Reaffich();
        QCOMPARE(w->DBG_PLA->text(col, 2), w->DBG_PLA->text(col, 4));
    }

    // A typed article fills its line; the row cannot be left before its job, quantity and
    // delivery date are there, each told once; the filled line is written as typed.
    void ligneSaisie()
    {
        planAvecInduits();
        ouvre();
        w->DBG_PLA->setMaxRows(5);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
        QVERIFY(g()->editText(Col_CodArt, 5, QStringLiteral("A150")));
        QCOMPARE(w->DBG_PLA->text(Col_VarNom, 5), QStringLiteral("00"));
        QCOMPARE(w->DBG_PLA->text(Col_Prior, 5), QStringLiteral("3"));
        QCOMPARE(w->CTL_LIBART->text().left(7), QStringLiteral("A150 : "));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QCOMPARE(messages(), QStringList{"Identification obligatoire"});
        QTRY_COMPARE(w->DBG_PLA->activeCol(), Col_Numaff);
        QVERIFY(g()->editText(Col_Numaff, 5, QStringLiteral("STOCK")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 5));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QCOMPARE(messages().last(), QStringLiteral("Quantité obligatoire"));
        QVERIFY(g()->editText(Col_Qte, 5, QStringLiteral("4")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_DatLivr, 5));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QCOMPARE(messages().last(), QStringLiteral("Date de livraison obligatoire"));
        QVERIFY(g()->editText(Col_DatLivr, 5, QStringLiteral("1/7/26")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A150' AND TPLA_Numaff = 'STOCK' "
                                           "AND TPLA_Qte = 4 AND TPLA_PRIOR = 3 AND TPLA_DatLivr = '2026-07-01' "
                                           "AND TPLA_VarGam = '00' AND TPLA_Niv = 0")),
                 1);
    }

    // A code typed only in part, or in another case, opens the article list on the first
    // code not below it, without the subcontracted and FOR articles; a letter jumps; Enter
    // fills the active row; Escape closes without a change.
    void listeArticles_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("courant");
        QTest::newRow("début") << "A1" << "A100";
        QTest::newRow("autre casse") << "a150" << "A150";
        QTest::newRow("entre deux") << "A16" << "A200";
    }
    void listeArticles()
    {
        QFETCH(QString, saisie);
        planAvecInduits();
        f().fabriques({"A170:STT", "B100"});
        ouvre();
        w->DBG_PLA->setMaxRows(5);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
        QVERIFY(g()->editText(Col_CodArt, 5, saisie));
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QTEST(w->FRM1_ListeArti->codeCourant(), "courant");
        QCOMPARE(w->FRM1_ListeArti->boutons()->Cmd_Op_ListeArti[0]->isVisible(), true);
        grid::GridView *liste = w->FRM1_ListeArti->grille();
        QStringList codes;
        for (int row = 1; row <= liste->maxRows(); ++row)
            codes << liste->text(1, row);
        QCOMPARE(codes, (QStringList{"A100", "A150", "A200", "A300", "B100"}));
        QVERIFY(liste->handleKey(Qt::Key_B, Qt::NoModifier));
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), QStringLiteral("B100"));
        QVERIFY(liste->handleKey(keys::Enter, Qt::NoModifier));
        QVERIFY(!w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->DBG_PLA->text(Col_CodArt, 5), QStringLiteral("B100"));
        QCOMPARE(w->DBG_PLA->text(Col_Prior, 5), QStringLiteral("3"));
        QVERIFY(g()->rowChanged(5));
    }

    void listeArticlesEchappe()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        w->DBG_PLA->handleKey(keys::F4, Qt::NoModifier); // not consumed: the grid may use it too
        QVERIFY(w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->FRM1_ListeArti->codeCourant(), QStringLiteral("A300"));
        QVERIFY(w->FRM1_ListeArti->grille()->handleKey(keys::Escape, Qt::NoModifier));
        QVERIFY(!w->FRM1_ListeArti->isVisible());
        QCOMPARE(w->DBG_PLA->text(Col_CodArt, 1), QStringLiteral("A300"));
        QVERIFY(!g()->rowChanged(1));
    }

    // An empty plan offers a pale yellow blank row when the grid gets the focus, and drops
    // it when the focus leaves it still blank.
    void ligneVide()
    {
        f().fabriques({"A100"});
        ouvre();
        QCOMPARE(g()->rowCount(), 0);
        w->Cmd_Quitter->setFocus();
        QTRY_VERIFY(w->Cmd_Quitter->hasFocus());
        w->DBG_PLA->setFocus();
        QTRY_COMPARE(g()->rowCount(), 1);
        QCOMPARE(w->DBG_PLA->activeRow(), 1);
        QCOMPARE(w->aspectLigne(1).fond, couleur_pla::Jaune_Clair);
        w->Cmd_Quitter->setFocus();
        QTRY_COMPARE(g()->rowCount(), 0);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), 0);
    }

    // A message box or another window only borrows the focus: the blank row stays and the
    // active cell does not jump to the article of the row last left.
    void focusPrete_data()
    {
        QTest::addColumn<Qt::FocusReason>("raison");
        QTest::newRow("message") << Qt::PopupFocusReason;
        QTest::newRow("autre fenêtre") << Qt::ActiveWindowFocusReason;
    }
    void focusPrete()
    {
        QFETCH(Qt::FocusReason, raison);
        planAvecInduits();
        ouvre();
        w->DBG_PLA->setFocus();
        QTRY_VERIFY(w->DBG_PLA->hasFocus());
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 4));
        QVERIFY(w->DBG_PLA->handleKey(keys::Enter, Qt::NoModifier));
        QCOMPARE(g()->rowCount(), 5);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 3));
        QFocusEvent depart(QEvent::FocusOut, raison), retour(QEvent::FocusIn, raison);
        QApplication::sendEvent(w->DBG_PLA, &depart);
        QApplication::sendEvent(w->DBG_PLA, &retour);
        QCOMPARE(g()->rowCount(), 5);
        QCOMPARE(w->DBG_PLA->activeRow(), 3);
        QCOMPARE(w->DBG_PLA->activeCol(), Col_Qte);
    }

    // The blank row stays when the planner starts typing into it: the cell editor takes
    // the focus without the grid losing it.
    void ligneVideSaisie()
    {
        planAvecInduits();
        ouvre();
        w->DBG_PLA->setFocus();
        QTRY_VERIFY(w->DBG_PLA->hasFocus());
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 4));
        QVERIFY(w->DBG_PLA->handleKey(keys::Enter, Qt::NoModifier));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
        w->DBG_PLA->edit(w->DBG_PLA->model()->index(4, Col_CodArt - 1));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QCOMPARE(g()->rowCount(), 5);
        QCOMPARE(w->DBG_PLA->activeRow(), 5);
    }

    // Enter in the priority of the last row appends a blank row; in the quantity it goes
    // to the planned end of the same row.
    void toucheEntree()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 2));
        QVERIFY(w->DBG_PLA->handleKey(keys::Enter, Qt::NoModifier));
        QCOMPARE(w->DBG_PLA->activeCol(), Col_FinPrev);
        QCOMPARE(w->DBG_PLA->activeRow(), 2);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 4));
        QVERIFY(w->DBG_PLA->handleKey(keys::Enter, Qt::NoModifier));
        QCOMPARE(g()->rowCount(), 5);
        QCOMPARE(w->DBG_PLA->activeRow(), 4);
        QVERIFY(w->DBG_PLA->text(Col_CodArt, 5).isEmpty());
    }

    // A date that does not exist is told and leaves the cell empty.
    void dateInvalide()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_DatLivr, 4));
        w->DBG_PLA->setFocus();
        w->DBG_PLA->edit(w->DBG_PLA->model()->index(3, Col_DatLivr - 1));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        editeur->setText(QStringLiteral("31/02/2026"));
        w->DBG_PLA->commitEditor();
        QTRY_COMPARE(messages(), QStringList{"Date invalide"});
        QVERIFY(w->DBG_PLA->text(Col_DatLivr, 4).isEmpty());
    }

    // An impossible planned start or end is told: the line keeps its own date and the
    // cursor waits in the cell until the date is corrected or given up with Escape.
    void datePrevueInvalide_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("correction"); // empty: Escape
        QTest::addColumn<QString>("date");       // in the cell once left
        QTest::newRow("start, given up") << int(Col_DebPrev) << "" << "08/07/2024";
        QTest::newRow("start, corrected") << int(Col_DebPrev) << "05/07/2024" << "05/07/2024";
        QTest::newRow("end, given up") << int(Col_FinPrev) << "" << "10/07/2024";
        QTest::newRow("end, corrected") << int(Col_FinPrev) << "12/07/2024" << "12/07/2024";
    }
    void datePrevueInvalide()
    {
        QFETCH(int, col);
        QFETCH(QString, correction);
        QFETCH(QString, date);
        f().fabriques({"A100"});
        f().ligne(QStringLiteral("A100"), QStringLiteral("B0001"), 0, 5, QDate(2024, 7, 10), 1);
        ouvre();
        const QString avant = w->DBG_PLA->text(col, 1);
        QVERIFY(!avant.isEmpty());
        QVERIFY(w->DBG_PLA->setActiveCell(col, 1));
        w->DBG_PLA->setFocus();
        w->DBG_PLA->setEditMode(true);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        qobject_cast<QLineEdit *>(QApplication::focusWidget())->setText(QStringLiteral("31/02/2026"));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_Prior, 1));
        QCOMPARE(messages(), QStringList{"Date invalide"});
        QCOMPARE(w->DBG_PLA->activeCol(), col);
        QCOMPARE(w->DBG_PLA->text(col, 1), avant);
        QTRY_VERIFY(w->DBG_PLA->editMode());
        auto *ligne = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ligne);
        QCOMPARE(ligne->text(), QStringLiteral("31/02/2026"));
        if (correction.isEmpty())
            QTest::keyClick(ligne, Qt::Key_Escape);
        else
            ligne->setText(correction);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 1));
        QCOMPARE(messages(), QStringList{"Date invalide"}); // told once
        QCOMPARE(w->DBG_PLA->text(col, 1), date);
    }

    // A quantity that no order may hold, or with more decimals than the stock's (3 here)
    // that the column shows, is refused as typed and told: the cursor waits in the cell
    // until the quantity is corrected or given up with Escape, and the line keeps its own
    // meanwhile (the launch would stop at it, half the plan launched). Any other is taken.
    void quantiteSaisie_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("prise");
        QTest::addColumn<QString>("correction"); // after a refusal; empty: Escape
        QTest::addColumn<double>("qte");          // in the plan once the row is left
        QTest::newRow("négative") << "-5" << false << "" << 5.0;
        QTest::newRow("cinq décimales") << "1,23456" << false << "" << 5.0;
        QTest::newRow("quatre décimales") << "1,2345" << false << "" << 5.0;
        QTest::newRow("quatre décimales, point, corrigée") << "0.0001" << false << "0,001" << 0.001;
        QTest::newRow("trois décimales") << "1,234" << true << "" << 1.234;
        QTest::newRow("zéros après la troisième") << "2,50000" << true << "" << 2.5;
        QTest::newRow("trop grande") << "123456789" << false << "" << 5.0;
        QTest::newRow("trop grande, corrigée") << "123456789" << false << "12345678" << 12345678.0;
        QTest::newRow("décimale") << "2,5" << true << "" << 2.5;
        QTest::newRow("zéro") << "0" << true << "" << 0.0;
        QTest::newRow("entière") << "12" << true << "" << 12.0;
    }
    void quantiteSaisie()
    {
        QFETCH(QString, texte);
        QFETCH(bool, prise);
        QFETCH(QString, correction);
        QFETCH(double, qte);
        planAvecInduits();
        ouvre();
        const auto editeur = [this] {
            w->DBG_PLA->setFocus();
            w->DBG_PLA->setEditMode(true);
            // Waited for, not asserted here: the caller checks the editor returned.
            (void)QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; });
            return qobject_cast<QLineEdit *>(QApplication::focusWidget());
        };
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 4));
        QLineEdit *ligne = editeur();
        QVERIFY(ligne);
        ligne->setText(texte);
        QCOMPARE(w->DBG_PLA->setActiveCell(Col_Qte, 3), prise);
        const QStringList refus{"Quantité incorrecte : 0 ou plus, moins de 100 000 000, 3 décimales au plus."};
        QCOMPARE(messages(), prise ? QStringList{} : refus);
        if (!prise) {
            QCOMPARE(w->DBG_PLA->activeRow(), 4);
            QCOMPARE(w->DBG_PLA->activeCol(), Col_Qte);
            QCOMPARE(w->DBG_PLA->grid()->cell(Col_Qte, 4).toDouble(), 5.0);
            // The cell's editor stays open on the text refused.
            QTRY_VERIFY(w->DBG_PLA->editMode());
            ligne = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(ligne);
            QCOMPARE(ligne->text(), texte);
            if (correction.isEmpty())
                QTest::keyClick(ligne, Qt::Key_Escape);
            else
                ligne->setText(correction);
            QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 3));
            QCOMPARE(messages(), refus); // told once
        }
        QCOMPARE(w->DBG_PLA->grid()->cell(Col_Qte, 4).toDouble(), qte);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = '%1' AND TPLA_Qte = %2")
                                .arg(w->DBG_PLA->text(Col_CodArt, 4))
                                .arg(qte, 0, 'f', 4)),
                 1);
    }

    // The refusal tells the decimals the column shows, never more than an order holds.
    void messageQuantite_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("fin");
        QTest::newRow("aucune") << 0 << "sans décimale.";
        QTest::newRow("une") << 1 << "1 décimale au plus.";
        QTest::newRow("trois") << 3 << "3 décimales au plus.";
        QTest::newRow("six, plus qu'un OF") << 6 << "4 décimales au plus.";
    }
    void messageQuantite()
    {
        QFETCH(int, decimales);
        QFETCH(QString, fin);
        QCOMPARE(workbench::Refus_Qte_Plan(decimales),
                 QStringLiteral("Quantité incorrecte : 0 ou plus, moins de 100 000 000, ") + fin);
    }

    // A direct need with priority 0 cannot be left; a dependent one can.
    void prioriteNulle()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 3));
        QVERIFY(g()->editText(Col_Prior, 3, QStringLiteral("0")));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 4));
        QVERIFY(g()->editText(Col_Prior, 4, QStringLiteral("0")));
        QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        QCOMPARE(messages(), QStringList{"Priorité invalide"});
    }

    // Closing the window leaves the row being typed: a change still in the row, or in its
    // editor, is written as leaving it writes it; a row that its checks hold keeps the
    // window open on the faulty cell, told, with nothing written.
    void fermetureAvecSaisie_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("quantité dans l'éditeur") << "éditeur" << QStringList{};
        QTest::newRow("date tapée, cellule quittée") << "date" << QStringList{};
        QTest::newRow("ligne tapée sans date") << "nouvelle" << QStringList{"Date de livraison obligatoire"};
        QTest::newRow("ligne tapée, affaire laissée vide") << "sans affaire" << QStringList{};
    }
    void fermetureAvecSaisie()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, attendus);
        planAvecInduits();
        ouvre();
        if (cas == "éditeur") {
            QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 4));
            w->DBG_PLA->setFocus();
            w->DBG_PLA->edit(w->DBG_PLA->model()->index(3, Col_Qte - 1));
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            qobject_cast<QLineEdit *>(QApplication::focusWidget())->setText(QStringLiteral("7"));
        } else if (cas == "date") {
            QVERIFY(w->DBG_PLA->setActiveCell(Col_DatLivr, 4));
            QVERIFY(g()->editText(Col_DatLivr, 4, QStringLiteral("1/7/26")));
            QVERIFY(w->DBG_PLA->setActiveCell(Col_Prior, 4));
        } else if (cas == "sans affaire") {
            // The cursor left in the empty job cell: closing gives it its default.
            w->DBG_PLA->setMaxRows(5);
            QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
            QVERIFY(g()->editText(Col_CodArt, 5, QStringLiteral("A150")));
            QVERIFY(g()->editText(Col_Qte, 5, QStringLiteral("4")));
            QVERIFY(g()->editText(Col_DatLivr, 5, QStringLiteral("1/7/26")));
            QVERIFY(w->DBG_PLA->setActiveCell(Col_Numaff, 5));
        } else {
            w->DBG_PLA->setMaxRows(5);
            QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
            QVERIFY(g()->editText(Col_CodArt, 5, QStringLiteral("A150")));
            QVERIFY(g()->editText(Col_Numaff, 5, QStringLiteral("STOCK")));
            QVERIFY(g()->editText(Col_Qte, 5, QStringLiteral("4")));
        }
        const QString article = w->DBG_PLA->text(Col_CodArt, 4);
        QTest::mouseClick(w->Cmd_Quitter, Qt::LeftButton);
        QCOMPARE(messages(), attendus);
        if (cas == "nouvelle") {
            QTest::qWait(50);
            QVERIFY(w && w->isVisible());
            QTRY_COMPARE(w->DBG_PLA->activeCol(), Col_DatLivr);
            QCOMPARE(w->DBG_PLA->activeRow(), 5);
            QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), 4);
            return;
        }
        QTRY_VERIFY(!w);
        if (cas == "sans affaire") {
            QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A150' AND TPLA_Numaff = '%1'")
                                    .arg(scheduling::Affaire_Aucune)),
                     1);
            return;
        }
        const QString champ = cas == "éditeur" ? QStringLiteral("TPLA_Qte = 7") : QStringLiteral("TPLA_DatLivr = '2026-07-01'");
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = '%1' AND %2").arg(article, champ)),
                 1);
    }

    // A quantity typed and a command of the plan pressed with the cursor still in the row:
    // the command works on the quantity typed, and the grid shows it afterwards, as the
    // plan holds it.
    void saisieAvantCommande_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("échelonnement annulé") << "échelonnement";
        QTest::newRow("réaffichage") << "réaffichage";
        QTest::newRow("effacement des induits refusé") << "induits";
        QTest::newRow("effacement de l'échelonnement") << "échelonnement effacé";
        QTest::newRow("filtre sur l'affaire") << "filtre";
    }
    void saisieAvantCommande()
    {
        QFETCH(QString, commande);
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Numaff, 4));
        QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 4));
        QVERIFY(g()->editText(Col_Qte, 4, QStringLiteral("7")));
        if (commande == "échelonnement") {
            f().prompts->answer(ui::Answer::Cancel);
            w->Simu();
        } else if (commande == "réaffichage") {
            w->Cmd_Reaffich->click();
        } else if (commande == "induits") {
            f().prompts->answer(ui::Answer::No);
            w->Efface_Induits();
        } else if (commande == "échelonnement effacé") {
            w->AnnulSimu();
        } else {
            w->CHK_Filtre->click();
            QVERIFY(w->affaireFiltree() == QStringLiteral("B0002"));
        }
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A100' AND TPLA_Qte = 7")), 1);
        const int r = colonne(Col_CodArt).indexOf(QStringLiteral("A100")) + 1;
        QVERIFY(r > 0);
        QCOMPARE(g()->cell(Col_Qte, r).toDouble(), 7.0);
    }

    // A typed row that its checks hold keeps the command from running: told, the cursor
    // on the faulty cell, the row still there to finish, nothing written; the schedule
    // that stays can still be cleared.
    void saisieIncompleteAvantCommande_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("échelonnement") << "échelonnement";
        QTest::newRow("effacement de l'échelonnement") << "échelonnement effacé";
    }
    void saisieIncompleteAvantCommande()
    {
        QFETCH(QString, commande);
        planAvecInduits();
        if (commande == "échelonnement effacé")
            f().execute(f().family().planPath,
                        QStringLiteral("UPDATE TPLA SET TPLA_DebPrev = '2024-05-18', TPLA_FinPrev = '2024-05-20'"));
        ouvre();
        w->DBG_PLA->setMaxRows(5);
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 5));
        QVERIFY(g()->editText(Col_CodArt, 5, QStringLiteral("A150")));
        QVERIFY(g()->editText(Col_Numaff, 5, QStringLiteral("STOCK")));
        QVERIFY(g()->editText(Col_Qte, 5, QStringLiteral("4")));
        if (commande == "échelonnement") {
            w->Simu();
        } else {
            QVERIFY(w->Cmd_AnnulSimu->isEnabled());
            w->AnnulSimu();
            QVERIFY(w->Cmd_AnnulSimu->isEnabled());
            QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_FinPrev IS NULL")), 0);
        }
        QCOMPARE(messages(), QStringList{"Date de livraison obligatoire"});
        QTRY_COMPARE(w->DBG_PLA->activeCol(), Col_DatLivr);
        QCOMPARE(w->DBG_PLA->activeRow(), 5);
        QCOMPARE(w->DBG_PLA->text(Col_Qte, 5), QStringLiteral("4,000"));
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), 4);
    }

    // A write of the grid that the plan refuses is told, once, saying what was not
    // written, and the grid shows what the plan holds: a quantity refused stays in its row
    // with the cursor, to be written again or dropped by a redisplay; a line another
    // station deleted leaves the grid; a deletion refused leaves the row there.
    void ecritureRefusee_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lignes");  // rows of the grid, and lines of the plan
        QTest::addColumn<double>("qte"); // A100's in the plan
        const QString plein = QStringLiteral("Erreur d'écriture ou de lecture sur le disque : rien n'a été enregistré");
        QTest::newRow("quantité, changée par un autre poste")
            << "changée" << "Les données ont été modifiées par un autre poste depuis leur lecture : rien n'a été enregistré"
            << 4 << 3.0;
        QTest::newRow("quantité, ligne supprimée par un autre poste")
            << "supprimée" << "La fiche a été supprimée par un autre poste depuis sa lecture" << 3 << -1.0;
        QTest::newRow("quantité, disque plein") << "plein" << plein << 4 << 5.0;
        QTest::newRow("suppression, disque plein") << "suppression" << QStringLiteral("DBG_PLA KeyDown : ") + plein << 4
                                                   << 5.0;
    }
    void ecritureRefusee()
    {
        QFETCH(QString, cas);
        QFETCH(QString, message);
        QFETCH(int, lignes);
        QFETCH(double, qte);
        planAvecInduits();
        ouvre();
        const QString plan = f().family().planPath;
        std::optional<fixture::FullDisk> plein;
        if (cas == "suppression") {
            QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 4));
            w->DBG_PLA->selectBlock(0, 4, 16, 4);
            plein.emplace();
            QVERIFY(w->DBG_PLA->handleKey(keys::Delete, Qt::NoModifier));
        } else {
            QVERIFY(w->DBG_PLA->setActiveCell(Col_Qte, 4));
            QVERIFY(g()->editText(Col_Qte, 4, QStringLiteral("7")));
            if (cas == "changée")
                f().execute(plan, QStringLiteral("UPDATE TPLA SET TPLA_Qte = 3 WHERE TPLA_CodArt = 'A100'"));
            else if (cas == "supprimée")
                f().execute(plan, QStringLiteral("DELETE FROM TPLA WHERE TPLA_CodArt = 'A100'"));
            else
                plein.emplace();
            QVERIFY(!w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        }
        plein.reset();
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().constFirst().startsWith(message), qPrintable(messages().constFirst()));
        QCOMPARE(g()->rowCount(), lignes);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), lignes);
        const int r = colonne(Col_CodArt).indexOf(QStringLiteral("A100")) + 1;
        if (qte < 0) {
            QCOMPARE(r, 0);
            return;
        }
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A100' AND TPLA_Qte = %1").arg(qte)),
                 1);
        if (cas != "suppression") {
            QCOMPARE(w->DBG_PLA->activeRow(), 4);
            w->Reaffich();
        }
        QCOMPARE(g()->cell(Col_Qte, colonne(Col_CodArt).indexOf(QStringLiteral("A100")) + 1).toDouble(), qte);
    }

    // A row chosen by its header and the Delete key: its line leaves the plan.
    void suppression()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 1));
        w->DBG_PLA->selectBlock(0, 1, 16, 1);
        QVERIFY(w->DBG_PLA->handleKey(keys::Delete, Qt::NoModifier));
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_CodArt = 'A300'")), 0);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), 3);
    }

    // Insert instead puts a blank row above it, the caret in its article cell.
    void insertion()
    {
        planAvecInduits();
        ouvre();
        QVERIFY(w->DBG_PLA->setActiveCell(Col_CodArt, 2));
        w->DBG_PLA->selectBlock(0, 2, 16, 2);
        w->DBG_PLA->handleKey(keys::Insert, Qt::NoModifier);
        QCOMPARE(g()->rowCount(), 5);
        QVERIFY(w->DBG_PLA->text(Col_CodArt, 2).isEmpty());
        QCOMPARE(w->DBG_PLA->text(Col_CodArt, 3), QStringLiteral("A200"));
        QCOMPARE(w->DBG_PLA->activeRow(), 2);
        QCOMPARE(w->DBG_PLA->activeCol(), Col_CodArt);
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")), 4);
    }
};

QTEST_MAIN(tst_fplan_grille)
#include "tst_fplan_grille.moc"
