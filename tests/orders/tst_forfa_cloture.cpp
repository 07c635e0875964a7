// The order window's closing driven as a user would: the panel and its proposal in the
// materials grid, the lots typed for the closing, the closing written as the procedures
// write it, the cancel that writes nothing, the refusals, the rights, and the multiple
// closing of the list tab.

#include "cloturefixture.h"
#include "orders/cloture_multiple.h"
#include "orders/forfa.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"
#include "support/fenetre.h"
#include "support/gridinput.h"
#include "support/runstate.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace orders;

Q_DECLARE_METATYPE(ui::Answer)

class tst_forfa_cloture : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ClotureSession> m_family;
    std::optional<fixture::RunState> m_etat;
    FORFA *w = nullptr;

    fixture::ClotureSession &f() { return *m_family; }
    QStringList messages() const { return m_family->prompts->texts(); }
    // What the files hold of the order: its stock, lines, lots and state, each part after
    // its mark; the same before and after a closing that writes nothing.
    QStringList fichiers()
    {
        return QStringList{"stock:"} + f().toutLeStock() + QStringList{"lignes:"} + f().lignesOF()
             + QStringList{"lots:"} + f().lotsOF() + QStringList{"ordre:", f().etatOF()};
    }
    grid::GridView *mats() const { return w->DBG_MATS; }
    grid::GridView *lots() const { return w->DBG_FINIS; }
    double nombre(grid::GridView *g, int col, int row) const { return g->grid()->cell(col, row).toDouble(); }
    QString aujourdhui() const { return QDate::currentDate().toString(Qt::ISODate); }

    // Order 000001 of P for 10 that produced `produit`: component A (20 needed, in stock at
    // 2) and B issued by hand (10 needed).
    // With `lots`, the stock is managed by lots and A lies in two of them.
    // An order of P that produced 4 into lot L1, with A issued for them (8): a take-back
    // returns its share of them.
    void quatreProduitsEnLot()
    {
        famille(4, "P");
        f().execute(f().family().planPath,
                    "UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = 8, TOFA_MAT_QTECONS = 8 WHERE TOFA_MAT_CODART = 'A'");
        f().insert(f().family().planPath, "TOFA_FINI",
                   fixture::Champs{{"TOFA_FINI_NUMOF", "000001"}, {"TOFA_FINI_NUMLOT", "L1"}, {"TOFA_FINI_QTE", 4.0}});
    }
    void famille(double produit = 0, const QString &etat = {}, bool lots = false)
    {
        m_family = std::make_unique<fixture::ClotureSession>();
        m_etat.emplace(*m_family);
        QVERIFY(f().ouvre(3, lots));
        f().ordreCloture("000001", "P", 10, produit, produit ? QDate(2024, 5, 31) : QDate(), etat);
        f().stocke("P", 0, 0);
        f().stocke("A", 100, 20);
        f().stocke("B", 100, 0, {}, {{"TARTI_DestockManu", true}});
        f().ligne("A", "10", 20, 20, 0, 0);
        f().ligne("B", "20", 10, 10, 0, 0);
        if (lots) {
            f().execute(f().stockPath(), "UPDATE TARTI SET TARTI_GESTLOTS = 1 WHERE TARTI_CODART = 'A'");
            f().lot("A", 3, 60);
            f().lot("A", 7, 60);
        }
    }
    void ouvre(int ligne = 1)
    {
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QVERIFY(fixture::montre(w));
        w->Ouvre_Fiche(ligne);
    }
    // The closing quantity typed and left, which runs the proposal.
    void quantite(const QString &texte)
    {
        w->CTX_QteCloture->setFocus();
        w->CTX_QteCloture->setText(texte);
        w->BXO_TypeCloture[0]->setFocus();
        QCoreApplication::processEvents();
    }
    // A cell of the lots grid typed, then left towards another cell.
    void tapeLot(int col, int row, const QString &texte, int versCol, int versRow)
    {
        w->SST_Composants->setCurrentIndex(1);
        lots()->setFocus();
        fixture::taper(lots(), col, row, texte);
        lots()->commitEditor();
        lots()->setActiveCell(versCol, versRow);
    }

    // The family's order opened, its closing panel with the quantity typed and a lot L1.
    void panneauAvecLot(const QString &quantiteTapee, const QString &qteLot)
    {
        famille();
        ouvre();
        w->Cloturer();
        quantite(quantiteTapee);
        tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        tapeLot(col_lot::Qte, 1, qteLot, col_lot::NumLot, 1);
    }

