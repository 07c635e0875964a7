// The planning window's shortage command driven as a planner does: every line whose
// article has no bill of materials is told, the shortages of the lines in view are
// computed all the same and the shortage window opens on them.

#include "testfplan.h"
#include "platform/frenchlocale.h"
#include "platform/gridview.h"
#include "shell/marquesmenu.h"
#include "shell/schema_locale.h"
#include "support/basetravail.h"
#include "support/modale.h"
#include "workbench/fmat.h"
#include "workbench/fplan.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace workbench;

class tst_fplan_manque : public fixture::TestFPLAN {
    Q_OBJECT

    // The rows of the shortage window: article, need date, quantity and job.
    QStringList m_rangees;
    // Whether the shortage window opened.
    bool m_ouverte = false;

private slots:
    void initTestCase() { ui::installFrench(*qApp); }
    void init()
    {
        QVERIFY(demarre());
        f().fabriques({"P:FAB", "Q:FAB"});
        f().article(QStringLiteral("M1"), 1, 0, 1, {{"TARTI_TYPE", "A"}, {"TARTI_DL", 5.0}});
        f().insert(f().stockPath(), QStringLiteral("TLIEN"),
                   fixture::Champs{{"TLIEN_PERE", "P"}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", "M1"},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_QteUni", 2.0}, {"TLIEN_Poste", "10"}});
        f().ligne("P", "A0001", 0, 3, QDate(2024, 6, 10), 1);
        f().ligne("Q", "A0002", 0, 1, QDate(2024, 6, 12), 2);
        shell::Bases.Base_Locale = fixture::Base_Travail_Attachee(shell::Bases.Base_Plan, f().family(),
                                                                  {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")});
        m_rangees.clear();
        m_ouverte = false;
    }
    void cleanup()
    {
        shell::Bases.Base_Locale = {};
        termine();
        shell::Marques_Menu().effacer();
    }

    void manquants()
    {
        ouvre();
        QVERIFY(w->Cmd_Manque->isEnabled());
        fixture::Quand_Modale<FMAT>(this, [this](FMAT &fenetre) {
            for (int r = 1; r <= fenetre.DBG_MANQ->maxRows(); ++r)
                m_rangees << QStringList{fenetre.DBG_MANQ->text(1, r), fenetre.DBG_MANQ->text(3, r),
                                         fenetre.DBG_MANQ->text(4, r), fenetre.DBG_MANQ->text(5, r),
                                         fenetre.DBG_MANQ->text(6, r)}
                                 .join(u'|');
        });
        w->Cmd_Manque->click();
        QCOMPARE(messages(), QStringList{"L'article Q n'a pas de nomenclature."});
        // 2 per P for 3 P, less the one in stock, ordered five days before the start.
        QCOMPARE(m_rangees, QStringList{"M1|08/06/2024|5|A0001|03/06/2024"});
    }

    // A bill of materials that cannot be read is told in French, the engine's words only
    // as the detail, and nothing is computed.
    void nomenclatureIlisible()
    {
        ouvre();
        const db::Database &stock = shell::Bases.Base_Stock;
        stock.execute(QStringLiteral("DROP TABLE %1").arg(stock.table(QStringLiteral("TLIEN"))));
        fixture::Quand_Modale<FMAT>(this, [this](FMAT &) { m_ouverte = true; });
        w->Cmd_Manque->click();
        QCOMPARE(messages().size(), 1);
        const QString message = messages().constFirst();
        QVERIFY2(message.startsWith(QStringLiteral("(Manque): ")) && message.contains(QStringLiteral("\n(Détail : ")),
                 qPrintable(message));
        QVERIFY(!m_ouverte);
    }

    // A computation that cannot write its result leaves the shortages of an earlier one:
    // the failure is told and they are not shown as the plan's, nor requested.
    void ecritureImpossible()
    {
        const db::Database &locale = shell::Bases.Base_Locale;
        locale.insertRows(QStringLiteral("TMP_MAT"),
                          {QStringLiteral("TMAT_CODART"), QStringLiteral("TMAT_DATE"), QStringLiteral("TMAT_NUMAFF"),
                           QStringLiteral("TMAT_QTE"), QStringLiteral("TMAT_DispoDepasse")},
                          {{QStringLiteral("M1"), QDate(2024, 1, 2), QStringLiteral("A0009"), 7.0, false}});
        locale.execute(QStringLiteral("CREATE TRIGGER locale.plein BEFORE INSERT ON TMP_MAT "
                                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        ouvre();
        fixture::Quand_Modale<FMAT>(this, [this](FMAT &) { m_ouverte = true; });
        w->Cmd_Manque->click();
        QCOMPARE(messages().size(), 2);
        QVERIFY(messages().at(1).startsWith(QStringLiteral("Proc. Calc_Manq : ")));
        QVERIFY(!m_ouverte);
    }
};

QTEST_MAIN(tst_fplan_manque)
#include "tst_fplan_manque.moc"
