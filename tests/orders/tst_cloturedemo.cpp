// The closing panel on an order of the demo family entered in the order window: PF00001,
// 5 to make, nothing issued. The proposal's column stays at 0 until the quantity is
// validated (Tab or Enter); then it shows each component's share of the quantity, and the
// closing books that proposal, also when "Valider" is clicked straight from the quantity.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "explosionfixture.h"
#include "orders/forfa.h"
#include "orders/ligne_matiere.h"
#include "platform/gridview.h"
#include "shell/valeurs.h"
#include "support/basesof.h"
#include "support/fenetre.h"
#include "support/runstate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace orders;

class tst_cloturedemo : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_famille;
    std::optional<fixture::RunState> m_etat;
    FORFA *w = nullptr;

    grid::GridView *mats() const { return w->DBG_MATS; }
    double cellule(int col, int row) const { return mats()->grid()->cell(col, row).toDouble(); }
    void tape(QLineEdit *champ, const QString &texte)
    {
        champ->setFocus();
        champ->selectAll();
        QTest::keyClicks(champ, texte);
        w->CTX_OFA_IMPUT->setFocus();
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::ExplosionSession>();
        demo::remplirFamille(m_famille->family());
        m_etat.emplace(*m_famille);
        QVERIFY(m_famille->ouvre());
        w = new FORFA(shell::Vue_Etat(), fixture::Stock_OF_Run());
        QVERIFY(fixture::montre(w));
        w->Ajouter();
        QTest::keyClicks(w->CTX_OFA_CodArt, QStringLiteral("PF00001"));
        tape(w->CTX_OFA_VARNOM, QStringLiteral("00"));
        tape(w->CTX_OFA_Qte, QStringLiteral("5"));
        tape(w->CTX_OFA_DebPrev, QStringLiteral("15/03/2027"));
        QVERIFY(w->Enregistrer());
        QCOMPARE(w->CTX_OFA_NumOF->text(), QStringLiteral("000079"));
    }
    void cleanup()
    {
        delete w;
        w = nullptr;
        m_etat.reset();
        m_famille.reset();
    }

    void proposition_data()
    {
        QTest::addColumn<int>("touche"); // the key that validates the quantity; 0: "Valider" clicked at once
        QTest::newRow("quantity left by Tab, then Valider") << int(Qt::Key_Tab);
        QTest::newRow("quantity validated by Enter, then Valider") << int(Qt::Key_Return);
        QTest::newRow("Valider straight from the quantity") << 0;
    }
    void proposition()
    {
        QFETCH(int, touche);
        const int lignes = mats()->grid()->rowCount();
        QVERIFY(lignes > 1);
        w->Cloturer();
        QVERIFY(w->modeCloture());
        QCOMPARE(w->CTX_QteCloture->text(), QStringLiteral("5"));
        // Opened: no proposal yet, whatever the quantity field shows.
        for (int r = 1; r <= lignes; ++r) {
            QCOMPARE(cellule(col_mat::QteTheo, r), 0.0);
            QCOMPARE(cellule(col_mat::Releve, r), 0.0);
        }
        m_famille->prompts->answer(ui::Answer::Ok);
        if (touche) {
            QTest::keyClick(w->CTX_QteCloture, Qt::Key(touche));
            QVERIFY(!w->CTX_QteCloture->hasFocus());
            QVERIFY(w->BXO_TypeCloture[0]->isChecked());
            // 5 made of 5: each component's whole need, rounded to the stock's decimals.
            for (int r = 1; r <= lignes; ++r) {
                const double c = mats()->grid()->cell(col_mat::Qte, r).toDouble();
                QCOMPARE(cellule(col_mat::QteTheo, r), shell::Arrondi(c / 5 * 5, app::Stock_Run().Parametres.Par_NbrDec));
                if (!mats()->grid()->lock(col_mat::Releve, r))
                    QCOMPARE(cellule(col_mat::Releve, r), cellule(col_mat::QteTheo, r));
            }
        }
        QTest::mouseClick(w->CMD_OKCloture, Qt::LeftButton);
        QVERIFY(!w->modeCloture());
        QCOMPARE(m_famille->prompts->texts().value(0), QStringLiteral("Confirmez la clôture de cet OF !"));
        // The closing booked the proposal: components not issued by hand are consumed.
        double consomme = 0;
        for (const Ligne_Matiere &l : Lignes_Matiere_OF(shell::Bases.Base_Plan, QStringLiteral("000079")))
            consomme += l.qteCons;
        QVERIFY2(consomme > 0, qPrintable(m_famille->prompts->texts().join(u'\n')));
        QCOMPARE(w->CTL_EtatCloture->text(), QStringLiteral("CLOTURE TOTALE"));
    }
};

QTEST_MAIN(tst_cloturedemo)
#include "tst_cloturedemo.moc"
