// The record of a stock call: empty, on the cursors of the stock's context, the lots
// cursor open only when the stock manages lots.

#include "support/stocksession.h"
#include "stock/st_param.h"

#include <QTest>

using namespace stock;

class tst_st_param : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

private slots:
    void init() { m_family = std::make_unique<fixture::StockSession>(); }
    void cleanup() { m_family.reset(); }

    void vierge_data()
    {
        QTest::addColumn<bool>("lots");
        QTest::newRow("without lots") << false;
        QTest::newRow("with lots") << true;
    }
    void vierge()
    {
        QFETCH(bool, lots);
        QVERIFY(m_family->ouvre(3, lots));
        const Bloc_Stock p = ST_Param(m_family->contexte());
        QVERIFY(p.Rs_Articles.isOpen());
        QVERIFY(p.Rs_Mvts.isOpen());
        QCOMPARE(p.Rs_Lots.isOpen(), lots);
        QVERIFY(p.CodArt.isEmpty());
        QCOMPARE(p.Qte, 0.0);
        QVERIFY(!p.DateMvt.isValid());
        QVERIFY(p.IMP1.isEmpty() && p.IMP2.isEmpty() && p.Site.isEmpty());
        QVERIFY(!p.Inventaire);
    }
};

QTEST_MAIN(tst_st_param)
#include "tst_st_param.moc"
