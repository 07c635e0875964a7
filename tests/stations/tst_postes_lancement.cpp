// Two stations at once on the plan: the same plan launched twice. Every interleaving ends
// with each plan line launched once, every order with its material lines, the other
// station refused in French or finding nothing left to launch, and the family whole.

#include "harnais.h"

class tst_postes_lancement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase() { m_modele = postes::Famille_Modele(); }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        postes::Colonnes_Paires();
        QTest::newRow("lancement / lancement")
            << "lancement" << "lancement" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   const QStringList lances = postes::Rangees(f.planPath, "SELECT TOFA_NumOF FROM TOFA WHERE TOFA_IDPROD = 'ID-P'");
                   return lances.size() == (postes::Faits(e) > 0 ? 1 : 0)
                              ? QStringList()
                              : QStringList{"OF lancés : " + lances.join(u',')};
               })
            << 2;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_lancement)
#include "tst_postes_lancement.moc"
