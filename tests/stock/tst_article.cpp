// The articles of TARTI: the look-up of one article and the article pick list.

#include "stock/article.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace stock;
using fixture::Champs;

// Seeds the TARTI table of a fixture family with four articles and drives the readers of
// stock/article.h against it: the single look-up, the supply data of several articles, the
// purchase data and the pick list query. Each test function starts from a fresh family built in
// init, so an UPDATE made by one test does not reach the next. The tests on supply and purchase
// first fill the ACHAT row, then set it against ART1, whose remaining columns were not given a
// value. Codes in another letter case, unknown codes and a closed base are tried beside the plain
// ones.
class tst_article : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    // Declared after m_family, so that it is also destroyed before it if cleanup has not run.
    db::Database m_stock;

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        // The rows go in out of code order, and ACHAT alone is of type A, so that the list test
        // can see both the sort and the filter.
        m_family->insert(m_family->family().stockPath, QStringLiteral("TARTI"),
                         QList<Champs>{{{"TARTI_CODART", "ART2"}, {"TARTI_LIBART", "Bride"}, {"TARTI_TYPE", "F"}},
                                       {{"TARTI_CODART", "ACHAT"}, {"TARTI_LIBART", "Vis"}, {"TARTI_TYPE", "A"}},
                                       {{"TARTI_CODART", "ART1"}, {"TARTI_LIBART", "Arbre"}, {"TARTI_TYPE", "F"}},
                                       {{"TARTI_CODART", "FORF"},
                                        {"TARTI_LIBART", "Forfait"},
                                        {"TARTI_TYPE", "F"},
                                        {"TARTI_SOUS_TYPE", "FOR"}}});
        m_stock = m_family->open(m_family->family().stockPath);
    }
    void cleanup()
    {
        // Assigning an empty Database lets go of the stock base before the family that opened it
        // is destroyed.
        m_stock = {};
        m_family.reset();
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("subType");
        QTest::newRow("known") << "ART1" << true << "ART1" << "Arbre" << "";
        QTest::newRow("letter case aside, code as stored") << "art2" << true << "ART2" << "Bride" << "";
        QTest::newRow("flat rate") << "FORF" << true << "FORF" << "Forfait" << "FOR";
        QTest::newRow("any type") << "ACHAT" << true << "ACHAT" << "Vis" << "";
        QTest::newRow("unknown") << "NEANT" << false << "" << "" << "";
        // Pasted into the SQL text, the quote would close the literal and the OR would match every
        // row; as a bound value the whole string is one code that no row has.
        QTest::newRow("bound") << "ART1' OR '1'='1" << false << "" << "" << "";
    }
    void lookUp()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        const std::optional<Article> a = Cherche_Article_Stock(m_stock, code);
        QCOMPARE(a.has_value(), found);
        // For an unknown code there is nothing to compare: the empty texts in the last three
        // columns of those rows are not read.
        if (!a)
            return;
        QTEST(a->code, "stored");
        QTEST(a->libelle, "label");
        QTEST(a->sousType, "subType");
    }

    // What the component delays read of several articles at once: Null quantities and lead
    // time as 0, the purchase coefficient as stored; codes ignoring case, unknown ones left
    // out, values bound.
    void approvisionnement()
    {
        // ART1 is left out of the update and so supplies the Null side of the comparison.
        m_family->execute(m_family->family().stockPath,
                          "UPDATE TARTI SET TARTI_QTEDISP = 4, TARTI_DL = 6, TARTI_UNACH_COEF = 2.5 "
                          "WHERE TARTI_CODART = 'ACHAT'");
        QStringList lus;
        // Four codes asked, two rows found: "achat" has to come back under "ACHAT", the key read
        // below.
        const QHash<QString, Article_Appro> articles =
            Articles_Appro(m_stock, {"achat", "ART1", "NEANT", "ART1' OR '1'='1"});
        for (const QString &cle : QStringList{"ACHAT", "ART1"}) {
            // A missing key gives a default Article_Appro with an empty code, which the comparison
            // of the texts then shows.
            const Article_Appro a = articles.value(cle);
            lus << QStringLiteral("%1 %2 %3 %4 %5").arg(a.code, a.type).arg(a.qteDisp).arg(a.delai).arg(a.coefAchat);
        }
        QCOMPARE(articles.size(), 2);
        QCOMPARE(lus, (QStringList{"ACHAT A 4 6 2.5", "ART1 F 0 0 0"}));
    }

    // What a purchase request reads of an article: each field as the whole row gives it,
    // Null as "", 0 or false and the coefficient's Null kept; unknown or closed: nothing.
    void achat()
    {
        m_family->execute(m_family->family().stockPath,
                          "UPDATE TARTI SET TARTI_SOUS_TYPE = 'KIT', TARTI_FOURN = 'F01', TARTI_InitOper = 'JD', "
                          "TARTI_Site = 'S1', TARTI_UNACH_LIB = 'BTE', TARTI_UNACH_COEF = 12, TARTI_Unst_Lib = 'U', "
                          "TARTI_DL = 9, TARTI_QteENT = 1, TARTI_PMP = 3.25 WHERE TARTI_CODART = 'ACHAT'");
        // The same row is read by two functions and compared field by field, once with its columns
        // filled and once with them left Null. The whole row is keyed by column names in capitals,
        // whatever their case in the UPDATE.
        for (const QString &code : QStringList{"achat", "ART1"}) {
            const std::optional<Achat_Article> a = Cherche_Achat_Article(m_stock, code);
            const std::optional<QHash<QString, db::Value>> c = Champs_Article(m_stock, code);
            QVERIFY(a && c);
            QCOMPARE(a->sousType, c->value("TARTI_SOUS_TYPE").toString());
            QCOMPARE(a->fourn, c->value("TARTI_FOURN").toString());
            QCOMPARE(a->initOper, c->value("TARTI_INITOPER").toString());
            QCOMPARE(a->site, c->value("TARTI_SITE").toString());
            QCOMPARE(a->unachLib, c->value("TARTI_UNACH_LIB").toString());
            // Null is compared apart from the value because the coefficient, unlike the other
            // fields, has to keep it.
            QCOMPARE(a->unachCoef.isNull(), c->value("TARTI_UNACH_COEF").isNull());
            QCOMPARE(a->unachCoef.toDouble(), c->value("TARTI_UNACH_COEF").toDouble());
            QCOMPARE(a->unstLib, c->value("TARTI_UNST_LIB").toString());
            QCOMPARE(a->delai, c->value("TARTI_DL").toLong());
            QCOMPARE(a->entiers, c->value("TARTI_QTEENT").toBool());
            QCOMPARE(a->pmp, c->value("TARTI_PMP").toDouble());
        }
        const std::optional<Achat_Article> a = Cherche_Achat_Article(m_stock, "ACHAT");
        // The loop only shows that both readers agree; these fixed values would also catch the two
        // being wrong in the same way.
        QCOMPARE(QStringList({a->sousType, a->fourn, a->initOper, a->site, a->unachLib, a->unstLib}),
                 (QStringList{"KIT", "F01", "JD", "S1", "BTE", "U"}));
        QCOMPARE(a->unachCoef.toDouble(), 12.0);
        QCOMPARE(a->delai, 9);
        QVERIFY(a->entiers);
        QCOMPARE(a->pmp, 3.25);
        // ART1 never had a coefficient or a whole-quantity flag: the first stays Null, the second
        // reads as false.
        const std::optional<Achat_Article> vide = Cherche_Achat_Article(m_stock, "ART1");
        QVERIFY(vide->unachCoef.isNull());
        QVERIFY(!vide->entiers);
        QVERIFY(!Cherche_Achat_Article(m_stock, "NEANT"));
        QVERIFY(!Cherche_Achat_Article(m_stock, "ART1' OR '1'='1"));
        // A default-constructed Database is not open: the answer is an empty optional even for a
        // code that exists in the fixture.
        QVERIFY(!Cherche_Achat_Article(db::Database(), "ACHAT"));
    }

    void closedBaseFindsNothing() { QVERIFY(!Cherche_Article_Stock(db::Database(), "ART1")); }

    // Added as ART2, ACHAT, ART1, FORF, the rows must come out as ART1, ART2, FORF: ACHAT drops
    // out for its type, while the sub-type FOR does not exclude FORF.
    void listHoldsTypeFInCodeOrder()
    {
        QStringList codes;
        db::Query q = m_stock.query(Requete_Liste_Articles);
        while (q.next())
            codes << q.value(0).toString() + '/' + q.value(1).toString();
        QCOMPARE(codes, (QStringList{"ART1/Arbre", "ART2/Bride", "FORF/Forfait"}));
    }
};

QTEST_GUILESS_MAIN(tst_article)
#include "tst_article.moc"
