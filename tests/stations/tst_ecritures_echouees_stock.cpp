// Failing writes under the roads of the stock: the lot exits, the save of material lines
// with their issues booked, the closing of one order from its panel (see ecritures.h).

#include "ecritures.h"

class tst_ecritures_echouees_stock : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase() { m_modele = postes::Famille_Modele(); }
    void cleanupTestCase() { m_modele.reset(); }

    void route_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"sortie-lot", "sortie-lot-choisi", "enregistre", "cloture"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void route()
    {
        QFETCH(QString, route);
        ecritures::Verifie_Route(m_modele->family(), route, 6);
    }
};

QTEST_GUILESS_MAIN(tst_ecritures_echouees_stock)
#include "tst_ecritures_echouees_stock.moc"
