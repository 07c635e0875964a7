// The suppliers of TFOU: whether a code is known, and the supplier pick list.

#include "purchase/fournisseur.h"
#include "shell/etat.h"
#include "support/baseachat.h"

#include <QTest>

using namespace purchase;
using fixture::Champs;

class tst_fournisseur : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    db::Database m_achat;

private slots:
    // On its own connection, and attached to the planning one as the program opens it:
    // there its TPAR shares a name with the planning file's, so its statements run guarded.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::newRow("own connection") << false;
        QTest::newRow("attached") << true;
    }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_family->insert(m_family->family().achatPath, QStringLiteral("TFOU"),
                         QList<Champs>{{{"TFOU_CodFourn", "TRAITEUR"}, {"TFOU_RSFourn", "Traitements"}},
                                       {{"TFOU_CodFourn", "FONDERIE"},
                                        {"TFOU_RSFourn", "Fonderie du Nord"},
                                        {"TFOU_CmdeVille", "Lille"}}});
        QFETCH_GLOBAL(bool, attached);
        m_achat = fixture::baseAchat(*m_family, attached);
    }
    void cleanup()
    {
        m_achat = {};
        shell::Bases.Base_Plan = {};
        m_family.reset();
    }

    void known_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "TRAITEUR" << true;
        QTest::newRow("letter case aside") << "fonderie" << true;
        QTest::newRow("unknown") << "INCONNU" << false;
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
        QCOMPARE(rows, (QStringList{"FONDERIE/Fonderie du Nord/Lille", "TRAITEUR/Traitements/"}));
    }
};

QTEST_GUILESS_MAIN(tst_fournisseur)
#include "tst_fournisseur.moc"
