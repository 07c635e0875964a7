// The planning window's import command: the option chooses the job lines or the stock
// replenishment needs; the plan's lines show, the schedule rows are gone and the import
// is offered again only on an empty plan.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "support/runstate.h"
#include "workbench/fplan.h"
#include "support/fenetre.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace workbench;

// Drives the import button against a plan, a stock and a common database refilled before each
// test. The setup stores one job line and one article short of its minimum, so each import option
// has exactly one line to find and the expected row tells which source was read. A test then
// changes the data if it needs to, opens the window, checks an option, clicks, and reads back the
// prompts, the grid and the button state. The database handles in shell::Bases are shared by the
// tests, so the cleanup resets the one set here.
class tst_fplan_import : public fixture::TestFPLAN {
    Q_OBJECT


    QStringList lignesVues() const
    {
        QStringList lignes;
        // Grid rows count from 1. An empty plan has no rows to walk and gives an empty list, which
        // the failing import compares against.
        for (int row = 1; row <= w->DBG_PLA->maxRows(); ++row)
            lignes << w->DBG_PLA->text(col_pla::Col_CodArt, row) + u' ' + w->DBG_PLA->text(col_pla::Col_Numaff, row);
        return lignes;
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        // The common database is reached through the plan's connection, so this has to follow the
        // start of the fixture.
        shell::Bases.Base_Commune =
            shell::Bases.Base_Plan.attachedFile(f().family().communePath, QStringLiteral("commune"));
        const QString plan = f().family().planPath;
        f().execute(plan, QStringLiteral("UPDATE TPAR SET TPAR_TxActiv_DIM = 1, TPAR_TxActiv_LUN = 1, "
                                         "TPAR_TxActiv_MAR = 1, TPAR_TxActiv_MER = 1, TPAR_TxActiv_JEU = 1, "
                                         "TPAR_TxActiv_VEN = 1, TPAR_TxActiv_SAM = 1"));
        f().insert(plan, QStringLiteral("TCAL"),
                   fixture::Champs{{"TCAL_DATE", QDate(2026, 6, 1)}, {"TCAL_LIB", "Lun"}, {"TCAL_TxACTIV", 1.0}});
        // Job A0001 needs 4 of A100; A200 is below its minimum of 10.
        f().fabriques({"A100:FAB"});
        f().article(QStringLiteral("A200"), 2, 0, 1,
                    {{"TARTI_TYPE", "F"}, {"TARTI_SOUS_TYPE", "FAB"}, {"TARTI_STKMIN", 10.0}});
        // The negative quantity must not bring A100 into the stock import: with option 1 only
        // "A200 STOCK" is expected.
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = -20 WHERE TARTI_CODART = 'A100'"));
        f().insert(f().family().communePath, QStringLiteral("TAFS"), fixture::Champs{{"TAFS_Numaff", "A0001"}});
        f().insert(f().family().communePath, QStringLiteral("TAFS_DETAIL"),
                   fixture::Champs{{"TAFS_DETAIL_NUMAFF", "A0001"}, {"TAFS_DETAIL_NUMLIG", 1},
                                   {"TAFS_DETAIL_CODART", "A100"}, {"TAFS_DETAIL_VARNOM", "00"},
                                   {"TAFS_DETAIL_VARGAM", "00"}, {"TAFS_DETAIL_QTE", 4.0},
                                   {"TAFS_DETAIL_DATLIVR", QDate(2026, 6, 15)}, {"TAFS_DETAIL_LANCE", false},
                                   {"TAFS_DETAIL_FLGATT", false}});
        // A schedule row left from an earlier plan.
        f().charge();
    }
    void cleanup()
    {
        termine();
        shell::Marques_Menu().effacer();
        shell::Bases.Base_Commune = {};
    }

    void import_data()
    {
        QTest::addColumn<int>("option"); // the element of the import option that is set
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("lignes d'affaires") << 0 << QStringList{"A100 A0001"};
        QTest::newRow("besoins du stock") << 1 << QStringList{"A200 STOCK"};
    }
    void import()
    {
        QFETCH(int, option);
        ouvre();
        // The schedule row left by the setup must not block the import; only plan lines do.
        QVERIFY(w->Cmd_Import->isEnabled());
        w->BXO_IMPORT.at(option)->setChecked(true);
        w->Cmd_Import->click();
        QCOMPARE(f().prompts->texts(), QStringList{});
        QTEST(lignesVues(), "lignes");
        QVERIFY(!w->Cmd_Import->isEnabled());
        // The setup left a row here, so zero shows that the import removed it.
        QCOMPARE(f().compte(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")), 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Nothing imported: the planner is told why, and the import is still offered.
    void rienAImporter()
    {
        // With every minimum at 0, A200 no longer falls short and the stock option finds nothing.
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_STKMIN = 0"));
        ouvre();
        w->BXO_IMPORT.at(1)->setChecked(true);
        w->Cmd_Import->click();
        QCOMPARE(f().prompts->texts(), QStringList{"Aucun réapprovisionnemnt à faire pour le stock"});
        QCOMPARE(lignesVues(), QStringList{});
        QVERIFY(w->Cmd_Import->isEnabled());
    }

    void sansBaseCommune()
    {
        // The job line stays stored in the common file; only the handle is dropped, so the refusal
        // comes from the absent database and not from absent lines.
        shell::Bases.Base_Commune = {};
        ouvre();
        w->BXO_IMPORT.at(0)->setChecked(true);
        w->Cmd_Import->click();
        QCOMPARE(f().prompts->texts(),
                 QStringList{"Les lignes d'affaires ne peuvent être importées sans base commune."});
        QVERIFY(w->Cmd_Import->isEnabled());
    }
};

QTEST_MAIN(tst_fplan_import)
#include "tst_fplan_import.moc"
