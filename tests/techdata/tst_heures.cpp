// The hours of an order: their cost over a period, at the operator's rate or else the
// section's, the mark that closes them, the worked hours per section and their removal.

#include "shell/etat.h"
#include "support/startsession.h"
#include "techdata/heures.h"

#include <QTest>

class tst_heures : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StartSession> m_f;

    void heure(const QString &numAff, const QDate &jour, const QString &ope, const QString &sec, double h)
    {
        m_f->insert(m_f->family().planPath, QStringLiteral("THEU"),
                    fixture::Champs{{"THEU_NumAff", numAff}, {"THEU_Date", jour}, {"THEU_CodOpe", ope},
                                    {"THEU_CodSec", sec}, {"THEU_NbrHRea", h}, {"THEU_Cloture", false}});
    }

private slots:
    void init()
    {
        m_f = std::make_unique<fixture::StartSession>();
        shell::Bases.Base_Plan = db::Database::open(m_f->family().planPath);
        const QString plan = m_f->family().planPath;
        m_f->insert(plan, "TSEC", fixture::Champs{{"TSEC_CodSec", "S1"}, {"TSEC_CoutHRevient", 30.0}});
        m_f->insert(plan, "TSEC", fixture::Champs{{"TSEC_CodSec", "S2"}, {"TSEC_CoutHRevient", db::Value()}});
        m_f->insert(plan, "TOPE", fixture::Champs{{"TOPE_CodOpe", "O1"}, {"TOPE_CoutHRevient", 40.0}});
        m_f->insert(plan, "TOPE", fixture::Champs{{"TOPE_CodOpe", "O0"}, {"TOPE_CoutHRevient", 0.0}});
    }
    void cleanup()
    {
        shell::Bases = {};
        m_f.reset();
    }

    void cost_data()
    {
        QTest::addColumn<QDate>("apres");
        QTest::addColumn<QDate>("jusqua");
        QTest::addColumn<double>("cout");
        // 1 h at 40 on the 1st, 2 h at the section's 30 on the 2nd under a padded number,
        // 1 h on the 3rd of an unknown operator on a section without cost, 4 h on the 3rd at 40.
        QTest::newRow("everything") << QDate(2024, 1, 1).addDays(-1) << QDate(2024, 1, 3) << 260.0;
        QTest::newRow("after the 1st") << QDate(2024, 1, 1) << QDate(2024, 1, 3) << 220.0;
        QTest::newRow("up to the 2nd") << QDate(2023, 12, 1) << QDate(2024, 1, 2) << 100.0;
        QTest::newRow("nothing") << QDate(2024, 1, 3) << QDate(2024, 1, 9) << 0.0;
    }
    void cost()
    {
        heure("000001", QDate(2024, 1, 1), "O1", "S1", 1);
        heure("  000001 ", QDate(2024, 1, 2), "O0", "S1", 2);
        heure("000001", QDate(2024, 1, 3), "OX", "S2", 1);
        m_f->insert(m_f->family().planPath, QStringLiteral("THEU"),
                    fixture::Champs{{"THEU_NumAff", "000001"}, {"THEU_Date", QDateTime(QDate(2024, 1, 3), QTime(8, 0))},
                                    {"THEU_CodOpe", "O1"}, {"THEU_CodSec", "S2"}, {"THEU_NbrHRea", 4.0}});
        heure("0000011", QDate(2024, 1, 2), "O1", "S1", 50);
        heure("000002", QDate(2024, 1, 2), "O1", "S1", 50);
        QFETCH(QDate, apres);
        QFETCH(QDate, jusqua);
        QTEST(techdata::Cout_Main_Oeuvre(shell::Bases.Base_Plan, "000001", apres, jusqua), "cout");
    }

    // The rows closed are those whose number, blanks trimmed, is the order's as written,
    // each written once: not a number that goes on (a tab, another digit, "-"), nor one
    // in other letters.
    void closing_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QStringList>("closes");
        QTest::newRow("padded both ways") << "000001" << QStringList{"000001", " 000001", "000001 ", "  000001  "};
        QTest::newRow("empty number") << "" << QStringList{"", "  "};
        QTest::newRow("letters as written") << "A00001" << QStringList{"A00001"};
        QTest::newRow("other letters") << "a00001" << QStringList{};
    }
    void closing()
    {
        const QStringList numeros{"000001", " 000001", "000001 ", "  000001  ", "000001\t", "0000011", "000001-2",
                                  "000002", "", "  ", "A00001"};
        for (int i = 0; i < numeros.size(); ++i)
            heure(numeros.at(i), QDate(2024, 1, 1).addDays(i), "O1", "S1", 1);
        QFETCH(QString, numero);
        QFETCH(QStringList, closes);
        const db::Database &plan = shell::Bases.Base_Plan;
        const auto avant = plan.scalar("SELECT total_changes()").toLong();
        techdata::Cloture_Heures(plan, numero);
        QCOMPARE(plan.scalar("SELECT total_changes()").toLong() - avant, closes.size());
        QStringList lu;
        db::Query q = plan.query("SELECT THEU_NumAff FROM THEU WHERE THEU_Cloture = 1 ORDER BY THEU_Date");
        while (q.next())
            lu << q.value(0).toString();
        QCOMPARE(lu, closes);
    }

    // Closings in turn sharing what they read of the numbers padded on the left: each
    // write transaction reads them again, so a row another station added between two of
    // them is closed; outside a transaction every range is updated as it stands.
    void closingInTurn_data()
    {
        QTest::addColumn<QString>("ajoute"); // a row added by another station after the first transaction
        QTest::addColumn<bool>("dansTransaction"); // the second closings inside one transaction
        QTest::addColumn<QStringList>("closes");
        const QStringList avant{" 000001", "000001", "  000003  "};
        QTest::newRow("padded on the left") << " 000002" << true << avant + QStringList{"000002", " 000002"};
        QTest::newRow("padded both ways") << "  000002 " << true << avant + QStringList{"000002", "  000002 "};
        QTest::newRow("padded on the right") << "000002 " << true << avant + QStringList{"000002", "000002 "};
        QTest::newRow("blanks only") << "   " << true << avant + QStringList{"000002", "   "};
        QTest::newRow("another order's") << " 000004" << true << avant + QStringList{"000002"};
        QTest::newRow("no transaction") << " 000002" << false << avant + QStringList{"000002", " 000002"};
    }
    void closingInTurn()
    {
        const QStringList numeros{" 000001", "000001", "  000003  ", "000002", " 000005"};
        for (int i = 0; i < numeros.size(); ++i)
            heure(numeros.at(i), QDate(2024, 1, 1).addDays(i), "O1", "S1", 1);
        QFETCH(QString, ajoute);
        QFETCH(bool, dansTransaction);
        const db::Database &plan = shell::Bases.Base_Plan;
        techdata::Blancs_Lus blancs;
        {
            db::Transaction t(plan);
            techdata::Cloture_Heures(plan, "000001", blancs);
            techdata::Cloture_Heures(plan, "000003", blancs);
            t.commit();
        }
        heure(ajoute, QDate(2024, 1, 1).addDays(numeros.size()), "O1", "S1", 1);
        std::optional<db::Transaction> t;
        if (dansTransaction)
            t.emplace(plan);
        for (const char *numero : {"000002", "", "000006"})
            techdata::Cloture_Heures(plan, numero, blancs);
        if (t)
            t->commit();
        QStringList lu;
        db::Query q = plan.query("SELECT THEU_NumAff FROM THEU WHERE THEU_Cloture = 1 ORDER BY THEU_Date");
        while (q.next())
            lu << q.value(0).toString();
        QTEST(lu, "closes");
    }

    // The planned hours of an order, written at once while it has none: hours of the same
    // day and section (letter case aside) added in turn, as one row at a time would; an
    // order that has rows, or a section in other letters, gets them added one at a time.
    void plannedOfOrder_data()
    {
        QTest::addColumn<QString>("existante"); // a planned row of the order before, as "section:hours"
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("lignes"); // day, section, hours
        const QStringList deux{"S1", "s1", "S2", "S1"};
        QTest::newRow("new order") << QString() << deux << QStringList{"1 S1 6.25", "1 S2 0.5", "2 S1 1"};
        QTest::newRow("rows already") << QString("S1:10") << deux << QStringList{"1 S1 16.25", "1 S2 0.5", "2 S1 1"};
        QTest::newRow("other letters") << QString() << QStringList{"É1", "é1", "S2", "S1"}
                                       << QStringList{"1 É1 6.25", "1 S2 0.5", "2 S1 1"};
    }
    void plannedOfOrder()
    {
        QFETCH(QString, existante);
        QFETCH(QStringList, sections);
        const db::Database &plan = shell::Bases.Base_Plan;
        const QDate jour(2024, 1, 1);
        if (!existante.isEmpty())
            techdata::Ajoute_Heures_Planifiees(plan, "000001", existante.section(u':', 0, 0), jour,
                                               existante.section(u':', 1).toDouble());
        techdata::Ajoute_Heures_Planifiees(plan, "000002", "S1", jour, 7); // another order's row is left alone
        techdata::Ajoute_Heures_Planifiees_OF(plan, "000001",
                                              {{sections.at(0), jour, 2.5},
                                               {sections.at(1), jour, 3.75},
                                               {sections.at(2), jour, 0.5},
                                               {sections.at(3), jour.addDays(1), 1}});
        QStringList lignes;
        db::Query q = plan.query("SELECT THEU_Date, THEU_CodSec, THEU_NbrHPlan, THEU_CodOpe FROM THEU "
                                 "WHERE THEU_NumAff = '000001' ORDER BY THEU_Date, THEU_CodSec");
        while (q.next()) {
            QCOMPARE(q.value(3).toString(), techdata::Operateur_Planifie);
            lignes << QString::number(q.value(0).toDate().day()) + u' ' + q.value(1).toString() + u' '
                          + QString::number(q.value(2).toDouble());
        }
        QTEST(lignes, "lignes");
        QCOMPARE(plan.scalar("SELECT THEU_NbrHPlan FROM THEU WHERE THEU_NumAff = '000002'").toDouble(), 7.0);
    }

    // Rows of 0 worked hours count nothing: a section with only such rows is left out.
    void perSection()
    {
        heure("000001", QDate(2024, 1, 1), "O1", "S2", 1.5);
        heure(" 000001", QDate(2024, 1, 2), "O1", "S2", 1);
        heure("000001", QDate(2024, 1, 1), "O1", "S1", 2);
        heure("000001", QDate(2024, 1, 1), "O1", "S3", 0);
        heure("000002", QDate(2024, 1, 2), "O1", "S1", 9);
        QStringList lu;
        for (const techdata::Heures_Section &h : techdata::Heures_Reelles_Par_Section(shell::Bases.Base_Plan, "000001"))
            lu << h.codSec + u'|' + QString::number(h.heures);
        QCOMPARE(lu, (QStringList{"S1|2", "S2|2.5"}));
    }

    void removal()
    {
        heure("000001", QDate(2024, 1, 1), "O1", "S1", 1);
        heure(" 000001 ", QDate(2024, 1, 2), "O1", "S1", 1);
        heure("0000011", QDate(2024, 1, 2), "O1", "S1", 1);
        heure("000002", QDate(2024, 1, 2), "O1", "S1", 1);
        techdata::Supprime_Heures(shell::Bases.Base_Plan, "000001");
        QCOMPARE(shell::Bases.Base_Plan.scalar("SELECT group_concat(THEU_NumAff) FROM THEU").toString(),
                 QString("0000011,000002"));
    }
};

QTEST_GUILESS_MAIN(tst_heures)
#include "tst_heures.moc"
