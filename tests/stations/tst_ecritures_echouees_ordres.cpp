// Failing writes under the roads of the orders: the multiple closing, the save of a new
// order and of a changed one, the deletion (see ecritures.h).

#include "ecritures.h"

class tst_ecritures_echouees_ordres : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase() { m_modele = postes::Famille_Modele(); }
    void cleanupTestCase() { m_modele.reset(); }

    void route_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"cloture-multiple", "ordre-creation", "ordre-modification", "suppression"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void route()
    {
        QFETCH(QString, route);
        ecritures::Verifie_Route(m_modele->family(), route, 6);
    }
};

QTEST_GUILESS_MAIN(tst_ecritures_echouees_ordres)
#include "tst_ecritures_echouees_ordres.moc"
