// The load analysis: one row per section and calendar day of the period with the
// section's capacity, the scheduled hours and the planned hours of open orders; sections
// without capacity or share left out, closed and empty planned rows not counted, a typed
// section found letter case aside, an unknown one leaving the table alone.

#include "scheduling/analyse_charges.h"
#include "shell/schema_locale.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

// Checks the load analysis on two levels: Jours_Section alone, which lays out the days of one
// section, then Analyse_Charges on real files, which fills the work table TMP_CHA from the
// sections, the scheduled load and the planned hours. init writes a small set of sections and
// hours in the plan, with rows that must be left out mixed among those that count, and attaches a
// local file for the work table. The tests then run the analysis and read the table back as texts
// through lignes().
class tst_analyse_charges : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    Bases_Charges m_bases;

    QString plan() const { return m_famille->family().planPath; }
    // section|day|capacity|scheduled|orders
    QStringList lignes() const
    {
        QStringList out;
        // The rows keep the order Lit_TMP_CHA gives them, so comparing with an expected list also
        // checks the order, by section and then by day. A double is written without useless zeros:
        // 8.0 reads "8".
        for (const Ligne_Charge &l : Lit_TMP_CHA(m_bases.locale))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(l.codSec, l.date.toString(QStringLiteral("dd/MM")))
                       .arg(l.capa)
                       .arg(l.charPla)
                       .arg(l.charOF);
        return out;
    }
    // The day is a db::Value so that a row can hold either a plain date or a date with a time of
    // day.
    void heures(const QString &sec, const db::Value &jour, const QString &of, double h, bool cloture)
    {
        m_famille->insert(plan(), QStringLiteral("THEU"),
                          fixture::Champs{{"THEU_Date", jour}, {"THEU_CodOpe", "****"}, {"THEU_NumAff", of},
                                          {"THEU_CodSec", sec}, {"THEU_NbrHPlan", h}, {"THEU_Cloture", cloture}});
    }
    void charge(const QString &sec, const QDate &jour, double h)
    {
        m_famille->insert(plan(), QStringLiteral("TPLA_DETAIL"),
                          fixture::Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODSEC", sec},
                                          {"TPLA_DETAIL_DATE", jour}, {"TPLA_DETAIL_DUREE", h}});
    }

