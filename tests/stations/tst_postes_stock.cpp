// Two stations at once on the stock through the orders: lot exits of the same lot, saves of
// the same material line, a closing or a deletion of the order whose line is being saved.
// Every interleaving of their units of work ends with one station's work done and the
// other refused in French, or both done with nothing lost, and the family whole.

#include "harnais.h"

class tst_postes_stock : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_modele;

    static QStringList Sorties(const demo::Family &f, const QString &article)
    {
        return postes::Rangees(f.stockPath, QStringLiteral("SELECT TMVTS_IMP1, TMVTS_QTE FROM TMVTS WHERE TMVTS_CODMVT = 'S' "
                                                           "AND TMVTS_CODART = '%1' ORDER BY rowid")
                                                .arg(article));
    }
    // Each station's exit done is there once, and no other.
    static postes::Effets Sorties_Faites(const QString &article, const QString &imp1, double qte)
    {
        return [=](const demo::Family &f, const fixture::Entrelacement &e) {
            QStringList attendu;
            for (int i = 0; i < postes::Faits(e); ++i)
                attendu << imp1 + u'|' + QString::number(qte);
            const QStringList faites = Sorties(f, article);
            return faites == attendu ? QStringList()
                                     : QStringList{QStringLiteral("sorties de %1 : %2 au lieu de %3")
                                                       .arg(article, faites.join(u','), attendu.join(u','))};
        };
    }

private slots:
    void initTestCase()
    {
        m_modele = std::make_unique<fixture::FixtureFamily>();
        postes::Remplit_Famille_Postes(*m_modele);
        QCOMPARE(fixture::Invariants_Famille(m_modele->family()), QStringList());
    }
    void cleanupTestCase() { m_modele.reset(); }

    void paires_data()
    {
        QTest::addColumn<QString>("route1");
        QTest::addColumn<QString>("route2");
        QTest::addColumn<postes::Effets>("effets");
        QTest::addColumn<QString>("faute"); // a fault still being mended: the row is expected to fail
        QTest::newRow("sortie de lot / sortie de lot")
            << "sortie-lot" << "sortie-lot" << Sorties_Faites(postes::Article_Lots, postes::OF1, postes::Qte_Sortie_Lot)
            << QString();
        QTest::newRow("sortie du lot choisi / sortie du lot choisi")
            << "sortie-lot-choisi" << "sortie-lot-choisi"
            << Sorties_Faites(postes::Article_Deux_Lots, postes::OF1, postes::Qte_Sortie_Lot)
            << "a lot issued twice (lot 1 at -3) until the exit re-checks its lots inside its unit";
    }
    void paires()
    {
        QFETCH(QString, route1);
        QFETCH(QString, route2);
        QFETCH(postes::Effets, effets);
        QFETCH(QString, faute);
        postes::Verifie_Paire(m_modele->family(), route1, route2, effets, faute);
    }
};

QTEST_GUILESS_MAIN(tst_postes_stock)
#include "tst_postes_stock.moc"
