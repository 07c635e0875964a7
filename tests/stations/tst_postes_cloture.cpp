// Two stations at once on the closings: the same order closed twice, two multiple closings
// of the same orders, a closing while the order's material line is being saved. Every
// interleaving ends with one station's work done and the other refused in French, or both
// done with no order closed twice, and the family whole.

#include "harnais.h"

class tst_postes_cloture : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

private slots:
    void initTestCase() { m_modele = postes::Famille_Modele(); }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        using postes::Entree_Une_Fois;
        postes::Colonnes_Paires();
        QTest::newRow("clôture / clôture")
            << "cloture" << "cloture" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   return Entree_Une_Fois(f, postes::OF1, postes::Faits(e) > 0);
               })
            << -1;
        QTest::newRow("clôture multiple / clôture multiple")
            << "cloture-multiple" << "cloture-multiple"
            << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   return Entree_Une_Fois(f, postes::OF1, postes::Faits(e) > 0)
                          + Entree_Une_Fois(f, postes::OF2, postes::Faits(e) > 0);
               })
            << -1;
        QTest::newRow("clôture / lignes de matière")
            << "cloture" << "enregistre" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   return Entree_Une_Fois(f, postes::OF1, e.postes[0].issue == u"fait");
               })
            << -1;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_cloture)
#include "tst_postes_cloture.moc"