private slots:
    // Qt Test calls this before each data row, so a case never sees the table as another case left
    // it.
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        // A01 and B02 are the two sections expected in the analysis; C03 has no capacity and D04
        // no share. B02's share of 50 must not turn its 7.5 hours into 3.75.
        m_famille->insert(plan(), QStringLiteral("TSEC"),
                          QList<fixture::Champs>{{{"TSEC_CodSec", "A01"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100}},
                                                 {{"TSEC_CodSec", "B02"}, {"TSEC_capa", 7.5}, {"TSEC_pcmax", 50}},
                                                 {{"TSEC_CodSec", "C03"}, {"TSEC_capa", 0.0}, {"TSEC_pcmax", 100}},
                                                 {{"TSEC_CodSec", "D04"}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 0}}});
        heures("A01", QDate(2024, 3, 4), "000001", 2, false);
        heures("A01", QDate(2024, 3, 4), "000002", 3, true);   // closed
        heures("A01", QDate(2024, 3, 5), "000003", 0, false);  // no hours
        // Has to count for A01 on 05/03 despite the small letter and the 10:00, giving the 1.5
        // expected there.
        heures("a01", QDateTime(QDate(2024, 3, 5), QTime(10, 0)), "000004", 1.5, false); // a time of day
        heures("B02", QDate(2024, 3, 6), "000005", 4, false);
        heures("A01", QDate(2024, 3, 7), "000006", 9, false);  // after the period
        // Two rows for one section and day, to be added up: 1.25 + 0.75 gives the 2 expected on
        // 04/03.
        charge("A01", QDate(2024, 3, 4), 1.25);
        charge("A01", QDate(2024, 3, 4), 0.75);
        charge("B02", QDate(2024, 3, 5), 3);
        charge("A01", QDate(2024, 3, 3), 6); // before the period

        m_bases.plan = db::Database::open(plan());
        // The file is created and closed first, then attached to the plan's connection, so that
        // one connection reaches both the plan and the work table.
        db::Database::create(m_famille->programDir() + QStringLiteral("BDLOC.MDB"), db::Durability::Scratch).close();
        m_bases.locale = m_bases.plan.attachedFile(m_famille->programDir() + QStringLiteral("BDLOC.MDB"),
                                                   QStringLiteral("locale"), db::Naming::Qualified,
                                                   db::Durability::Scratch);
        m_bases.plan.copyTablesTo({QStringLiteral("TMP_CHA")}, m_bases.locale);
        // Only after the copy, since an index needs its table to be there.
        for (const schema::IndexTravail &i : schema::workTableIndexes())
            if (i.table == u"TMP_CHA")
                m_bases.locale.createIndex(i.table, i.index);
    }
    void cleanup()
    {
        // The data base handles go before the fixture family whose files they have open.
        m_bases = {};
        m_famille.reset();
    }

    void jours_data()
    {
        QTest::addColumn<double>("capa");
        QTest::addColumn<double>("pcmax");
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<int>("lignes");
        const QDate j(2024, 3, 4);
        QTest::newRow("one day") << 8.0 << 100.0 << j << j << 1;
        QTest::newRow("a week, weekend included") << 8.0 << 100.0 << j << j.addDays(6) << 7;
        // A period ending before it starts gives no day and no error.
        QTest::newRow("last before first") << 8.0 << 100.0 << j << j.addDays(-1) << 0;
        QTest::newRow("no capacity") << 0.0 << 100.0 << j << j.addDays(6) << 0;
        QTest::newRow("no share") << 8.0 << 0.0 << j << j.addDays(6) << 0;
        QTest::newRow("half share keeps the capacity") << 8.0 << 50.0 << j << j << 1;
    }
    void jours()
    {
        QFETCH(double, capa);
        QFETCH(double, pcmax);
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(int, lignes);
        const QList<Ligne_Charge> l = Jours_Section(QStringLiteral("S"), capa, pcmax, debut, fin);
        QCOMPARE(l.size(), lignes);
        for (const Ligne_Charge &j : l)
            QCOMPARE(j.capa, capa);
        // Guarded because last() may not be called on an empty list. With the row count, it shows
        // that the last day is included.
        if (lignes > 0)
            QCOMPARE(l.last().date, fin);
    }

    void analyse_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QStringList>("attendu");
        const QDate j(2024, 3, 4);
        // On 04/03 the closed 3 hours are missing from the orders, which leaves 2. 06/03 has no
        // load at all and still gets its row, with zeros.
        const QStringList a01 = {"A01|04/03|8|2|2", "A01|05/03|8|0|1.5", "A01|06/03|8|0|0"};
        const QStringList b02 = {"B02|04/03|7.5|0|0", "B02|05/03|7.5|3|0", "B02|06/03|7.5|0|4"};
        QTest::newRow("every section") << "" << j << j.addDays(2) << a01 + b02;
        QTest::newRow("one section") << "B02" << j << j.addDays(2) << b02;
        QTest::newRow("letter case aside") << "a01" << j << j.addDays(2) << a01;
        QTest::newRow("one day") << "" << j << j << QStringList{a01.first(), b02.first()};
        QTest::newRow("last before first") << "" << j << j.addDays(-1) << QStringList{};
        QTest::newRow("a section without capacity") << "C03" << j << j.addDays(2) << QStringList{};
    }
    void analyse()
    {
        QFETCH(QString, section);
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QStringList, attendu);
        // Rows added to those of the first pass, instead of replacing them, would make 12 where 6
        // are expected for every section.
        for (int fois = 0; fois < 2; ++fois) { // the second print gives the same rows
            const Resultat_Charges r = Analyse_Charges(m_bases, section, debut, fin);
            QVERIFY(!r.sectionInconnue);
            QVERIFY(r.erreurs.isEmpty());
            QCOMPARE(lignes(), attendu);
        }
    }

    void sectionInconnue_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("unknown") << "Z99";
        // The quote must be taken as part of the code looked up, and end as an unknown section
        // like any other.
        QTest::newRow("a quote") << "A0'";
    }
    void sectionInconnue()
    {
        QFETCH(QString, section);
        const QDate j(2024, 3, 4);
        // Fills the table with A01's row for one day, so that there is something to lose. The
        // second call asks for a longer period, so a table emptied or written again would no
        // longer match.
        Analyse_Charges(m_bases, QStringLiteral("A01"), j, j);
        const QStringList avant = lignes();
        const Resultat_Charges r = Analyse_Charges(m_bases, section, j, j.addDays(3));
        QVERIFY(r.sectionInconnue);
        QCOMPARE(lignes(), avant);
    }
};

QTEST_GUILESS_MAIN(tst_analyse_charges)
#include "tst_analyse_charges.moc"
