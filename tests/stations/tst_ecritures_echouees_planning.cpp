// Failing writes under the roads of the planning: the launch (of one line, and of three in
// one group of units), the import of job lines, the scheduling run, the extension of the
// calendar, the save of a routing (see ecritures.h).

#include "ecritures.h"

class tst_ecritures_echouees_planning : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;
    std::unique_ptr<fixture::FixtureFamily> m_troisLignes;
    std::unique_ptr<fixture::FixtureFamily> m_planVide; // the import takes an empty plan only

private slots:
    void initTestCase()
    {
        m_modele = postes::Famille_Modele();
        m_troisLignes = postes::Famille_Lignes(2);
        m_planVide = postes::Famille_Modele();
        for (const char *table : {"TPLA_DETAIL", "TPLA"})
            m_planVide->execute(m_planVide->family().planPath, QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    void cleanupTestCase()
    {
        m_modele.reset();
        m_troisLignes.reset();
        m_planVide.reset();
    }

    void route_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("famille");
        for (const char *route : {"lancement", "planification", "calendrier", "gamme"})
            QTest::newRow(route) << QString::fromLatin1(route) << "modèle";
        QTest::newRow("lancement de trois lignes") << QStringLiteral("lancement") << "trois lignes";
        QTest::newRow("import") << QStringLiteral("import") << "planning vide";
    }
    void route()
    {
        QFETCH(QString, route);
        QFETCH(QString, famille);
        const fixture::FixtureFamily &f =
            famille == u"trois lignes" ? *m_troisLignes : famille == u"planning vide" ? *m_planVide : *m_modele;
        ecritures::Verifie_Route(f.family(), route, 6);
    }
};

QTEST_GUILESS_MAIN(tst_ecritures_echouees_planning)
#include "tst_ecritures_echouees_planning.moc"
