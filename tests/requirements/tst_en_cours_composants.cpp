// The open-orders view of a plan line: the components valid today, each of their order
// lines still to deliver in stock units, their stock, and the line's need in red when it
// is above the free stock.

#include "requirements/en_cours_composants.h"
#include "support/stocksession.h"

#include <QTest>

using namespace requirements;

class tst_en_cours_composants : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_famille;
    db::Database m_stock;
    const QDate m_jour{2026, 6, 10};

    void lien(const QString &fils, double qte, const QDate &debut = {}, const QDate &fin = {}, const QString &var = "00")
    {
        m_famille->insert(m_famille->stockPath(), QStringLiteral("TLIEN"),
                          fixture::Champs{{"TLIEN_PERE", "P"},
                                          {"TLIEN_VARPERE", var},
                                          {"TLIEN_FILS", fils},
                                          {"TLIEN_VARFILS", "00"},
                                          {"TLIEN_QteUni", qte},
                                          {"TLIEN_Poste", fils},
                                          {"TLIEN_DebApplic", debut},
                                          {"TLIEN_finApplic", fin}});
    }
    // Two order lines of A, one of B, none of the others.
    static QList<purchase::Reste_A_Livrer> commandes(const QString &codArt)
    {
        if (codArt == QStringLiteral("A"))
            return {{"J0001-0001", QDate(2026, 5, 2), 2, QDate(2026, 6, 20)},
                    {"J0001-0002", QDate(2026, 5, 3), 1.5, QDate(2026, 6, 25)}};
        if (codArt == QStringLiteral("B") || codArt == QStringLiteral("X"))
            return {{"J0002-0001", QDate(2026, 5, 4), 4, QDate(2026, 7, 1)}};
        return {};
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::StockSession>();
        m_stock = m_famille->open(m_famille->stockPath());
        m_famille->article("A", 5, 1, 1, {{"TARTI_TYPE", "A"}, {"TARTI_UNACH_COEF", 1000.0}});
        m_famille->article("B", 6, 0, 1, {{"TARTI_TYPE", "A"}});
        m_famille->article("C", 0, 0, 1, {{"TARTI_TYPE", "A"}});
        lien("B", 2, {}, {}, "01"); // another index of the parent counts too
        lien("A", 2, QDate(2026, 1, 1), m_jour);
        lien("C", 1);
        lien("D", 1, m_jour.addDays(1)); // not yet valid
        lien("E", 1, {}, m_jour.addDays(-1)); // no longer valid
        lien("X", 0.5); // not among the articles
    }
    void cleanup()
    {
        m_stock = {};
        m_famille.reset();
    }

    void lignes_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<QList<bool>>("rouges");
        // Free stock: A 5, B 6, X unknown (0).
        QTest::newRow("need 6 of A over 5, 6 of B not over 6") << 3.0 << QList<bool>{true, true, false, true};
        QTest::newRow("need 2 of A, 2 of B") << 1.0 << QList<bool>{false, false, false, true};
        QTest::newRow("no need") << 0.0 << QList<bool>{false, false, false, false};
    }
    void lignes()
    {
        QFETCH(double, qte);
        QFETCH(QList<bool>, rouges);
        const QList<Ligne_En_Cours> l = En_Cours_Composants(m_stock, "P", qte, m_jour, commandes);
        QCOMPARE(l.size(), 4);
        QStringList vues;
        QList<bool> enRouge;
        for (const Ligne_En_Cours &e : l) {
            vues << e.codArt + u' ' + e.numCmde;
            enRouge << e.besoinManquant;
        }
        QCOMPARE(vues, (QStringList{"A J0001-0001", "A J0001-0002", "B J0002-0001", "X J0002-0001"}));
        QCOMPARE(enRouge, rouges);
        // Purchase units of 1000: 2 still to come are 2000; no factor: as ordered.
        QCOMPARE(*l.at(0).resteALivrer, 2000.0);
        QCOMPARE(*l.at(2).resteALivrer, 4.0);
        QCOMPARE(*l.at(0).enStock, 6.0);
        QCOMPARE(*l.at(0).dispo, 5.0);
        QCOMPARE(l.at(1).besoin, 2 * qte);
        QCOMPARE(l.at(1).datLivr, QDate(2026, 6, 25));
        // An unknown component has only its order and its need.
        QVERIFY(!l.at(3).resteALivrer && !l.at(3).enStock && !l.at(3).dispo);
        QCOMPARE(l.at(3).besoin, 0.5 * qte);
    }

    void sans_commande()
    {
        QVERIFY(En_Cours_Composants(m_stock, "P", 1, m_jour, [](const QString &) {
                    return QList<purchase::Reste_A_Livrer>();
                }).isEmpty());
        QVERIFY(En_Cours_Composants(m_stock, "Z", 1, m_jour, commandes).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_en_cours_composants)
#include "tst_en_cours_composants.moc"
