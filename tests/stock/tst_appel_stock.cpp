// A stock call as one transaction: retried as a whole on a conflict when alone, part of
// the caller's unit of work inside one, its messages shown after the transaction.

#include "support/stocksession.h"
#include "shell/schema_stock.h"
#include "stock/appel_stock.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

using namespace stock;

namespace {

const Message_Erreur messageTest = [](const db::Error &e) { return Message_Err("TEST", e, " lors du test"); };

} // namespace

class tst_appel_stock : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

    void ecritArticle(const QString &code) const
    {
        shell::Bases.Base_Stock.execute("INSERT INTO TARTI (TARTI_CODART) VALUES (?)", {code});
    }
    QStringList articles() const { return m_family->lignes("SELECT TARTI_CODART FROM TARTI ORDER BY 1"); }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
        QVERIFY(m_family->ouvre());
    }
    void cleanup()
    {
        m_family.reset();
    }

    void conflicts_data()
    {
        QTest::addColumn<int>("essais");
        QTest::addColumn<int>("conflits"); // tries that meet a conflict before one goes through
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("resultat");
        QTest::addColumn<int>("tentatives");
        QTest::newRow("locked once, two tries") << 2 << 1 << int(db::err::RecordLocked) << true << 2;
        QTest::newRow("changed once, two tries") << 2 << 1 << int(db::err::RecordChanged) << true << 2;
        QTest::newRow("locked twice, two tries") << 2 << 2 << int(db::err::RecordLocked) << false << 2;
        QTest::newRow("locked four times, five tries") << 5 << 4 << int(db::err::RecordLocked) << true << 5;
        QTest::newRow("other errors are not retried") << 5 << 3 << int(db::err::DuplicateKey) << false << 1;
    }
    void conflicts()
    {
        QFETCH(int, essais);
        QFETCH(int, conflits);
        QFETCH(int, numero);
        QFETCH(bool, resultat);
        QFETCH(int, tentatives);
        int tries = 0;
        const bool ok = Appel_Stock(m_family->contexte(), essais, messageTest, [&] {
            ++tries;
            QCOMPARE(Essai_Stock(), tries);
            ecritArticle(QString("A%1").arg(tries));
            Avis_Stock(QString("avis %1").arg(tries));
            if (tries <= conflits)
                throw db::Error(numero, "occupé");
        });
        QCOMPARE(ok, resultat);
        QCOMPARE(tries, tentatives);
        QCOMPARE(Essai_Stock(), 0);
        // Only the try that went through stays written, and only its notices are shown.
        if (resultat) {
            QCOMPARE(articles(), QStringList{QString("A%1").arg(tries)});
            QCOMPARE(m_family->prompts->texts(), QStringList{QString("avis %1").arg(tries)});
        } else {
            QCOMPARE(articles(), QStringList());
            const QStringList texts = m_family->prompts->texts();
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts[0], QString("avis %1").arg(tries));
            QVERIFY(texts[1].startsWith(QString("TEST, Err. n° %1 lors du test\r\n").arg(numero)));
        }
    }

    // A rule's refusal: the notices, then the refusal, once nothing is held for writing.
    void refusal()
    {
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, messageTest, [&] {
            ecritArticle("A");
            Avis_Stock("d'abord");
            throw Refus_Stock("refusé");
        }));
        QCOMPARE(articles(), QStringList());
        QCOMPARE(m_family->prompts->texts(), (QStringList{"d'abord", "refusé"}));
    }

    // A call inside another one joins it: the inner error, worded by the inner call, fails
    // the outer one as a whole.
    void callInsideACall()
    {
        const Message_Erreur inner = [](const db::Error &e) { return Message_Err("INTERNE", e, ""); };
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, messageTest, [&] {
            ecritArticle("A");
            Appel_Stock(m_family->contexte(), 2, inner, [&] { ecritArticle("A"); }); // duplicate key
        }));
        QCOMPARE(articles(), QStringList());
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("INTERNE, Err. n° 3022\r\n"), qPrintable(texts[0]));
    }

    // Inside a caller's unit of work: no retry, nothing shown, the failure thrown to the
    // caller with the messages; the caller's own writes stay in its hands.
    void insideAUnitOfWork()
    {
        db::Transaction unit(shell::Bases.Base_Stock);
        ecritArticle("AVANT");
        int tries = 0;
        try {
            Appel_Stock(m_family->contexte(), 5, messageTest, [&] {
                ++tries;
                ecritArticle("DEDANS");
                Avis_Stock("avis");
                throw db::Error(db::err::RecordLocked, "occupé");
            });
            QFAIL("no failure thrown");
        } catch (const Echec_Stock &e) {
            QCOMPARE(e.number(), int(db::err::RecordLocked));
            QVERIFY(e.isConflict());
            QVERIFY(e.description().startsWith("avis\r\nTEST, Err. n° 3260 lors du test\r\n"));
        }
        QCOMPARE(tries, 1);
        unit.commit();
        QCOMPARE(articles(), QStringList{"AVANT"});
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // A stock whose opening failed half-way is opened again by the next call, which
    // runs only once every table is there.
    void stockOpenedAgainFirst()
    {
        m_family.reset();
        m_family = std::make_unique<fixture::StockSession>();
        const db::TableDef families = schema::stockTables().at(5);
        QCOMPARE(families.name, QString("TFAM"));
        m_family->open(m_family->stockPath()).dropTable("TFAM");
        QVERIFY(!m_family->ouvre());
        m_family->prompts->clear();
        int runs = 0;
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, messageTest, [&] { ++runs; }));
        QCOMPARE(runs, 0);
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 2); // the engine's box and the opening's message, again
        QCOMPARE(texts[1], QString("L'ouverture du fichier des familles d'articles n'a pu se faire normalement"));
        {
            db::Transaction unit(shell::Bases.Base_Stock);
            QVERIFY_THROWS_EXCEPTION(Echec_Stock, Appel_Stock(m_family->contexte(), 2, messageTest, [&] { ++runs; }));
        }
        m_family->open(m_family->stockPath()).createTable(families);
        QVERIFY(Appel_Stock(m_family->contexte(), 2, messageTest, [&] { ++runs; }));
        QCOMPARE(runs, 1);
    }

    void closedCursor()
    {
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, messageTest, [&] { Exige_Curseur(db::TableCursor()); }));
        QCOMPARE(m_family->prompts->texts(),
                 QStringList{"TEST, Err. n° 3000 lors du test\r\nUne table du stock n'est pas ouverte."});
    }

    // Another station writing: the call waits for it (busy timeout) instead of failing.
    void waitsForAnotherStation()
    {
        const QString path = m_family->stockPath();
        std::atomic<bool> held = false;
        std::thread other([&] {
            db::Database station = db::Database::open(path);
            {
                db::Transaction writing(station);
                station.execute("INSERT INTO TARTI (TARTI_CODART) VALUES ('AUTRE')");
                held = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                writing.commit();
            }
            station.close();
        });
        while (!held)
            std::this_thread::yield();
        QElapsedTimer timer;
        timer.start();
        const bool ok = Appel_Stock(m_family->contexte(), 1, messageTest, [&] { ecritArticle("A"); });
        const qint64 waited = timer.elapsed();
        other.join();
        QVERIFY(ok);
        QVERIFY2(waited >= 200, qPrintable(QString::number(waited)));
        QCOMPARE(articles(), (QStringList{"A", "AUTRE"}));
    }

    void notAloneOutsideACall()
    {
        Avis_Stock("tout de suite");
        QCOMPARE(m_family->prompts->texts(), QStringList{"tout de suite"});
    }
};

QTEST_GUILESS_MAIN(tst_appel_stock)
#include "tst_appel_stock.moc"
