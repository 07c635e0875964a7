// The load of each section and day during a run: the open planned hours read once plus
// the hours placed, giving on every section and day exactly what summing the planned
// hours and the scheduled rows in the tables gives.

#include "scheduling/carte_charge.h"
#include "scheduling/charge_planifiee.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

class tst_carte_charge : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

    void heures(const QDate &jour, const QString &ope, const QString &of, const QString &sec, const db::Value &plan,
                bool cloture) const
    {
        m_famille->insert(m_famille->family().planPath, QStringLiteral("THEU"),
                          fixture::Champs{{"THEU_Date", jour},
                                          {"THEU_CodOpe", ope},
                                          {"THEU_NumAff", of},
                                          {"THEU_CodSec", sec},
                                          {"THEU_NbrHPlan", plan},
                                          {"THEU_Cloture", cloture}});
    }

    // What the tables hold for a section and day: the open planned hours, then the rows.
    double sommeTables(const QString &sec, const QDate &jour) const
    {
        double total = 0;
        db::Query h = m_plan.query("SELECT THEU_NbrHPlan FROM THEU WHERE THEU_CodSec = ? AND THEU_Date = ? "
                                   "AND THEU_Cloture = 0 AND THEU_NbrHPlan IS NOT NULL ORDER BY rowid",
                                   {sec, jour});
        while (h.next())
            total += h.value(0).toDouble();
        db::Query r = m_plan.query("SELECT TPLA_DETAIL_DUREE FROM TPLA_DETAIL WHERE TPLA_DETAIL_CODSEC = ? "
                                   "AND TPLA_DETAIL_DATE = ? ORDER BY rowid",
                                   {sec, jour});
        while (r.next())
            total += r.value(0).toDouble();
        return total;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
        const QDate lundi(2026, 6, 1);
        heures(lundi, "****", "000001", "S1", 2.5, false);
        heures(lundi, "****", "000002", "S1", 1.25, false);
        heures(lundi, "****", "000003", "S1", 7.0, true); // closed order: no load
        heures(lundi, "****", "000004", "s2", 3.0, false); // the section in another case
        heures(lundi.addDays(1), "****", "000001", "S1", 0.1, false);
        heures(lundi.addDays(1), "****", "000005", "S1", db::Value(), false); // no planned hours
    }
    void cleanup()
    {
        m_plan = {};
        m_famille.reset();
    }

    void lue()
    {
        const Carte_Charge carte = Carte_Charge::Lit(m_plan);
        QCOMPARE(carte.charge("S1", QDate(2026, 6, 1)), 3.75);
        QCOMPARE(carte.charge("S2", QDate(2026, 6, 1)), 3.0);
        QCOMPARE(carte.charge("s1", QDate(2026, 6, 2)), 0.1);
        QCOMPARE(carte.charge("S1", QDate(2026, 6, 3)), 0.0);
        QCOMPARE(carte.charge("S9", QDate(2026, 6, 1)), 0.0);
    }

    // Rows placed by a run, written to TPLA_DETAIL as they are added to the map.
    void comme_les_tables_data()
    {
        QTest::addColumn<QString>("sec");
        QTest::addColumn<QDate>("jour");
        for (const QString sec : {"S1", "S2", "S3"})
            for (int j = 1; j <= 3; ++j)
                QTest::addRow("%s le %d", qPrintable(sec), j) << sec << QDate(2026, 6, j);
    }
    void comme_les_tables()
    {
        QFETCH(QString, sec);
        QFETCH(QDate, jour);
        Carte_Charge carte = Carte_Charge::Lit(m_plan);
        const double durees[] = {0.1, 0.2, 2.4, 1.2345, 0.0, 0.3333};
        int n = 0;
        db::Transaction ecriture(m_plan);
        Ecrivain_Charge ecrivain(m_plan);
        for (const QString s : {"S1", "s2", "S3"})
            for (int j = 1; j <= 3; ++j)
                for (int k = 0; k < 2; ++k) {
                    Ligne_Plan l;
                    l.compteur = ++n;
                    ecrivain.ligne(l);
                    const double duree = durees[(n + k) % 6];
                    ecrivain.ajoute(s, QDate(2026, 6, j), duree, 0, 1);
                    carte.ajoute(s, QDate(2026, 6, j), duree);
                }
        ecriture.commit();
        QCOMPARE(carte.charge(sec, jour), sommeTables(sec, jour));
    }
};

QTEST_GUILESS_MAIN(tst_carte_charge)
#include "tst_carte_charge.moc"
