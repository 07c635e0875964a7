// The needs of the plan already requested: kept in the planning data base, each once,
// whatever becomes of the load; a file made before them is read as holding none and gains
// their table at its first request only.

#include "scheduling/besoins_demandes.h"
#include "scheduling/charge_planifiee.h"
#include "scheduling/efface_planif.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

class tst_besoins_demandes : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

    qint64 lignes() const { return m_plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA_DA")).toLong(); }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
    }
    void cleanup()
    {
        m_plan = {};
        m_famille.reset();
    }

    void fichierSansDemandes()
    {
        QVERIFY(Besoins_Demandes(m_plan).isEmpty());
        Oublie_Besoins_Demandes(m_plan);
        Vide_Charge(m_plan);
        Marque_Besoins_Demandes(m_plan, {});
        QVERIFY(!m_plan.hasTable(QStringLiteral("TPLA_DA"))); // nothing requested: the file is left as it was
    }

    // A need is its article, need date and job; codes and jobs compare without case.
    void unBesoinUneFois_data()
    {
        QTest::addColumn<QString>("codArt");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("numAff");
        QTest::addColumn<bool>("deja");
        const QDate jour(2026, 5, 4);
        QTest::newRow("the same") << "MP1" << jour << "STOCK" << true;
        QTest::newRow("other case") << "mp1" << jour << "stock" << true;
        QTest::newRow("other date") << "MP1" << jour.addDays(1) << "STOCK" << false;
        QTest::newRow("other job") << "MP1" << jour << "A0001" << false;
        QTest::newRow("other article") << "MP2" << jour << "STOCK" << false;
    }
    void unBesoinUneFois()
    {
        QFETCH(QString, codArt);
        QFETCH(QDate, date);
        QFETCH(QString, numAff);
        QFETCH(bool, deja);
        const Besoin_Demande premier{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK")};
        Marque_Besoins_Demandes(m_plan, {premier, premier});
        QCOMPARE(lignes(), 1);
        const Besoin_Demande autre{codArt, date, numAff};
        QCOMPARE(Besoins_Demandes(m_plan).contains(Cle_Besoin(autre)), deja);
        Marque_Besoins_Demandes(m_plan, {autre});
        QCOMPARE(lignes(), deja ? 1 : 2);
        // Another station reads them from the file.
        const db::Database ailleurs = m_famille->open(m_famille->family().planPath);
        QCOMPARE(Besoins_Demandes(ailleurs).size(), deja ? 1 : 2);
    }

    // Marked in the caller's unit of work: undone with it.
    void marqueAnnuleeAvecSonUnite()
    {
        {
            db::Transaction unite(m_plan);
            Marque_Besoins_Demandes(m_plan, {{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK")}});
        }
        QVERIFY(Besoins_Demandes(m_plan).isEmpty());
    }

    // The requests outlive the load: a need scheduled again, or left unscheduled, is still
    // requested, and is not requested a second time.
    void gardesAvecLaCharge_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("load emptied") << "vide";
        QTest::newRow("schedule cleared") << "efface";
        QTest::newRow("dependent lines cleared") << "induits";
    }
    void gardesAvecLaCharge()
    {
        QFETCH(QString, commande);
        const Besoin_Demande besoin{QStringLiteral("MP1"), QDate(2026, 5, 4), QStringLiteral("STOCK")};
        Marque_Besoins_Demandes(m_plan, {besoin});
        if (commande == QLatin1String("vide"))
            Vide_Charge(m_plan);
        else if (commande == QLatin1String("efface"))
            QCOMPARE(Annule_Simu(m_plan), QString());
        else
            QCOMPARE(Efface_Induits(m_plan, true), QString());
        QVERIFY(Besoins_Demandes(m_plan).contains(Cle_Besoin(besoin)));
        QCOMPARE(lignes(), 1);
    }
};

QTEST_MAIN(tst_besoins_demandes)
#include "tst_besoins_demandes.moc"
