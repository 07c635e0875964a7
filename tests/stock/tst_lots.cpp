// The last lot of an article and the purge of its empty lots.

#include "support/stocksession.h"
#include "stock/lots.h"

#include <QTest>

Q_DECLARE_METATYPE(db::Value)

using namespace stock;

namespace {

// "ART:lot:qty" items.
void ecritLots(const fixture::StockSession &family, const QStringList &lots)
{
    for (const QString &item : lots) {
        const QStringList parts = item.split(':');
        family.lot(parts[0], parts[1].toInt(), parts[2].toDouble());
    }
}

} // namespace

class tst_lots : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    void dernierLot_data()
    {
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QString>("article");
        QTest::addColumn<int>("dernier");
        QTest::addColumn<QStringList>("messages");
        const QStringList noLot{"ERREUR INTERNE : L'article A n'a pas de lot"};
        QTest::newRow("empty table") << QStringList() << "A" << 0 << QStringList();
        QTest::newRow("1, 2 and 5") << QStringList{"A:1:3", "A:2:0", "A:5:1", "B:1:1"} << "A" << 5 << QStringList();
        QTest::newRow("last article of the table") << QStringList{"A:1:3", "B:4:1", "B:6:0"} << "B" << 6 << QStringList();
        QTest::newRow("32000 and more are never last")
            << QStringList{"A:1:3", "A:31999:1", "A:32000:2", "A:32767:1"} << "A" << 31999 << QStringList();
        QTest::newRow("only other articles, after") << QStringList{"B:1:1"} << "A" << -1 << noLot;
        QTest::newRow("only other articles, before") << QStringList{"0:1:1"} << "A" << -1 << noLot;
        QTest::newRow("letter case aside") << QStringList{"a:2:1"} << "A" << 2 << QStringList();
    }
    void dernierLot()
    {
        QFETCH(QStringList, lots);
        QFETCH(QString, article);
        QFETCH(int, dernier);
        QFETCH(QStringList, messages);
        QVERIFY(m_family->ouvre(3, true));
        ecritLots(*m_family, lots);
        db::TableCursor curseur = Bloc_Stock(m_family->contexte()).Rs_Lots;
        QCOMPARE(int(Dernier_Lot(article, curseur)), dernier);
        QCOMPARE(m_family->prompts->texts(), messages);
        if (dernier > 0)
            QCOMPARE(curseur.field("TARTIS_LOT").toLong(), qint64(dernier));
    }

    void deleteLot0_data()
    {
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QStringList>("restent");
        QTest::newRow("1 empty, 2 holding, 3 empty")
            << QStringList{"A:1:0", "A:2:4", "A:3:0"} << QStringList{"A|2|4", "A|3|0"};
        QTest::newRow("a single empty lot stays") << QStringList{"A:1:0"} << QStringList{"A|1|0"};
        QTest::newRow("every empty lot below the last")
            << QStringList{"A:1:0", "A:2:0", "A:3:5"} << QStringList{"A|3|5"};
        QTest::newRow("other articles untouched")
            << QStringList{"0:1:0", "0:2:0", "A:1:0", "A:2:1", "B:1:0", "B:2:0"}
            << QStringList{"0|1|0", "0|2|0", "A|2|1", "B|1|0", "B|2|0"};
        QTest::newRow("negative lots stay") << QStringList{"A:1:-2", "A:2:0", "A:3:0"} << QStringList{"A|1|-2", "A|3|0"};
        QTest::newRow("no lot") << QStringList{"B:1:0"} << QStringList{"B|1|0"};
        QTest::newRow("no lot holding 0") << QStringList{"A:1:2", "A:2:0.5", "B:1:0", "B:2:0"}
                                          << QStringList{"A|1|2", "A|2|0.5", "B|1|0", "B|2|0"};
        QTest::newRow("the last up to 32000 stays, and those above")
            << QStringList{"A:1:0", "A:2:0", "A:32000:0", "A:32100:0"} << QStringList{"A|32000|0", "A|32100|0"};
        QTest::newRow("only lots above 32000") << QStringList{"A:32001:0", "A:32002:0"}
                                               << QStringList{"A|32001|0", "A|32002|0"};
        QTest::newRow("letter case aside") << QStringList{"a:1:0", "A:2:3"} << QStringList{"A|2|3"};
    }
    void deleteLot0()
    {
        QFETCH(QStringList, lots);
        QFETCH(QStringList, restent);
        QVERIFY(m_family->ouvre(3, true));
        ecritLots(*m_family, lots);
        DELETE_LOT0(m_family->contexte(), "A");
        QCOMPARE(m_family->lignes("SELECT TARTIS_CODART, TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1, 2"), restent);
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // A purge that fails half-way deletes nothing and says which article to check.
    void deleteLot0Failure()
    {
        QVERIFY(m_family->ouvre(3, true));
        ecritLots(*m_family, {"A:1:0", "A:2:0", "A:3:0", "A:4:0"});
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus BEFORE DELETE ON TARTIS WHEN old.TARTIS_LOT = 1 "
                                                 "BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        DELETE_LOT0(m_family->contexte(), "A");
        QCOMPARE(m_family->lignes("SELECT TARTIS_LOT FROM TARTIS ORDER BY 1"), (QStringList{"1", "2", "3", "4"}));
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("Procedure DELETE_LOT0    Err. 3000   "), qPrintable(texts[0]));
        QVERIFY(texts[0].endsWith("\rVous devrez contrôler votre stock sur l'article A"));
    }

    void lotNumbers_data()
    {
        QTest::addColumn<db::Value>("valeur");
        QTest::addColumn<int>("numero"); // 0: an error
        QTest::newRow("32767") << db::Value(32767) << 32767;
        QTest::newRow("32768") << db::Value(32768) << 0;
        QTest::newRow("Null") << db::Value() << 0;
    }
    void lotNumbers()
    {
        QFETCH(db::Value, valeur);
        QFETCH(int, numero);
        try {
            QCOMPARE(int(Numero_Lot(valeur)), numero);
        } catch (const db::Error &) {
            QCOMPARE(numero, 0);
        }
    }
};

QTEST_GUILESS_MAIN(tst_lots)
#include "tst_lots.moc"