private slots:
    void cleanup()
    {
        delete w;
        w = nullptr;
        stock::Installer_Choix_Lots(nullptr);
        shell::Marques_Menu().effacer();
        m_etat.reset();
        m_family.reset();
    }

    // The panel opens on today's date and the remainder, the stored columns give way to the
    // proposal, and the issue preparation waits.
    void panneauEtProposition()
    {
        famille(2, "P");
        ouvre();
        QVERIFY(w->CMD_Cloturer->isVisible() && w->CMD_Cloturer->isEnabled());
        QVERIFY(!w->CMD_Cloture_Mult->isVisible());
        w->Cloturer();
        QVERIFY(w->modeCloture());
        QVERIFY(w->FRM_Clot->isVisible());
        QCOMPARE(w->CTX_DateCloture->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        QVERIFY(w->CTX_QteCloture->hasFocus());
        QCOMPARE(w->CTX_QteCloture->text(), QStringLiteral("8")); // 10 - 2
        QVERIFY(w->BXO_TypeCloture[0]->isChecked());
        for (int c : {col_mat::Qte, col_mat::QteRes, col_mat::QteCons, col_mat::QteOut})
            QVERIFY(mats()->column(c).hidden);
        QVERIFY(!mats()->column(col_mat::QteTheo).hidden && !mats()->column(col_mat::Releve).hidden);
        QCOMPARE(mats()->column(col_mat::Releve).header, QStringLiteral("Qté relevée"));
        for (QPushButton *b : {w->Cmd_Update, w->Cmd_ADD, w->CMD_REFRESH, w->Cmd_Destocker})
            QVERIFY(!b->isEnabled());
        // The print with the printer dialog stays: pressed, it sends back to the quantity.
        QVERIFY(!w->Cmd_Imprimer[0]->isEnabled() && !w->Cmd_Imprimer[1]->isEnabled());
        QVERIFY(w->Cmd_Imprimer[2]->isEnabled());
        QVERIFY(!w->Cmd_AjoutComp->isVisible() && w->Cmd_RAZReleve->isVisible());

        quantite(QStringLiteral("4"));
        QVERIFY(w->BXO_TypeCloture[1]->isChecked()); // 4 + 2 < 10
        QCOMPARE(nombre(mats(), col_mat::QteTheo, 1), 8.0);
        QCOMPARE(nombre(mats(), col_mat::Releve, 1), 12.0); // 20 / 10 x (4 + 2) - 0
        QCOMPARE(nombre(mats(), col_mat::QteTheo, 2), 4.0);
        QCOMPARE(nombre(mats(), col_mat::Releve, 2), 0.0);
        QVERIFY(mats()->grid()->isLocked(col_mat::Releve, 2)); // issued by hand
        QVERIFY(!mats()->grid()->isLocked(col_mat::Releve, 1));
        // One row for the lot of this closing, the take-back column hidden.
        QCOMPARE(lots()->grid()->rowCount(), 1);
        QVERIFY(!lots()->grid()->isLocked(col_lot::NumLot, 1));
        QVERIFY(lots()->column(col_lot::ARessortir).hidden);

        // The type picked proposes the noted quantities again, the theoretical ones stay.
        mats()->grid()->setCell(col_mat::Releve, 1, 3.0);
        w->BXO_TypeCloture[0]->click();
        QCOMPARE(nombre(mats(), col_mat::Releve, 1), 12.0);
        QCOMPARE(nombre(mats(), col_mat::QteTheo, 1), 8.0);
        QCOMPARE(messages(), QStringList{});
    }

    // Enter validates a field of the panel as Tab does: the date goes on to the quantity,
    // the quantity on to the type, with its proposal.
    void entreeValide_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<int>("touche");
        QTest::newRow("date, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("quantity, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("quantity, keypad Enter") << false << int(Qt::Key_Enter);
    }
    void entreeValide()
    {
        QFETCH(bool, date);
        QFETCH(int, touche);
        famille(2, "P");
        ouvre();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Cloturer();
        QLineEdit *champ = date ? w->CTX_DateCloture : w->CTX_QteCloture;
        champ->setFocus();
        if (!date)
            champ->setText(QStringLiteral("4"));
        QTest::keyClick(champ, Qt::Key(touche));
        if (date) {
            QVERIFY(w->CTX_QteCloture->hasFocus());
        } else {
            QVERIFY(w->BXO_TypeCloture[0]->hasFocus() || w->BXO_TypeCloture[1]->hasFocus());
            QVERIFY(w->BXO_TypeCloture[1]->isChecked()); // 4 + 2 < 10
            QCOMPARE(nombre(mats(), col_mat::QteTheo, 1), 8.0);
            QCOMPARE(nombre(mats(), col_mat::Releve, 1), 12.0);
        }
        QCOMPARE(messages(), QStringList{});
    }

    // The closing panel and the frame of the order's closing state, by their captions.
    void cadres()
    {
        famille(2, "P");
        ouvre();
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("CTL_TitreCloture"))->text(), QStringLiteral("Clôture de l'OF"));
        const auto *etat = w->findChild<QGroupBox *>(QStringLiteral("FRM_EtatOF"));
        QVERIFY(etat);
        QCOMPARE(etat->title(), QStringLiteral("Etat de l'OF"));
        for (QWidget *champ : std::initializer_list<QWidget *>{w->CTX_OFA_QteReel, w->CTX_OFA_Cloture, w->CTL_EtatCloture})
            QVERIFY(etat->isAncestorOf(champ));
        QVERIFY(!etat->isAncestorOf(w->FRM_Clot));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("CLOTURE PARTIELLE"));
    }

    // The fields' refusals, and the quantity that would bring the total produced below 0.
    void saisiesRefusees_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bips");
        QTest::addColumn<double>("releve"); // the noted quantity of A after
        // A quantity refused goes back to "0", and the focus back in the field shows the
        // remainder again; no proposal is made.
        QTest::newRow("quantity not a number") << "qte" << "abc" << "8" << "Valeur saisie incorrecte." << 0 << 0.0;
        QTest::newRow("Q + R < 0") << "qte" << "-3" << "8" << "Quantité saisie incorrecte..." << 1 << 0.0;
        // The quantity left for the date has proposed the remainder: 20 / 10 x (8 + 2).
        QTest::newRow("date not a date") << "date" << "32/13/2024" << "32/13/2024" << "Date incorrecte..." << 0
                                         << 20.0;
        QTest::newRow("empty date: today") << "date" << "" << QDate::currentDate().toString("dd/MM/yyyy") << "" << 0
                                           << 20.0;
    }
    void saisiesRefusees()
    {
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        famille(2, "P");
        ouvre();
        w->Cloturer();
        QLineEdit *e = champ == "qte" ? w->CTX_QteCloture : w->CTX_DateCloture;
        e->setFocus();
        e->setText(texte);
        w->BXO_TypeCloture[0]->setFocus();
        QCoreApplication::processEvents();
        QTEST(e->text(), "apres");
        QTEST(messages().join(u'/'), "message");
        QTEST(f().prompts->beeps(), "bips");
        QTEST(nombre(mats(), col_mat::Releve, 1), "releve");
        if (champ == "date" && !texte.isEmpty())
            QVERIFY(w->CTX_DateCloture->hasFocus());
    }

    // A partial closing with a new lot writes what the procedures write: the lot's entry,
    // the order, its lines, the lot; the panel then gives way to the order as stored.
    void clotureAvecNouveauLot()
    {
        panneauAvecLot(QStringLiteral("4"), QStringLiteral("4"));
        QCOMPARE(lots()->text(col_lot::NumOF, 1), QStringLiteral("000001"));
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        QCOMPARE(messages(), QStringList{"Confirmez la clôture de cet OF !"});
        QVERIFY(!w->modeCloture());
        QVERIFY(!w->FRM_Clot->isVisible());
        // M = 8 x 2 + 4 x 2 (by hand, theoretical), no hours: 24 / 4.
        QCOMPARE(f().entrees(), QStringList{"P|4|6|000001|L1"});
        QCOMPARE(f().etatOF(), "4|" + aujourdhui() + "|P");
        QCOMPARE(f().lignesOF(), (QStringList{"A|10|20|12|8|8", "B|20|10|0|0|0"}));
        QCOMPARE(f().lotsOF(), QStringList{"L1|4"});
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("CLOTURE PARTIELLE"));
        QCOMPARE(w->CTX_OFA_QteReel->text(), QStringLiteral("4"));
        QVERIFY(!mats()->column(col_mat::QteOut).hidden && mats()->column(col_mat::Releve).hidden);
        QCOMPARE(nombre(mats(), col_mat::QteOut, 1), 8.0);
        QCOMPARE(lots()->text(col_lot::NumLot, 1), QStringLiteral("L1"));
        QVERIFY(lots()->grid()->isLocked(col_lot::Qte, 1));
        QVERIFY(w->Cmd_Update->isEnabled());
        QVERIFY(!w->Cmd_AjoutComp->isHidden() && w->Cmd_RAZReleve->isHidden());
    }

    // A negative closing takes back from the lot: an entry of minus the take-back, the lot
    // lowered; a take-back above the lot only beeps.
    void clotureNegative()
    {
        quatreProduitsEnLot();
        f().execute(f().stockPath(), "UPDATE TARTI SET TARTI_QTEDISP = 4 WHERE TARTI_CODART = 'P'");
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("-1"));
        QVERIFY(!lots()->column(col_lot::ARessortir).hidden);
        QVERIFY(lots()->grid()->isLocked(col_lot::Qte, 1));
        tapeLot(col_lot::ARessortir, 1, QStringLiteral("5"), col_lot::NumLot, 1);
        QCOMPARE(f().prompts->beeps(), 1);
        QCOMPARE(nombre(lots(), col_lot::ARessortir, 1), 0.0);
        tapeLot(col_lot::ARessortir, 1, QStringLiteral("1"), col_lot::NumLot, 1);
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        // M = -2 x 2 + -1 x 2 (by hand, theoretical), over -1.
        QCOMPARE(f().entrees(), QStringList{"P|-1|6|000001|L1"});
        QCOMPARE(f().lotsOF(), QStringList{"L1|3"});
        QCOMPARE(f().etatOF(), "3|" + aujourdhui() + "|P");
    }

    // Another station closes or changes the order while the panel is open: the closing is
    // refused with its message, writes nothing, and the order is shown as now stored.
    void autrePosteEntreTemps_data()
    {
        QTest::addColumn<QString>("ailleurs"); // "multiple": its closing; otherwise a statement
        QTest::addColumn<bool>("lignes");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("produit");
        QTest::newRow("closed by the multiple closing") << "multiple" << true << "CLOTURE TOTALE" << "10";
        QTest::newRow("closed, order without lines") << "multiple" << false << "CLOTURE TOTALE" << "10";
        QTest::newRow("planned changed") << "UPDATE TOFA SET TOFA_Qte = 12" << true << "NON CLOTURE" << "0";
    }
    void autrePosteEntreTemps()
    {
        QFETCH(QString, ailleurs);
        famille();
        QFETCH(bool, lignes);
        if (!lignes)
            f().execute(f().family().planPath, "DELETE FROM TOFA_MAT");
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("10"));
        if (ailleurs == u"multiple") {
            QStringList avis;
            QCOMPARE(orders::Cloture_OF(fixture::Bases_OF_Run(), "000001", "", QDate::currentDate(), avis), QString());
        } else {
            f().execute(f().family().planPath, ailleurs);
        }
        const QStringList avant = fichiers();
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        QCOMPARE(messages(), (QStringList{"Confirmez la clôture de cet OF !",
                                          "L'OF n° 000001 a été modifié ou clôturé par un autre poste depuis sa "
                                          "lecture : relisez-le avant de le clôturer.\r\nLa clôture de l'OF n° "
                                          "000001 n'a pas été faite : rien n'a été enregistré."}));
        QCOMPARE(fichiers(), avant);
        QCOMPARE(f().lotsOF(), QStringList{});
        QVERIFY(!w->modeCloture());
        QTEST(w->CTL_EtatCloture->text(), "libelle");
        QTEST(w->CTX_OFA_QteReel->text(), "produit");
    }

    // Another station adds a component line or a finished lot while the panel is open: the
    // closing writes nothing and says so, the panel stays with what was typed; cancelled,
    // it gives way to the order as now stored.
    void autrePosteLignesOuLots_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("raison");
        QTest::addColumn<int>("lignes"); // rows of the materials grid once read again
        QTest::newRow("line added")
            << "INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_QTE, TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, "
               "TOFA_MAT_QTECONS) VALUES ('000001', 'A', 3, 0, 0, 0)"
            << "La ligne du composant A a été modifiée par un autre poste depuis sa lecture." << 3;
        QTest::newRow("lot added")
            << "INSERT INTO TOFA_FINI (TOFA_FINI_NUMOF, TOFA_FINI_NUMLOT, TOFA_FINI_QTE) VALUES ('000001', 'L9', 2)"
            << "Les lots fabriqués de l'OF ont été modifiés par un autre poste depuis leur lecture." << 2;
    }
    void autrePosteLignesOuLots()
    {
        QFETCH(QString, sql);
        panneauAvecLot(QStringLiteral("10"), QStringLiteral("10"));
        f().execute(f().family().planPath, sql);
        const QStringList avant = fichiers();
        const QStringList lotsOF = f().lotsOF();
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        QFETCH(QString, raison);
        QCOMPARE(messages(), (QStringList{"Confirmez la clôture de cet OF !",
                                          raison + "\r\nLa clôture de l'OF n° 000001 n'a pas été faite : rien n'a "
                                                   "été enregistré."}));
        QCOMPARE(fichiers(), avant);
        QVERIFY(w->modeCloture() && w->FRM_Clot->isVisible());
        QCOMPARE(w->CTX_QteCloture->text(), QStringLiteral("10"));
        QCOMPARE(lots()->text(col_lot::NumLot, 1), QStringLiteral("L1"));
        QCOMPARE(nombre(lots(), col_lot::Qte, 1), 10.0);
        w->Annule_Cloture();
        QFETCH(int, lignes);
        QCOMPARE(mats()->grid()->rowCount(), lignes);
        QCOMPARE(lots()->grid()->rowCount(), lotsOF.size());
    }

    // A closing quantity the stock would not take as typed, put in the field without
    // leaving it: refused when validated, before anything is written; the panel stays with
    // the lot typed, the focus back in the quantity.
    void quantiteRefuseeAValidation_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        QTest::newRow("too large") << "99999999999"
                                   << "La quantité fabriquée est trop grande : elle doit rester inférieure à un "
                                      "milliard en valeur absolue.";
        QTest::newRow("more decimals than the stock's 3")
            << "4,00001" << "La quantité fabriquée a trop de décimales : le stock n'en garde que 3.";
    }
    void quantiteRefuseeAValidation()
    {
        QFETCH(QString, texte);
        panneauAvecLot(QStringLiteral("4"), QStringLiteral("4"));
        w->CTX_QteCloture->setText(texte);
        const QStringList avant = fichiers();
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        QFETCH(QString, message);
        QCOMPARE(messages(), (QStringList{"Confirmez la clôture de cet OF !", message}));
        QCOMPARE(fichiers(), avant);
        QCOMPARE(f().lotsOF(), QStringList{});
        QVERIFY(w->modeCloture() && w->FRM_Clot->isVisible());
        QVERIFY(w->CTX_QteCloture->hasFocus());
        QCOMPARE(lots()->text(col_lot::NumLot, 1), QStringLiteral("L1"));
        QCOMPARE(nombre(lots(), col_lot::Qte, 1), 4.0);
    }

    // A noted quantity or a take-back typed with more decimals than the stock keeps (3
    // here) is refused with a message: the cell keeps its value and the cursor, for a
    // correction; one the stock keeps is taken as typed.
    void decimalesDuStock_data()
    {
        QTest::addColumn<bool>("reprise"); // the take-back of a negative closing, else the noted quantity
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<double>("valeur"); // the cell's value after
        QTest::newRow("noted, four decimals") << false << "1,2345" << true << 4.0;
        QTest::newRow("noted, five decimals, point") << false << "7.00001" << true << 4.0;
        QTest::newRow("noted, three decimals") << false << "1,234" << false << 1.234;
        QTest::newRow("noted, trailing zero") << false << "2,5000" << false << 2.5;
        QTest::newRow("take-back, four decimals") << true << "0,5555" << true << 0.0;
        QTest::newRow("take-back, three decimals") << true << "0,555" << false << 0.555;
    }
    void decimalesDuStock()
    {
        QFETCH(bool, reprise);
        QFETCH(QString, texte);
        QFETCH(bool, refusee);
        quatreProduitsEnLot();
        ouvre();
        w->Cloturer();
        grid::GridView *g = reprise ? lots() : mats();
        const int col = reprise ? int(col_lot::ARessortir) : int(col_mat::Releve);
        if (reprise) {
            quantite(QStringLiteral("-1"));
            w->SST_Composants->setCurrentIndex(1);
        } else {
            quantite(QStringLiteral("2")); // noted: 20 / 10 x (2 + 4) - 8 issued
        }
        g->setFocus();
        fixture::taper(g, col, 1, texte);
        QCOMPARE(g->setActiveCell(reprise ? int(col_lot::NumLot) : int(col_mat::CodArt), 1), !refusee);
        const QStringList attendus{
            QStringLiteral("Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.")};
        QCOMPARE(messages(), refusee ? attendus : QStringList{});
        QCOMPARE(f().prompts->beeps(), refusee ? 1 : 0);
        if (refusee)
            QCOMPARE(g->activeCol(), col);
        QTEST(nombre(g, col, 1), "valeur");
    }

    // A noted quantity, a take-back or a quantity to issue typed beyond its cell is told
    // its range by its own name: nothing taken, the cursor waits in the cell.
    void quantiteHorsLimites_data()
    {
        QTest::addColumn<QString>("saisie"); // noted, take-back, issue
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        const QString limites = QStringLiteral(" incorrecte : de -99999999,99 à 99999999,99, 3 décimales au plus.");
        QTest::newRow("noted, above") << "noted" << "123456789" << "Quantité relevée" + limites;
        QTest::newRow("noted, below") << "noted" << "-100000000" << "Quantité relevée" + limites;
        QTest::newRow("take-back, a billion") << "take-back" << "1000000000" << "Quantité à ressortir" + limites;
        QTest::newRow("issue, above") << "issue" << "123456789" << "Quantité à déstocker" + limites;
        QTest::newRow("issue, above, four decimals")
            << "issue" << "123456789,1234"
            << "Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.";
    }
    void quantiteHorsLimites()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        const bool reprise = saisie == QLatin1String("take-back");
        if (saisie == QLatin1String("issue")) {
            famille();
            ouvre();
            w->Destocker();
            QVERIFY(w->modeDestockage());
        } else {
            quatreProduitsEnLot();
            ouvre();
            w->Cloturer();
            quantite(reprise ? QStringLiteral("-1") : QStringLiteral("2"));
            if (reprise)
                w->SST_Composants->setCurrentIndex(1);
        }
        grid::GridView *g = reprise ? lots() : mats();
        const int col = reprise ? int(col_lot::ARessortir) : int(col_mat::Releve);
        const double avant = nombre(g, col, 1);
        g->setFocus();
        fixture::taper(g, col, 1, texte);
        QVERIFY(!g->setActiveCell(reprise ? int(col_lot::NumLot) : int(col_mat::CodArt), 1));
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(g->activeCol(), col);
        QCOMPARE(nombre(g, col, 1), avant);
    }

    // A lot's quantity typed with more decimals than the stock keeps (3 here), or beyond
    // its cell, is refused with its message: nothing taken, the cursor waits in the cell
    // until corrected. One the stock keeps is taken as typed.
    void qteLotAuDelaDeSaCellule_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<double>("valeur"); // the cell's value after
        QTest::addColumn<QString>("message"); // of the refusal
        const QString decimales = "Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.";
        const QString limites = "Quantité du lot incorrecte : de -99999999,99 à 99999999,99, 3 décimales au plus.";
        QTest::newRow("four decimals") << "1,2345" << true << 0.0 << decimales;
        QTest::newRow("five decimals, point") << "0.00001" << true << 0.0 << decimales;
        QTest::newRow("a billion") << "1000000000" << true << 0.0 << limites;
        QTest::newRow("below the cell") << "-100000000" << true << 0.0 << limites;
        QTest::newRow("three decimals") << "1,234" << false << 1.234 << QString();
        QTest::newRow("trailing zeros") << "2,5000" << false << 2.5 << QString();
    }
    void qteLotAuDelaDeSaCellule()
    {
        QFETCH(QString, texte);
        QFETCH(bool, refusee);
        QFETCH(QString, message);
        famille();
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("5"));
        tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        lots()->setFocus();
        fixture::taper(lots(), col_lot::Qte, 1, texte);
        QCOMPARE(lots()->setActiveCell(col_lot::NumLot, 1), !refusee);
        const QStringList refus{message};
        QCOMPARE(messages(), refusee ? refus : QStringList{});
        QTEST(nombre(lots(), col_lot::Qte, 1), "valeur");
        if (!refusee)
            return;
        QCOMPARE(lots()->activeCol(), int(col_lot::Qte));
        QCOMPARE(lots()->activeRow(), 1);
        fixture::taper(lots(), col_lot::Qte, 1, QStringLiteral("1,5"));
        QVERIFY(lots()->setActiveCell(col_lot::NumLot, 1));
        QCOMPARE(messages(), refus);
        QCOMPARE(nombre(lots(), col_lot::Qte, 1), 1.5);
    }

    // A quantity a closing grid refused as its editor lost the focus to the closing's
    // button holds the closing back: nothing asked, nothing written, the panel open. With
    // the other tab shown before the button, the grid's tab comes forward with the focus.
    void saisieRefuseeRetientLaCloture_data()
    {
        QTest::addColumn<bool>("lot");    // a lot's quantity, else a noted quantity
        QTest::addColumn<bool>("cachee"); // the other tab shown before the closing's button
        QTest::newRow("lot") << true << false;
        QTest::newRow("noted") << false << false;
        QTest::newRow("lot, tab hidden") << true << true;
        QTest::newRow("noted, tab hidden") << false << true;
    }
    void saisieRefuseeRetientLaCloture()
    {
        QFETCH(bool, lot);
        QFETCH(bool, cachee);
        famille();
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("4"));
        if (lot)
            tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        grid::GridView *g = lot ? lots() : mats();
        const int col = lot ? int(col_lot::Qte) : int(col_mat::Releve);
        const int onglet = lot ? 1 : 0;
        const double avant = nombre(g, col, 1);
        if (cachee)
            w->SST_Composants->setCurrentIndex(onglet);
        g->setFocus();
        fixture::taper(g, col, 1, QStringLiteral("1,2345"));
        if (cachee)
            w->SST_Composants->setCurrentIndex(1 - onglet);
        const QStringList fichiersAvant = fichiers();
        f().prompts->answer(ui::Answer::No);
        QTest::mouseClick(w->CMD_OKCloture, Qt::LeftButton);
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.")});
        QCOMPARE(fichiers(), fichiersAvant);
        QVERIFY(w->modeCloture());
        if (cachee) {
            QCOMPARE(w->SST_Composants->currentIndex(), onglet);
        } else {
            QVERIFY(w->FRM_Clot->isVisible());
            QCOMPARE(nombre(g, col, 1), avant);
        }
        QVERIFY(g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()));
    }

    // A needed quantity refused as typed, then the issue preparation or the closing asked
    // for: the refusal, and the mode does not open; the cell waits, open, with the focus.
    void qteRefuseeRetientLeMode_data()
    {
        QTest::addColumn<bool>("destockage"); // the issue preparation, else the closing
        QTest::newRow("closing") << false;
        QTest::newRow("issue") << true;
    }
    void qteRefuseeRetientLeMode()
    {
        QFETCH(bool, destockage);
        famille();
        ouvre();
        QVERIFY(!mats()->grid()->isLocked(col_mat::Qte, 1));
        mats()->setFocus();
        fixture::taper(mats(), col_mat::Qte, 1, QStringLiteral("1,2345"));
        w->SST_Composants->setCurrentIndex(1);
        QTest::mouseClick(destockage ? w->Cmd_Destocker : w->CMD_Cloturer, Qt::LeftButton);
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.")});
        QVERIFY(!w->modeDestockage() && !w->modeCloture());
        QCOMPARE(w->SST_Composants->currentIndex(), 0);
        QVERIFY(mats()->hasFocus() || mats()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(mats()->activeCol(), int(col_mat::Qte));
        QVERIFY(!mats()->grid()->isLocked(col_mat::Qte, 1));
        QCOMPARE(nombre(mats(), col_mat::Qte, 1), 20.0);
    }

    // A quantity refused as typed in either grid (more decimals than the stock keeps),
    // the closing then validated at once: the refusal, and nothing more. Nothing is
    // written; the panel and the typed text wait for the correction.
    void saisieRefuseeArreteCloture_data()
    {
        QTest::addColumn<bool>("reprise"); // the take-back of a negative closing, else the noted quantity
        QTest::newRow("noted quantity") << false;
        QTest::newRow("take-back") << true;
    }
    void saisieRefuseeArreteCloture()
    {
        QFETCH(bool, reprise);
        quatreProduitsEnLot();
        f().execute(f().stockPath(), "UPDATE TARTI SET TARTI_QTEDISP = 4 WHERE TARTI_CODART = 'P'");
        ouvre();
        w->Cloturer();
        grid::GridView *g = reprise ? lots() : mats();
        const int col = reprise ? int(col_lot::ARessortir) : int(col_mat::Releve);
        quantite(reprise ? QStringLiteral("-1") : QStringLiteral("2"));
        if (reprise)
            w->SST_Composants->setCurrentIndex(1);
        g->setFocus();
        fixture::taper(g, col, 1, QStringLiteral("0,5555"));
        const QStringList lignes = f().lignesOF();
        const QString etat = f().etatOF();
        f().prompts->answer(ui::Answer::Ok);
        w->OK_Cloture();
        QCOMPARE(messages(),
                 QStringList{"Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu."});
        QVERIFY(w->modeCloture());
        QCOMPARE(f().entrees(), QStringList{});
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().etatOF(), etat);
        QCOMPARE(f().lotsOF(), QStringList{"L1|4"});
        QCOMPARE(g->activeCol(), col);
    }

    // The tools that read the lines again while the panel is open: select B, then restore.
    // Every line comes back with its proposal, its noted quantity (typed on A) and its
    // cell's lock; the stored columns stay locked.
    void outilsPanneauOuvert()
    {
        famille(2, "P");
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("2"));
        mats()->setFocus();
        fixture::taper(mats(), col_mat::Releve, 1, QStringLiteral("3"));
        QVERIFY(mats()->commitEditor());
        const auto etat = [&] {
            QStringList lignes;
            for (int r = 1; r <= mats()->grid()->rowCount(); ++r)
                lignes << QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(mats()->text(col_mat::CodArt, r))
                              .arg(nombre(mats(), col_mat::QteTheo, r))
                              .arg(nombre(mats(), col_mat::Releve, r))
                              .arg(mats()->grid()->isLocked(col_mat::Releve, r))
                              .arg(mats()->grid()->isLocked(col_mat::Qte, r));
            return lignes;
        };
        const QStringList avant = etat();
        QCOMPARE(avant.size(), 2);
        QVERIFY2(avant.first().startsWith(QStringLiteral("A|")) && avant.first().endsWith(QStringLiteral("|3|0|1")),
                 qPrintable(avant.join(" ; ")));
        w->Colonne_Mat = col_mat::CodArt;
        f().prompts->type(QStringLiteral("B"));
        w->Op_Mat(0);
        QCOMPARE(mats()->grid()->rowCount(), 1);
        w->Op_Mat(3);
        QVERIFY(w->modeCloture());
        QCOMPARE(etat(), avant);
    }

    // What a cancelled issue preparation or closing noted through the tools is not the next
    // one's: B selected before the mode opens again, then every line restored, A comes back
    // without the quantity typed earlier, locked as a line not shown since the mode opened.
    void outilsSessionAnnuleeOubliee_data()
    {
        QTest::addColumn<bool>("destockage"); // the issue preparation, else the closing
        QTest::newRow("closing") << false;
        QTest::newRow("issue") << true;
    }
    void outilsSessionAnnuleeOubliee()
    {
        QFETCH(bool, destockage);
        famille(2, "P");
        ouvre();
        const auto ouvreMode = [&] {
            if (destockage) {
                w->Destocker();
            } else {
                w->Cloturer();
                quantite(QStringLiteral("2"));
            }
        };
        const auto selectionneB = [&] {
            w->Colonne_Mat = col_mat::CodArt;
            f().prompts->type(QStringLiteral("B"));
            w->Op_Mat(0);
            QCOMPARE(mats()->grid()->rowCount(), 1);
        };
        ouvreMode();
        QVERIFY(!mats()->grid()->isLocked(col_mat::Releve, 1));
        mats()->setFocus();
        fixture::taper(mats(), col_mat::Releve, 1, QStringLiteral("7"));
        QVERIFY(mats()->commitEditor());
        selectionneB();
        if (destockage)
            w->Annule_Destock();
        else
            w->Annule_Cloture();
        w->Op_Mat(3);
        selectionneB();
        ouvreMode();
        w->Op_Mat(3);
        QCOMPARE(mats()->grid()->rowCount(), 2);
        QCOMPARE(mats()->text(col_mat::CodArt, 1), QStringLiteral("A"));
        QCOMPARE(nombre(mats(), col_mat::Releve, 1), 0.0);
        QVERIFY(mats()->grid()->isLocked(col_mat::Releve, 1));
    }

    // Lots over what the order will have produced: refused on leaving the quantity.
    void lotsAuDelaDuTotal()
    {
        panneauAvecLot(QStringLiteral("4"), QStringLiteral("5"));
        QCOMPARE(messages(), QStringList{"Le cumul des qtés des lots dépasse la qté fabriquées."});
        QCOMPARE(nombre(lots(), col_lot::Qte, 1), 0.0);
        QCOMPARE(lots()->activeCol(), col_lot::Qte);
    }

    // A lot or a take-back typed below 0: refused on leaving it with the quantity's message.
    void lotNegatif_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("col");
        QTest::newRow("closing of 4, lot -5") << "4" << int(col_lot::Qte);
        QTest::newRow("closing of -1, take-back -1") << "-1" << int(col_lot::ARessortir);
    }
    void lotNegatif()
    {
        QFETCH(int, col);
        quatreProduitsEnLot();
        ouvre();
        w->Cloturer();
        QFETCH(QString, q);
        quantite(q);
        const int row = col == col_lot::Qte ? 2 : 1; // the new lot's row, after the stored one
        if (col == col_lot::Qte)
            tapeLot(col_lot::NumLot, row, QStringLiteral("L2"), col, row);
        tapeLot(col, row, QStringLiteral("-5"), col_lot::NumLot, row);
        QCOMPARE(messages(), QStringList{"Quantité saisie incorrecte..."});
        QCOMPARE(nombre(lots(), col, row), 0.0);
        QCOMPARE(lots()->activeCol(), col);
    }

    // Outside a closing the lots grid sends the focus to the order number; during one, Enter
    // in the quantity of the last lot, once it has a number, adds a row for another lot.
    void grilleDesLots()
    {
        famille();
        ouvre();
        w->SST_Composants->setCurrentIndex(1);
        lots()->setFocus();
        QTRY_VERIFY(w->CTX_OFA_NumOF->hasFocus());
        w->Cloturer();
        quantite(QStringLiteral("4"));
        w->SST_Composants->setCurrentIndex(1);
        lots()->setFocus();
        lots()->setActiveCell(col_lot::Qte, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // no lot number yet
        QCOMPARE(lots()->grid()->rowCount(), 1);
        tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        QTRY_VERIFY(lots()->editMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lots()->grid()->rowCount(), 2);
        QVERIFY(!lots()->grid()->isLocked(col_lot::NumLot, 2));
    }

    // Enter on a lot's quantity refused as typed: the refusal, and no lot row follows.
    void entreeSurQteLotRefusee()
    {
        famille();
        ouvre();
        w->Cloturer();
        quantite(QStringLiteral("4"));
        tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        lots()->setFocus();
        fixture::taper(lots(), col_lot::Qte, 1, QStringLiteral("1,2345"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.")});
        QCOMPARE(lots()->grid()->rowCount(), 1);
        QCOMPARE(lots()->activeRow(), 1);
        QCOMPARE(lots()->activeCol(), int(col_lot::Qte));
    }

    // Cancelled, by the button or by the confirmation refused: nothing written, the order
    // shown as stored.
    void annulation_data()
    {
        QTest::addColumn<bool>("parConfirmation");
        QTest::addColumn<bool>("choixLots"); // confirmed, then "Annuler" in A's lot choice
        QTest::newRow("cancel button") << false << false;
        QTest::newRow("confirmation refused") << true << false;
        QTest::newRow("lot choice cancelled") << false << true;
    }
    void annulation()
    {
        QFETCH(bool, parConfirmation);
        QFETCH(bool, choixLots);
        famille(0, {}, choixLots);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        choix->annule();
        ouvre();
        const QStringList avant = fichiers();
        w->Cloturer();
        quantite(QStringLiteral("4"));
        tapeLot(col_lot::NumLot, 1, QStringLiteral("L1"), col_lot::Qte, 1);
        if (parConfirmation) {
            f().prompts->answer(ui::Answer::Cancel);
            w->OK_Cloture();
        } else if (choixLots) {
            tapeLot(col_lot::Qte, 1, QStringLiteral("4"), col_lot::NumLot, 1);
            f().prompts->answer(ui::Answer::Ok);
            w->OK_Cloture();
            QCOMPARE(choix->demandes(), 1);
        } else {
            w->Annule_Cloture();
        }
        QCOMPARE(messages(), parConfirmation || choixLots ? QStringList{"Confirmez la clôture de cet OF !"} : QStringList{});
        QVERIFY(!w->modeCloture());
        QCOMPARE(fichiers(), avant);
        QCOMPARE(f().lotsOF(), QStringList{});
        QCOMPARE(lots()->grid()->rowCount(), 0);
        QVERIFY(!mats()->changeMade());
        QVERIFY(mats()->column(col_mat::QteTheo).hidden && !mats()->column(col_mat::Qte).hidden);
        QVERIFY(w->Cmd_Update->isEnabled() && w->Cmd_Destocker->isEnabled());
        for (QPushButton *b : std::as_const(w->Cmd_Imprimer))
            QVERIFY(b->isEnabled());
    }

    // An order closed in full opens the panel only once the question is answered OK.
    void ordreClotureEnTotalite_data()
    {
        QTest::addColumn<ui::Answer>("reponse");
        QTest::newRow("cancel") << ui::Answer::Cancel;
        QTest::newRow("ok") << ui::Answer::Ok;
    }
    void ordreClotureEnTotalite()
    {
        QFETCH(ui::Answer, reponse);
        famille(10, "T");
        ouvre();
        f().prompts->answer(reponse);
        w->Cloturer();
        QCOMPARE(messages(), QStringList{"Cet OF est clôturé en totalité !"});
        QCOMPARE(w->modeCloture(), reponse == ui::Answer::Ok);
        if (reponse == ui::Answer::Ok)
            QCOMPARE(w->CTX_QteCloture->text(), QStringLiteral("0"));
    }

    // The closing and the issue preparation exclude each other; the tab left cancels it.
    void exclusions()
    {
        famille();
        ouvre();
        w->Destocker();
        QVERIFY(!w->CMD_Cloturer->isEnabled());
        w->Annule_Destock();
        QVERIFY(w->CMD_Cloturer->isEnabled());
        w->Cloturer();
        QVERIFY(!w->Cmd_Destocker->isEnabled());
        w->Destocker();
        QVERIFY(!w->modeDestockage());
        QVERIFY(!w->Enregistrer());
        w->SST_Onglet->setCurrentIndex(onglet::Liste);
        QVERIFY(!w->modeCloture());
        QCOMPARE(messages(), QStringList{"Votre clôture a été annulée."});
        QVERIFY(w->CMD_Cloture_Mult->isVisible());
    }

    // Leaving the record tab cancels the issue preparation too, without a word: the list's
    // buttons come back, and another order opened is not in the issue mode.
    void ongletQuitteAnnuleDestockage()
    {
        famille();
        ouvre();
        w->Destocker();
        QVERIFY(w->modeDestockage());
        w->SST_Onglet->setCurrentIndex(onglet::Liste);
        QVERIFY(!w->modeDestockage());
        QCOMPARE(messages(), QStringList{});
        for (QPushButton *b : {w->Cmd_ADD, w->Cmd_Delete, w->CMD_REFRESH})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        w->SST_Onglet->setCurrentIndex(onglet::Fiche);
        QVERIFY(!w->modeDestockage());
        QVERIFY(w->Cmd_Destocker->isEnabled());
    }

    // A read-only user closes nothing, neither one order nor several.
    void lectureSeule()
    {
        famille();
        m_etat->setProfile(QStringLiteral("LECTEUR"));
        QVERIFY(shell::Marques_Menu().appliquer(QStringLiteral("M_LANC_ORFA"), 1));
        ouvre();
        QVERIFY(!w->CMD_Cloturer->isEnabled());
        w->Cloturer();
        QVERIFY(!w->modeCloture());
        QVERIFY(!w->CMD_Cloture_Mult->isEnabled());
        w->SST_Onglet->setCurrentIndex(onglet::Liste);
        w->Cloture_Mult();
        QVERIFY(!w->FRM_Cloture_Mult->isVisible());
        QCOMPARE(f().etatOF(), QStringLiteral("0||"));
    }

    // The candidate list holds the orders not closed in full; nothing ticked writes
    // nothing, two ticked are closed with the end message and leave the list.
    void clotureMultiple_data()
    {
        QTest::addColumn<QList<int>>("coches");
        QTest::addColumn<ui::Answer>("reponse");
        QTest::addColumn<QStringList>("etats");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing ticked") << QList<int>{} << ui::Answer::Ok << QStringList{"0||", "0||", "5|2024-05-31|T"}
                                        << "Aucun élément sélectionné ...";
        QTest::newRow("not confirmed") << QList<int>{1} << ui::Answer::Cancel
                                       << QStringList{"0||", "0||", "5|2024-05-31|T"}
                                       << "Clôturer les OFs sélectionnés ?";
        QTest::newRow("two ticked") << QList<int>{1, 2} << ui::Answer::Ok
                                    << QStringList{"10|" + QDate::currentDate().toString(Qt::ISODate) + "|T",
                                                   "10|" + QDate::currentDate().toString(Qt::ISODate) + "|T",
                                                   "5|2024-05-31|T"}
                                    << "Les Ofs sélectionnés ont été clôturés ...\r\nOF clôturés : 000002, 000001";
    }
    void clotureMultiple()
    {
        QFETCH(QList<int>, coches);
        famille();
        f().ordreCloture("000002", "P", 10);
        f().ordreCloture("000003", "P", 5, 5, QDate(2024, 5, 31), "T");
        ouvre();
        w->SST_Onglet->setCurrentIndex(onglet::Liste);
        QVERIFY(w->CMD_Cloture_Mult->isVisible());
        w->Cloture_Mult();
        QVERIFY(w->FRM_Cloture_Mult->isVisible());
        grid::GridView *g = w->DBG_OF_NonClot;
        QCOMPARE(g->grid()->rowCount(), 2); // the order closed in full is no candidate
        QCOMPARE(g->text(1, 1), QStringLiteral("000002"));
        for (int r : coches)
            g->grid()->setCell(8, r, true);
        QVERIFY(!g->changeMade());
        QFETCH(ui::Answer, reponse);
        f().prompts->answer(reponse);
        w->Cloture_Mult_OK();
        QFETCH(QStringList, etats);
        QCOMPARE((QStringList{f().etatOF("000001"), f().etatOF("000002"), f().etatOF("000003")}), etats);
        QTEST(messages().last(), "message");
        const bool fait = coches.size() == 2;
        QCOMPARE(w->FRM_Cloture_Mult->isVisible(), !fait);
        QCOMPARE(g->grid()->backColor(1, 1), QColor(Qt::white));
        if (fait) {
            QCOMPARE(messages().first(), QStringLiteral("Clôturer les OFs sélectionnés ?"));
            // The list shows the orders' new state.
            QCOMPARE(w->DBG_Liste->text(10, 1).trimmed(), QStringLiteral("T"));
        }
    }
};

QTEST_MAIN(tst_forfa_cloture)
#include "tst_forfa_cloture.moc"
