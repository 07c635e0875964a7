// The supplier tariffs and the imputation accounts by article-code prefix.

#include "purchase/tarifs.h"
#include "support/baseachat.h"

#include <QTest>

using fixture::Champs;

// Checks two lookups of the purchasing database: the first tariff of an article at a supplier, and
// the account of an article found by code prefix. Rows are planted out of key order before the
// database is opened, so a right answer has to come from sorting and not from the order of entry.
// Both lookups ignore letter case, and both have a defined outcome when nothing fits: no tariff,
// or the default account handed in by the caller.
class tst_tarifs : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    db::Database m_achat;

private slots:
    void initTestCase_data() { fixture::deuxOuverturesAchat(); }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        const QString achat = m_family->family().achatPath;
        // R2 is entered before R1 for the same article and supplier; the first tariff must still
        // be R1.
        m_family->insert(achat, QStringLiteral("TTRF"),
                         QList<Champs>{{{"TTRF_CODART", "A1"}, {"TTRF_CODFOURN", "F1"}, {"TTRF_Reffourn", "R2"},
                                        {"TTRF_PUNIT", 2.0}},
                                       {{"TTRF_CODART", "A1"}, {"TTRF_CODFOURN", "F1"}, {"TTRF_Reffourn", "R1"},
                                        {"TTRF_PUNIT", 1.0}, {"TTRF_DELAI", 12}, {"TTRF_maxtranche1", 50.0}},
                                       {{"TTRF_CODART", "A1"}, {"TTRF_CODFOURN", "F2"}, {"TTRF_Reffourn", "R9"}},
                                       {{"TTRF_CODART", "A2"}, {"TTRF_CODFOURN", ""}, {"TTRF_Reffourn", "R0"},
                                        {"TTRF_DELAI", 5}}});
        m_family->insert(achat, QStringLiteral("TARTI_IMPUT"),
                         QList<Champs>{{{"TARTI_IMPUT_CODART", "AB1"}, {"TARTI_IMPUT_COMPTE", "y"}},
                                       {{"TARTI_IMPUT_CODART", "A"}, {"TARTI_IMPUT_COMPTE", "x"}},
                                       {{"TARTI_IMPUT_CODART", "C"}, {"TARTI_IMPUT_COMPTE", "z"}}});
        m_achat = fixture::baseAchatDuCas(*m_family);
    }
    void cleanup()
    {
        fixture::fermeAchat(m_achat);
        m_family.reset();
    }

    void premier_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("fournisseur");
        QTest::addColumn<QString>("reference"); // "-": none
        // The delay of -1 covers both a tariff without lead time and no tariff at all; the
        // reference column tells the two apart, as with F2 ("R9") and F3 ("-").
        QTest::addColumn<int>("delai");          // -1: not given
        QTest::newRow("first in key order") << "A1" << "F1" << "R1" << 12;
        QTest::newRow("letter case aside") << "a1" << "f1" << "R1" << 12;
        QTest::newRow("no lead time") << "A1" << "F2" << "R9" << -1;
        QTest::newRow("another supplier") << "A1" << "F3" << "-" << -1;
        QTest::newRow("bound") << "A1' OR '1'='1" << "F1" << "-" << -1;
        QTest::newRow("no supplier: the tariff without one") << "A2" << QString() << "R0" << 5;
        // A1 has tariffs, but each names a supplier; asking without one must not fall back on
        // them.
        QTest::newRow("no supplier, none without one") << "A1" << QString() << "-" << -1;
    }
    void premier()
    {
        QFETCH(QString, article);
        QFETCH(QString, fournisseur);
        const std::optional<purchase::Tarif> t = purchase::Premier_Tarif(m_achat, article, fournisseur);
        QTEST(t ? t->reference : QStringLiteral("-"), "reference");
        QTEST(t ? t->delai.value_or(-1) : -1, "delai");
    }

    void imputation_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("compte");
        // "AB123" begins with both "A" and "AB1". The account is "x", from "A": the first prefix
        // in code order wins, not the longest, nor "AB1", which was entered first.
        QTest::newRow("the first prefix met") << "AB123" << "x";
        QTest::newRow("a prefix alone") << "A9" << "x";
        QTest::newRow("further on") << "C12" << "z";
        QTest::newRow("before every prefix") << "0001" << "defaut";
        // "B1" sorts after "A" and "AB1" and before "C" without beginning with any of them. A
        // search that stops at the nearest code without checking the prefix would return an
        // account here.
        QTest::newRow("between prefixes") << "B1" << "defaut";
        QTest::newRow("after every prefix") << "Z1" << "defaut";
        QTest::newRow("letter case aside") << "ab123" << "x";
        QTest::newRow("letter case aside, further on") << "c12" << "z";
        QTest::newRow("letter case aside, between prefixes") << "b1" << "defaut";
        QTest::newRow("letter case aside, after every prefix") << "z1" << "defaut";
    }
    void imputation()
    {
        QFETCH(QString, article);
        // The prefixes are read once into a list, and the article is then searched in that list,
        // with "defaut" as the answer when none fits.
        QTEST(purchase::Imputation_Article(purchase::Imputations(m_achat), article, QStringLiteral("defaut")), "compte");
    }
};

QTEST_GUILESS_MAIN(tst_tarifs)
#include "tst_tarifs.moc"
