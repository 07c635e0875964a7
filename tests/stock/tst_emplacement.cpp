// The place rows of an article, read in the order of addition or by site as the engine
// orders them.

#include "support/stocksession.h"
#include "stock/emplacement.h"

#include <QTest>

using namespace stock;

class tst_emplacement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
        QVERIFY(m_family->ouvre(3, false, true, 2));
    }
    void cleanup() { m_family.reset(); }

    // By site: a Null site first, then the sites by the texts' collation (case and accents
    // as the engine compares them), rows of one site in the order of addition; the same
    // order as the engine's ORDER BY.
    void bySite_data()
    {
        QTest::addColumn<QStringList>("sites"); // in the order of addition; "-" for Null
        QTest::newRow("one row") << QStringList{"S2"};
        QTest::newRow("sites and case") << QStringList{"S2", "s1", "", "S1", "-", "S1", "-"};
        QTest::newRow("accents") << QStringList{"É", "e", "E", "f", "é"};
    }
    void bySite()
    {
        QFETCH(QStringList, sites);
        for (int i = 0; i < sites.size(); ++i)
            m_family->insert(m_family->stockPath(), "TARTI_LOC",
                             fixture::Champs{{"TARTI_LOC_Codart", "P"},
                                             {"TARTI_LOC_Site", sites[i] == u"-" ? db::Value() : db::Value(sites[i])},
                                             {"TARTI_LOC_Allee", QString::number(i)},
                                             {"TARTI_LOC_lot", 0},
                                             {"TARTI_LOC_QTE", double(i)}});
        m_family->insert(m_family->stockPath(), "TARTI_LOC",
                         fixture::Champs{{"TARTI_LOC_Codart", "Q"}, {"TARTI_LOC_Site", "A"}, {"TARTI_LOC_Allee", "x"},
                                         {"TARTI_LOC_lot", 0}});
        QStringList engine, read, added;
        for (const QString &l : m_family->lignes("SELECT TARTI_LOC_Allee FROM TARTI_LOC WHERE TARTI_LOC_Codart = 'P' "
                                                 "ORDER BY TARTI_LOC_Site, rowid"))
            engine << l;
        for (const Ligne_Emplacement &l : Emplacements_Article(m_family->contexte().Base_Stock, "p", true))
            read << l.Allee;
        for (const Ligne_Emplacement &l : Emplacements_Article(m_family->contexte().Base_Stock, "P", false))
            added << l.Allee;
        QCOMPARE(read, engine);
        QCOMPARE(added.size(), sites.size());
        for (int i = 0; i < added.size(); ++i)
            QCOMPARE(added[i], QString::number(i));
    }
};

QTEST_GUILESS_MAIN(tst_emplacement)
#include "tst_emplacement.moc"
