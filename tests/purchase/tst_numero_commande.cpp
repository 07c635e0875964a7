// The yearly order numbers: what the counter of the year gives out and leaves.

#include "purchase/commandes_achat.h"
#include "purchase/numero_commande.h"
#include "support/baseachat.h"

#include <QTest>

using namespace purchase;
using fixture::Champs;

// Draws order numbers from the yearly counter and checks both what is given out and what stays in
// the table. The number is the counter's present value cut to four digits, and the stored counter
// then moves on by one without being cut. The year comes from the date passed in, and a 2025 row
// planted for every test shows that other years are left alone. Calls made inside a transaction
// must follow its fate.
class tst_numero_commande : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    db::Database m_achat;

private slots:
    void initTestCase_data() { fixture::deuxOuverturesAchat(); }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_family->insert(m_family->family().achatPath, QStringLiteral("TSEQ"),
                         QList<Champs>{{{"TSEQ_Annee", "2025"}, {"TSEQ_NumCourCmde", 500}}});
        m_achat = fixture::baseAchatDuCas(*m_family);
    }
    void cleanup()
    {
        fixture::fermeAchat(m_achat);
        m_family.reset();
    }

    void number_data()
    {
        QTest::addColumn<qint64>("counter"); // -1: never set
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("next");
        QTest::newRow("first") << qint64(1) << "0001" << qint64(2);
        QTest::newRow("7") << qint64(7) << "0007" << qint64(8);
        QTest::newRow("9 leaves 10") << qint64(9) << "0009" << qint64(10);
        QTest::newRow("four digits") << qint64(4711) << "4711" << qint64(4712);
        // The number wraps but the counter does not: 10000 gives "0000" and 10001 is stored, so
        // the next one is "0001" again.
        QTest::newRow("10000 comes round") << qint64(10000) << "0000" << qint64(10001);
        QTest::newRow("12345 keeps its last four") << qint64(12345) << "2345" << qint64(12346);
        // A row whose counter is null counts as 0: "0000" is given out and 1 is stored. That
        // differs from a year with no row at all.
        QTest::newRow("never set") << qint64(-1) << "0000" << qint64(1);
    }
    void number()
    {
        QFETCH(qint64, counter);
        // -1 is turned into a null here, since the qint64 column of the test data cannot hold one.
        m_family->insert(m_family->family().achatPath, QStringLiteral("TSEQ"),
                         Champs{{"TSEQ_Annee", "2026"}, {"TSEQ_NumCourCmde", counter < 0 ? db::Value() : db::Value(counter)}});
        const Numero_Commande n = Calcul_NumCmde(m_achat, QDate(2026, 12, 31));
        QTEST(n.numero, "number");
        QCOMPARE(n.message, QString());
        QTEST(*Lit_Compteur(m_achat, 2026), "next");
        QCOMPARE(*Lit_Compteur(m_achat, 2025), qint64(500)); // other years untouched
    }

    // No row for the year: no number, the message, nothing written.
    void yearWithoutCounter()
    {
        const Numero_Commande n = Calcul_NumCmde(m_achat, QDate(2026, 1, 1));
        QCOMPARE(n.numero, QString());
        QCOMPARE(n.message, QStringLiteral("N° de séquence non défini pour l'année 2026"));
        QCOMPARE(Lit_Compteur(m_achat, 2026), std::nullopt);
        QCOMPARE(*Lit_Compteur(m_achat, 2025), qint64(500));
    }

    // Inside the caller's transaction: its roll-back gives the number back.
    void rolledBackWithCaller()
    {
        {
            // Never committed, so leaving the block rolls it back. Within it the second call
            // already sees the first one's update: 500 gives "0500", 501 gives "0501", and
            // afterwards the counter reads 500 again.
            db::Transaction appelant(m_achat);
            QCOMPARE(Calcul_NumCmde(m_achat, QDate(2025, 3, 1)).numero, QStringLiteral("0500"));
            QCOMPARE(Calcul_NumCmde(m_achat, QDate(2025, 3, 1)).numero, QStringLiteral("0501"));
        }
        QCOMPARE(*Lit_Compteur(m_achat, 2025), qint64(500));
    }
};

QTEST_GUILESS_MAIN(tst_numero_commande)
#include "tst_numero_commande.moc"
