// The overloads: per section and day the scheduled hours and the open order hours, each
// summed on its own, set against the section's capacity as stored; only the days from
// the given one on, and only the rows above capacity listed.

#include "scheduling/surcharges.h"
#include "support/basetravail.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

class tst_surcharges : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;
    db::Database m_locale;
    const QDate m_jour{2026, 6, 1};

    void charge(const QString &sec, int jour, double heures) const
    {
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TPLA_DETAIL"),
                          fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1},
                                          {"TPLA_DETAIL_CODSEC", sec},
                                          {"TPLA_DETAIL_DATE", m_jour.addDays(jour)},
                                          {"TPLA_DETAIL_DUREE", heures}});
    }
    void heures(const QString &of, const QString &sec, int jour, double heures, bool cloture) const
    {
        m_famille->insert(m_famille->family().planPath, QStringLiteral("THEU"),
                          fixture::Champs{{"THEU_Date", m_jour.addDays(jour)},
                                          {"THEU_CodOpe", "****"},
                                          {"THEU_NumAff", of},
                                          {"THEU_CodSec", sec},
                                          {"THEU_NbrHPlan", heures},
                                          {"THEU_Cloture", cloture}});
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = db::Database::open(m_famille->family().planPath);
        m_locale = fixture::Base_Travail_Attachee(m_plan, m_famille->family(), {QStringLiteral("TMP_SCH")});
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TSEC"),
                          QList<fixture::Champs>{{{"TSEC_CodSec", "S1"}, {"TSEC_LibSec", "Tournage"}, {"TSEC_capa", 8.0}},
                                                 {{"TSEC_CodSec", "S2"}, {"TSEC_LibSec", "Fraisage"}, {"TSEC_capa", 7.0}}});
    }
    void cleanup()
    {
        m_locale = {};
        m_plan = {};
        m_famille.reset();
    }

    // Several rows on each side of one section-day: each sum counts its own rows once.
    void sommes()
    {
        charge("S1", 0, 3);
        charge("S1", 0, 2.5);
        charge("S1", 0, 1);
        heures("000001", "S1", 0, 2, false);
        heures("000002", "S1", 0, 0.5, false);
        heures("000003", "S1", 0, 9, true); // closed: counts nothing
        heures("000004", "S1", 1, 5, false); // a day without scheduled load: not gathered
        charge("s2", 0, 4);                  // the section in another case
        heures("000005", "S2", 0, 1, false);
        charge("S9", 0, 12);                  // a section no longer there
        charge("S1", -1, 20);                 // before the day: not gathered
        const QList<Charge_Section_Jour> lignes = Charges_Sections_Jours(m_plan, m_jour);
        QCOMPARE(lignes.size(), 3);
        QCOMPARE(lignes.at(0), (Charge_Section_Jour{"S1", m_jour, "Tournage", 8.0, 6.5, 2.5}));
        QCOMPARE(lignes.at(1), (Charge_Section_Jour{"s2", m_jour, "Fraisage", 7.0, 4.0, 1.0}));
        QCOMPARE(lignes.at(2), (Charge_Section_Jour{"S9", m_jour, "", std::nullopt, 12.0, std::nullopt}));
    }

    void listees_data()
    {
        QTest::addColumn<double>("plan");
        QTest::addColumn<double>("of"); // 0: no order hours
        QTest::addColumn<bool>("listee");
        QTest::newRow("load equal to the capacity") << 8.0 << 0.0 << false;
        QTest::newRow("exceeding by 0.01 hour") << 8.01 << 0.0 << true;
        QTest::newRow("order hours tip it over") << 6.0 << 2.5 << true;
        QTest::newRow("sums equal in tenths") << 7.7 << 0.3 << false;
        QTest::newRow("under the capacity") << 3.0 << 1.0 << false;
    }
    void listees()
    {
        QFETCH(double, plan);
        QFETCH(double, of);
        QFETCH(bool, listee);
        charge("S1", 0, plan);
        if (of > 0)
            heures("000001", "S1", 0, of, false);
        charge("S9", 0, 50); // without capacity: never listed
        Remplit_TMP_SCH(m_locale, Charges_Sections_Jours(m_plan, m_jour));
        const QList<Charge_Section_Jour> surcharges = Lit_Surcharges(m_locale);
        QCOMPARE(surcharges.size(), listee ? 1 : 0);
        if (listee) {
            QCOMPARE(surcharges.first().codSec, QStringLiteral("S1"));
            QCOMPARE(*Surcharge(surcharges.first()), plan + of - 8.0);
        }
    }

    // Each run starts from an empty table.
    void vide_avant()
    {
        charge("S1", 0, 10);
        Remplit_TMP_SCH(m_locale, Charges_Sections_Jours(m_plan, m_jour));
        Remplit_TMP_SCH(m_locale, Charges_Sections_Jours(m_plan, m_jour));
        QCOMPARE(Lit_Surcharges(m_locale).size(), 1);
        Remplit_TMP_SCH(m_locale, {});
        QVERIFY(Lit_Surcharges(m_locale).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_surcharges)
#include "tst_surcharges.moc"
