// Two stations at once on the stock: lot exits of the same lot, saves of the same material
// line, the deletion of the order whose line is being saved. Every interleaving of their
// units of work ends with one station's work done and the other refused in French, or
// both done with nothing lost, and the family whole.

#include "harnais.h"

class tst_postes_stock : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

    // What a deletion done leaves: the order's issues all returned to stock.
    static QStringList Sorties_Rendues(const demo::Family &f)
    {
        const QStringList net = postes::Rangees(
            f.stockPath, QStringLiteral("SELECT TMVTS_CODART, SUM(TMVTS_QTE) FROM TMVTS WHERE TMVTS_CODMVT = 'S' "
                                        "AND TMVTS_IMP1 LIKE '%1%' GROUP BY TMVTS_CODART HAVING abs(SUM(TMVTS_QTE)) > 0.0005")
                             .arg(postes::OF1));
        return net.isEmpty() ? QStringList()
                             : QStringList{QStringLiteral("sorties non rendues de l'OF supprimé : ") + net.join(u',')};
    }

private slots:
    void initTestCase()
    {
        m_modele = postes::Famille_Modele();
        QCOMPARE(fixture::Invariants_Famille(m_modele->family()), QStringList());
    }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        postes::Colonnes_Paires();
        QTest::newRow("sortie de lot / sortie de lot")
            << "sortie-lot" << "sortie-lot"
            << postes::Sorties_Faites(postes::Article_Lots, postes::OF1, postes::Qte_Sortie_Lot) << -1;
        QTest::newRow("sortie du lot choisi / sortie du lot choisi")
            << "sortie-lot-choisi" << "sortie-lot-choisi"
            << postes::Sorties_Faites(postes::Article_Deux_Lots, postes::OF1, postes::Qte_Sortie_Lot)
            << -1;
        QTest::newRow("lignes de matière / lignes de matière")
            << "enregistre" << "enregistre"
            << postes::Sorties_Faites(postes::Composant, postes::OF1 + "-10", postes::Qte_Sortie_Ligne) << -1;
        QTest::newRow("suppression / lignes de matière")
            << "suppression" << "enregistre" << postes::Effets([](const demo::Family &f, const fixture::Entrelacement &e) {
                   return e.postes[0].issue == u"fait" ? Sorties_Rendues(f) : QStringList();
               })
            << -1;
    }
    void paires() { postes::Verifie_Ligne(m_modele->family()); }
};

QTEST_GUILESS_MAIN(tst_postes_stock)
#include "tst_postes_stock.moc"
