// The planning window's sub-assembly command driven as a planner does: the button writes
// the dependent lines, merged as the boxes say, the grid shows them and the toolbar
// moves on to their clearing; the clearing takes them away again.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "support/fenetre.h"
#include "support/runstate.h"
#include "workbench/fplan.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace workbench;

class tst_fplan_induits : public fixture::TestFPLAN {
    Q_OBJECT


    // "ARTICLE JOB LEVEL QTY" for each row of the grid.
    QStringList lignesVues() const
    {
        QStringList lignes;
        for (int row = 1; row <= w->DBG_PLA->maxRows(); ++row)
            lignes << QStringList{w->DBG_PLA->text(col_pla::Col_CodArt, row), w->DBG_PLA->text(col_pla::Col_Numaff, row),
                                  w->DBG_PLA->text(col_pla::Col_Niv, row), w->DBG_PLA->text(col_pla::Col_Qte, row)}
                          .join(u' ');
        return lignes;
    }
    void lien(const QString &pere, const QString &fils, double qte)
    {
        f().insert(f().stockPath(), QStringLiteral("TLIEN"),
                   fixture::Champs{{"TLIEN_PERE", pere}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", fils},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", qte}, {"TLIEN_Poste", "P1"}});
    }

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        // Two jobs need P; P is made of 2 S, of which 1 is in stock. Neither has a routing
        // of cycle days, so the links are taken at the delivery date.
        f().fabriques({"P:FAB", "S:FAB"});
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 0 WHERE TARTI_CODART = 'P'"));
        f().execute(f().stockPath(), QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = 1 WHERE TARTI_CODART = 'S'"));
        lien("P", "S", 2);
        f().ligne("P", "A0001", 0, 3, {}, 1);
        f().ligne("P", "A0002", 0, 2, {}, 2);
        f().ligne("P", "A0001", 0, 1, {}, 3);
        f().insert(f().family().planPath, QStringLiteral("TGAM"),
                   fixture::Champs{{"TGAM_CodArt", "P"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10},
                                   {"TGAM_CodSec", "S1"}, {"TGAM_DureeCycle", 0.0}});
    }
    void cleanup()
    {
        termine();
        shell::Marques_Menu().effacer();
    }

    void calcul_data()
    {
        QTest::addColumn<bool>("parAffaire");
        QTest::addColumn<bool>("parPriorite");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("sans regroupement")
            << false << false
            << QStringList{"P A0001 0 3,000", "S A0001 1 5,000", "P A0002 0 2,000",
                           "S A0002 1 4,000", "P A0001 0 1,000", "S A0001 1 2,000"};
        QTest::newRow("par affaire")
            << true << false
            << QStringList{"P A0001 0 3,000", "S A0001 1 7,000", "P A0002 0 2,000", "S A0002 1 4,000", "P A0001 0 1,000"};
    }
    void calcul()
    {
        QFETCH(bool, parAffaire);
        QFETCH(bool, parPriorite);
        ouvre();
        QVERIFY(w->Cmd_AddInduit->isEnabled());
        QVERIFY(!w->Cmd_Efface_Induits->isEnabled());
        w->CHK_REGR_AFS->setChecked(parAffaire);
        w->CHK_REGR_PRIOR->setChecked(parPriorite);
        // The schedule is cleared: its options come back to their defaults.
        w->Typeplan_Def = QStringLiteral("O");
        w->Capa_Def = QStringLiteral("F");
        w->BXO_typeplan.at(1)->setChecked(true);
        w->BXO_capa.at(1)->setChecked(true);
        QTest::mouseClick(w->Cmd_AddInduit, Qt::LeftButton);
        QCOMPARE(f().prompts->texts(), QStringList{});
        QTEST(lignesVues(), "lignes");
        QVERIFY(w->BXO_typeplan.at(0)->isChecked());
        QVERIFY(w->BXO_capa.at(0)->isChecked());
        QVERIFY(!w->Cmd_AddInduit->isEnabled());
        QVERIFY(!w->CHK_REGR_AFS->isEnabled());
        QVERIFY(w->Cmd_Efface_Induits->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        f().prompts->answer(ui::Answer::Yes);
        QTest::mouseClick(w->Cmd_Efface_Induits, Qt::LeftButton);
        QCOMPARE(lignesVues(), (QStringList{"P A0001 0 3,000", "P A0002 0 2,000", "P A0001 0 1,000"}));
        QVERIFY(w->Cmd_AddInduit->isEnabled());
        QVERIFY(!w->Cmd_Efface_Induits->isEnabled());
    }

    // A data base failure undoes the whole command: its trap text is told, the plan stays
    // as it was and the command is still offered.
    void echec()
    {
        f().execute(f().family().planPath,
                    QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON TPLA WHEN NEW.TPLA_Niv <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'ligne refusée'); END"));
        ouvre();
        QTest::mouseClick(w->Cmd_AddInduit, Qt::LeftButton);
        QCOMPARE(f().prompts->texts().size(), 1);
        QVERIFY2(f().prompts->texts().at(0).startsWith("FPLAN Proc. explose_net : "),
                 qPrintable(f().prompts->texts().at(0)));
        QCOMPARE(lignesVues(), (QStringList{"P A0001 0 3,000", "P A0002 0 2,000", "P A0001 0 1,000"}));
        QVERIFY(w->Cmd_AddInduit->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The explosion's warnings are told once its work is written.
    void avertissements()
    {
        lien("S", "P", 1);
        ouvre();
        QTest::mouseClick(w->Cmd_AddInduit, Qt::LeftButton);
        QCOMPARE(f().prompts->texts().value(0), "Attention, nomenclature bouclante entre P et S");
        QCOMPARE(f().prompts->beeps(), 3);
        QVERIFY(w->Cmd_Efface_Induits->isEnabled());
    }
};

QTEST_MAIN(tst_fplan_induits)
#include "tst_fplan_induits.moc"
