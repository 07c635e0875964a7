// The suppliers of TFOU: whether a code is known, and the supplier pick list.

#include "purchase/fournisseur.h"
#include "support/baseachat.h"

#include <QTest>

using namespace purchase;
using fixture::Champs;

// Checks the lookup of a supplier code and the query behind the pick list, on two suppliers
// planted before the database is opened. The lookup must ignore letter case and treat quotes in a
// code as data. The list is read straight from the shared query text, so its column order matters
// as much as its sorting.
class tst_fournisseur : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    db::Database m_achat;

private slots:
    void initTestCase_data() { fixture::deuxOuverturesAchat(); }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        // Entered against code order, so the list test cannot pass on insertion order alone.
        m_family->insert(m_family->family().achatPath, QStringLiteral("TFOU"),
                         QList<Champs>{{{"TFOU_CodFourn", "TRAITEUR"}, {"TFOU_RSFourn", "Traitements"}},
                                       {{"TFOU_CodFourn", "FONDERIE"},
                                        {"TFOU_RSFourn", "Fonderie du Nord"},
                                        {"TFOU_CmdeVille", "Lille"}}});
        m_achat = fixture::baseAchatDuCas(*m_family);
    }
    void cleanup()
    {
        fixture::fermeAchat(m_achat);
        m_family.reset();
    }

    void known_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "TRAITEUR" << true;
        QTest::newRow("letter case aside") << "fonderie" << true;
        QTest::newRow("unknown") << "INCONNU" << false;
        // Only as a bound value does this stay an unknown code; as statement text it would match
        // every supplier.
        QTest::newRow("bound") << "X' OR '1'='1" << false;
    }
    void known()
    {
        QFETCH(QString, code);
        QTEST(Fournisseur_Connu(m_achat, code), "known");
    }

    void listInCodeOrder()
    {
        QStringList rows;
        db::Query q = m_achat.query(Requete_Liste_Fournisseurs);
        while (q.next())
            rows << q.value(0).toString() + '/' + q.value(1).toString() + '/' + q.value(2).toString();
        // TRAITEUR has no town, which reads as empty text and leaves the trailing slash.
        QCOMPARE(rows, (QStringList{"FONDERIE/Fonderie du Nord/Lille", "TRAITEUR/Traitements/"}));
    }
};

QTEST_GUILESS_MAIN(tst_fournisseur)
#include "tst_fournisseur.moc"
