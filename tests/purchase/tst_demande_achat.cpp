// The purchase requests of TDEM: whether a job holds one of an origin for an article.

#include "purchase/demande_achat.h"
#include "support/baseachat.h"

#include <QTest>

using fixture::Champs;

// Asks whether a purchase request exists for an article, an origin and a job, against two requests
// planted before the database is opened. Each data row changes one of the three criteria, or only
// their letter case, so a criterion that is ignored turns a false into a true. The database is
// opened from the family in init() and closed before the family goes in cleanup().
class tst_demande_achat : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    db::Database m_achat;

private slots:
    void initTestCase_data() { fixture::deuxOuverturesAchat(); }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_family->insert(m_family->family().achatPath, QStringLiteral("TDEM"),
                         QList<Champs>{{{"TDEM_Codart", "A"}, {"TDEM_Ori", "P"}, {"TDEM_Imput", "AFF1"},
                                        {"TDEM_Emploi", "X"}},
                                       {{"TDEM_Codart", "B"}, {"TDEM_Ori", "M"}, {"TDEM_Imput", "AFF1"}}});
        m_achat = fixture::baseAchatDuCas(*m_family);
    }
    void cleanup()
    {
        fixture::fermeAchat(m_achat);
        m_family.reset();
    }

    void existe_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("origine");
        QTest::addColumn<QString>("imputation");
        QTest::addColumn<bool>("existe");
        QTest::newRow("the job's") << "A" << "P" << "AFF1" << true;
        QTest::newRow("letter case aside") << "a" << "p" << "aff1" << true;
        QTest::newRow("another job") << "A" << "P" << "AFF2" << false;
        // B has a request on AFF1, but with origin M.
        QTest::newRow("another origin") << "B" << "P" << "AFF1" << false;
        // "X" stands in TDEM_Emploi of A's request, whereas the job is matched on TDEM_Imput.
        QTest::newRow("the use is not the job") << "A" << "P" << "X" << false;
        QTest::newRow("bound") << "A" << "P" << "' OR '1'='1" << false;
    }
    void existe()
    {
        QFETCH(QString, article);
        QFETCH(QString, origine);
        QFETCH(QString, imputation);
        // QTEST compares the result with the "existe" column of the current row.
        QTEST(purchase::Demande_Achat_Existe(m_achat, article, origine, imputation), "existe");
    }
};

QTEST_GUILESS_MAIN(tst_demande_achat)
#include "tst_demande_achat.moc"
