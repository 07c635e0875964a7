// The launch of the demo family's scheduled plan, every line, with its files attached as
// the program opens them: the orders, their material lines and hours, the subcontract
// orders and the job lines marked, and the plan left with the lines that had no hours.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "requirements/lancement.h"
#include "shell/etat.h"
#include "support/basesdemo.h"
#include "support/promptsscope.h"
#include "support/runstate.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

// Launches a whole demo plan through the global bases of the shell, the same ones the helpers
// query. The setup fills the family with a plan ready to launch and opens its files. The test
// notes the order count and the lines due to leave before launching, because the launch deletes
// the rows that tell them, then compares the tables with the returned counts.
class tst_lancedemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::RunState> m_etat;

    qint64 compte(const QString &sql) const { return shell::Bases.Base_Plan.scalar(sql).toLong(); }
    QSet<qint64> compteurs(const QString &sql) const
    {
        QSet<qint64> c;
        db::Query q = shell::Bases.Base_Plan.query(sql);
        while (q.next())
            c.insert(q.value(0).toLong());
        return c;
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_etat = std::make_unique<fixture::RunState>();
        // A failure here makes Qt Test skip the launch, which would otherwise run on bases that
        // are not open.
        QVERIFY(fixture::Ouvre_Bases_Demo(m_famille));
    }
    void cleanupTestCase()
    {
        m_etat.reset();
        m_prompts.reset();
    }

    void toutLancer()
    {
        // The check after the launch is on the difference, so orders already in the family do not
        // disturb it: 10 before and 7 made must give 17.
        const qint64 ordresAvant = compte(QStringLiteral("SELECT COUNT(*) FROM TOFA"));
        // The lines left are those without hours, and the lines made without an order that
        // hand their dates to them.
        const QSet<qint64> aLancer = compteurs(QStringLiteral(
            "SELECT TPLA_COMPTEUR FROM TPLA WHERE TPLA_Qte <> 0 AND TPLA_COMPTEUR IN "
            "(SELECT TPLA_DETAIL_NUMLIG FROM TPLA_DETAIL WHERE TPLA_DETAIL_DUREE <> 0)"));
        // With an empty set, the later check that none of these lines remains would prove nothing.
        QVERIFY(!aLancer.isEmpty());
        Options_Lancement o;
        // The real date, since the material check below finds the new orders by SQLite's local
        // date of today.
        o.aujourdhui = QDate::currentDate();
        o.demandes = Parametres_DA_Programme(shell::Parametres, app::Stock_Run().Parametres);
        const Bases_Lancement bases{shell::Bases.Base_Plan, shell::Bases.Base_Stock, shell::Bases.Base_Commune,
                                    shell::Bases.Base_Achat, shell::Bases.Base_Locale};
        const Resultat_Lancement r = Lance_Plan(bases, app::Stock_Run(), o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QVERIFY(r.ordres > 0);
        QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA")), ordresAvant + r.ordres);
        QVERIFY(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF IN "
                                      "(SELECT TOFA_NumOF FROM TOFA WHERE TOFA_Date = date('now', 'localtime'))"))
                > 0);
        QVERIFY(compte(QStringLiteral("SELECT COUNT(*) FROM THEU WHERE THEU_CodOpe = '****'")) > 0);
        // No schedule survives, not even for the lines that stay in the plan.
        QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")), 0);
        // Compared by TPLA_COMPTEUR, so lines that stay for another reason are not mistaken for
        // failures.
        QVERIFY(!compteurs(QStringLiteral("SELECT TPLA_COMPTEUR FROM TPLA")).intersects(aLancer));
        // A lower bound: other lines than those counted for lack of hours may remain.
        QVERIFY(compte(QStringLiteral("SELECT COUNT(*) FROM TPLA")) >= r.lignesSansHeures);
        // The job lines live in the common file; the planning connection finds the table by its
        // bare name because that file is attached to it.
        QVERIFY(compte(QStringLiteral("SELECT COUNT(*) FROM TAFS_DETAIL WHERE TAFS_DETAIL_LANCE = 1")) > 0);
        // Information for the log only; these figures are not compared with expected ones here.
        qInfo("%d orders, %d subcontract orders, %d requests, %d lines left", r.ordres, r.commandesST, r.demandes,
              r.lignesSansHeures);
    }
};

QTEST_MAIN(tst_lancedemo)
#include "tst_lancedemo.moc"
