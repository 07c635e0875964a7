// The plan grid's side views and filter, and the overload list, driven from the planning
// window: the line detail of a row, the open-orders click without a purchasing data base,
// the job filter that keeps one job's rows, the chart tab and the overloads window.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "scheduling/graphe_charge.h"
#include "shell/marquesmenu.h"
#include "shell/ouverture_bases.h"
#include "support/basetravail.h"
#include "support/modale.h"
#include "workbench/fsch.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace workbench;
using namespace workbench::col_pla;

class tst_fplan_detail : public fixture::TestFPLAN {
    Q_OBJECT

    void placement(qint64 ligne, const QString &sec, const QDate &jour, double heures)
    {
        f().insert(f().family().planPath, QStringLiteral("TPLA_DETAIL"),
                   fixture::Champs{{"TPLA_DETAIL_NUMLIG", ligne},
                                   {"TPLA_DETAIL_CODSEC", sec},
                                   {"TPLA_DETAIL_DATE", jour},
                                   {"TPLA_DETAIL_FRACDEB", 0.0},
                                   {"TPLA_DETAIL_FRACFIN", 1.0},
                                   {"TPLA_DETAIL_DUREE", heures}});
    }
    // The row of the grid that holds that line.
    int rangee(qint64 compteur) const
    {
        for (int r = 1; r <= w->DBG_PLA->maxRows(); ++r)
            if (w->DBG_PLA->grid()->cell(Col_Compteur, r).toLongLong() == compteur)
                return r;
        return 0;
    }
    QStringList affairesVues() const
    {
        QStringList affaires;
        for (int r = 1; r <= w->DBG_PLA->maxRows(); ++r)
            if (!w->DBG_PLA->text(Col_CodArt, r).isEmpty())
                affaires << w->DBG_PLA->text(Col_Numaff, r);
        return affaires;
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        f().fabriques({"P:FAB"});
        const QDate jour = QDate::currentDate().addDays(3);
        f().ligne("P", "A0001", 0, 3, jour, 1);
        f().ligne("P", "A0002", 0, 2, jour, 2);
        f().ligne("P", "A0001", 0, 1, jour, 3);
        f().insert(f().family().planPath, QStringLiteral("TSEC"),
                   fixture::Champs{{"TSEC_CodSec", "S1"}, {"TSEC_LibSec", "Tournage"}, {"TSEC_capa", 8.0}});
        placement(1, "S1", jour.addDays(-2), 6);
        placement(1, "S1", jour.addDays(-1), 5);
        placement(2, "S1", jour.addDays(-1), 4);
        shell::Bases.Base_Locale =
            fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f().family(), {QStringLiteral("TMP_SCH")});
        ouvre();
    }
    void cleanup()
    {
        termine();
        shell::Marques_Menu().effacer();
    }

    void detail_data()
    {
        QTest::addColumn<qint64>("compteur");
        QTest::addColumn<int>("lignes");
        QTest::newRow("two days") << qint64(1) << 2;
        QTest::newRow("one day") << qint64(2) << 1;
        QTest::newRow("not scheduled") << qint64(3) << 0;
    }
    void detail()
    {
        QFETCH(qint64, compteur);
        QFETCH(int, lignes);
        const int r = rangee(compteur);
        QVERIFY(r > 0);
        emit w->DBG_PLA->click(Col_Detail, r);
        QVERIFY(w->FRM1_DET->isVisible());
        QCOMPARE(w->marqueDetail(), r);
        // Opaque over the grid, and room for every column.
        QVERIFY(w->FRM1_DET->autoFillBackground());
        QVERIFY(w->DBG_PLADET->columnsWidth() <= w->DBG_PLADET->width());
        QCOMPARE(w->FRM1_DET->findChild<QLabel *>(QStringLiteral("CTL_Titre_Det"))->text(),
                 QStringLiteral("Détail ligne %1").arg(r));
        w->DBG_PLADET->grid()->countRows();
        QCOMPARE(w->DBG_PLADET->grid()->rowCount(), lignes);
        if (lignes > 0)
            QCOMPARE(w->DBG_PLADET->text(3, 1), QStringLiteral("Tournage"));
        w->Cmd_CloseDet->click();
        QVERIFY(!w->FRM1_DET->isVisible());
        QCOMPARE(w->marqueDetail(), r); // the marker stays until the next detail click
    }

    // The marker moves with each detail click and goes with a refill of the grid.
    void marque_detail()
    {
        const int a = rangee(1), b = rangee(2);
        emit w->DBG_PLA->click(Col_Detail, a);
        QCOMPARE(w->marqueDetail(), a);
        emit w->DBG_PLA->click(Col_Detail, b);
        QCOMPARE(w->marqueDetail(), b);
        w->Reaffich();
        QCOMPARE(w->marqueDetail(), 0);
    }

    // Without a purchasing data base the click tells that no component is on order.
    void commandes_sans_achats()
    {
        emit w->DBG_PLA->click(Col_DelaiComp, 1);
        QCOMPARE(messages(), QStringList{"Aucun composant de cette ligne n'est en cours de commande"});
        QVERIFY(!w->Frm_Cdes->isVisible());
    }

    // With purchasing: each order line of a component valid today, the need in red when
    // it is above the free stock.
    void commandes()
    {
        f().article("C", 5, 1, 1, {{"TARTI_TYPE", "A"}});
        f().insert(f().stockPath(), QStringLiteral("TLIEN"),
                   fixture::Champs{{"TLIEN_PERE", "P"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "C"},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", 2.0}, {"TLIEN_Poste", "P1"}});
        f().insert(f().family().achatPath, QStringLiteral("TCMD"),
                   fixture::Champs{{"TCMD_NumCmde", "A0001-0001"}, {"TCMD_DatCmde", QDate(2026, 5, 2)},
                                   {"TCMD_DatLivrSouh", QDate(2026, 6, 20)}});
        f().insert(f().family().achatPath, QStringLiteral("TCMD_DETAIL"),
                   fixture::Champs{{"TCMD_DETAIL_NumCmde", "A0001-0001"}, {"TCMD_DETAIL_CodArt", "C"},
                                   {"TCMD_DETAIL_Qte", 10.0}, {"TCMD_DETAIL_QteLivr", 4.0}});
        shell::Chemins.Chemin_Achat = f().root();
        shell::Bases.Base_Achat = shell::Ouvre_Base_Produit(5, f().family().achatPath);
        // The window takes the data bases as it opens.
        delete w.data();
        ouvre();
        // Lines of 3 and 2: needs of 6 (over 5 free) and 4.
        const QList<QPair<qint64, bool>> cas = {{1, true}, {2, false}};
        for (const auto &[compteur, rouge] : cas) {
            emit w->DBG_PLA->click(Col_DelaiComp, rangee(compteur));
            QVERIFY(w->Frm_Cdes->isVisible());
            QCOMPARE(w->DBG_Cdes->maxRows(), 1);
            QCOMPARE(w->DBG_Cdes->text(1, 1), QStringLiteral("C"));
            QCOMPARE(w->DBG_Cdes->text(2, 1), QStringLiteral("A0001-0001"));
            QCOMPARE(w->DBG_Cdes->text(5, 1), QStringLiteral("20/06/2026"));
            QCOMPARE(w->DBG_Cdes->grid()->backColor(8, 1), rouge ? QColor(255, 0, 0) : QColor(255, 255, 255));
            w->Cmd_CloseCdes->click();
            QVERIFY(!w->Frm_Cdes->isVisible());
        }
        QVERIFY(messages().isEmpty());
    }

    void filtre()
    {
        // Before any cell was left only the box changes.
        w->Affaire_Quittee.clear();
        w->CHK_Filtre->click();
        QCOMPARE(w->CHK_Filtre->text(), QStringLiteral("Raz Filtre"));
        QCOMPARE(affairesVues().size(), 3);
        w->CHK_Filtre->click();
        QCOMPARE(w->CHK_Filtre->text(), QStringLiteral(">> Filtrer"));

        const int r = rangee(2);
        w->DBG_PLA->setActiveCell(Col_CodArt, r);
        QCOMPARE(w->CTX_NUMAFF->text(), QStringLiteral("A0002"));
        w->Affaire_Quittee = QStringLiteral("A0002");
        w->CHK_Filtre->click();
        QCOMPARE(w->affaireFiltree(), QStringLiteral("A0002"));
        QCOMPARE(affairesVues(), QStringList{"A0002"});
        w->CHK_Filtre->click();
        QCOMPARE(w->affaireFiltree(), QString());
        QCOMPARE(affairesVues().size(), 3);
    }

    // The chart tab draws the lines the grid shows.
    void graphique()
    {
        w->SST_GRAPH->setCurrentIndex(onglet::Graphique);
        QCOMPARE(w->DBG_PLANGRAPH->lignes(), 3);
        QCOMPARE(w->DBG_PLANGRAPH->Date_Debut_Graph(), QDate::currentDate().addDays(1));
    }

    void surcharges()
    {
        // A section of 8 hours: 6 then 3 on the first day, 5 and 4 on the second, and a
        // day of 2 not listed.
        placement(3, "S1", QDate::currentDate().addDays(1), 3);
        placement(3, "S1", QDate::currentDate().addDays(6), 2);
        int lignes = -1;
        QString capacite, surcharge;
        bool entiere = false;
        fixture::Quand_Modale<FSCH>(this, [&](FSCH &fenetre) {
            lignes = fenetre.DBG_SURCH->maxRows();
            capacite = fenetre.DBG_SURCH->text(3, 1);
            surcharge = fenetre.DBG_SURCH->text(5, 1);
            entiere = fenetre.DBG_SURCH->columnsWidth() <= fenetre.DBG_SURCH->width();
        });
        w->Cmd_Charges->setEnabled(true);
        w->Cmd_Charges->click();
        QCOMPARE(lignes, 2);
        // Numbers the French way, and every column in view.
        QCOMPARE(capacite, QStringLiteral("8,00"));
        QCOMPARE(surcharge, QStringLiteral("1,00"));
        QVERIFY(entiere);
    }
};

QTEST_MAIN(tst_fplan_detail)
#include "tst_fplan_detail.moc"
