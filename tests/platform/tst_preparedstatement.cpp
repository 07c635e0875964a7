// One statement prepared once and run row after row inside a transaction: values bound in
// place, kept from one run to the next, stored as the other writes store them; refused
// outside a transaction; a failure names the file and leaves the unit to roll back.

#include "platform/database.h"
#include "support/tempfolder.h"

#include <QTest>

using namespace db;
using fixture::errorOf;

namespace {

TableDef articles()
{
    return {QStringLiteral("TART"),
            {text("TART_CODE", 6), longField("TART_NUM"), dbl("TART_PRIX"), date("TART_DATE")},
            {primaryKey({"TART_CODE"})}};
}

const QString Insertion =
    QStringLiteral("INSERT INTO TART (TART_CODE, TART_NUM, TART_PRIX, TART_DATE) VALUES (?, ?, ?, ?)");

} // namespace

class tst_preparedstatement : public QObject {
    Q_OBJECT

    fixture::TempFolder m_folder;
    Database m_base;

    // The rows as text, in code order.
    QStringList rows() const
    {
        QStringList t;
        Query q = m_base.query("SELECT TART_CODE, TART_NUM, TART_PRIX, TART_DATE, typeof(TART_DATE) FROM TART "
                               "ORDER BY TART_CODE");
        while (q.next())
            t.append(QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString()}
                         .join(u' '));
        return t;
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.renew());
        m_base = m_folder.create("BASE.MDB", articles());
    }
    void cleanup() { m_base = {}; }

    // A value stays bound until bound again: the rows share what was bound once.
    void valuesKeptFromRunToRun()
    {
        Transaction work(m_base);
        PreparedStatement insertion(m_base, Insertion);
        insertion.bind(2, qint64(7));
        insertion.bind(4, QDate(2026, 6, 1));
        for (const QString code : {"A", "B"}) {
            insertion.bind(1, code);
            insertion.bind(3, code == u"A" ? 1.5 : 2.25);
            QCOMPARE(insertion.run(), 1);
        }
        insertion.bind(4, QDate());
        insertion.bind(1, QStringView(u"É€"));
        QCOMPARE(insertion.run(), 1);
        work.commit();
        QCOMPARE(rows(), QStringList({"A 7 1.5 2026-06-01 text", "B 7 2.25 2026-06-01 text", "É€ 7 2.25  null"}));
    }

    // Stored as a list of rows through insertRows stores them.
    void sameAsInsertRows()
    {
        const Values row = {QStringLiteral("Z"), qint64(3), 0.1, QDate(2026, 12, 31)};
        {
            Transaction work(m_base);
            PreparedStatement insertion(m_base, Insertion);
            insertion.bind(1, row.at(0).toString());
            insertion.bind(2, row.at(1).toLong());
            insertion.bind(3, row.at(2).toDouble());
            insertion.bind(4, row.at(3).toDate());
            insertion.run();
            work.commit();
        }
        const QStringList prepared = rows();
        m_base.execute("DELETE FROM TART");
        m_base.insertRows("TART", {"TART_CODE", "TART_NUM", "TART_PRIX", "TART_DATE"}, {row});
        QCOMPARE(prepared, rows());
    }

    void refusedOutsideATransaction()
    {
        QCOMPARE(errorOf([&] { PreparedStatement(m_base, Insertion); }), int(err::General));
        QCOMPARE(rows(), QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("number");
        QTest::newRow("text too wide") << "ABCDEFG" << int(err::FieldTooSmall);
        QTest::newRow("key taken") << "A" << int(err::DuplicateKey);
    }
    // The row refused throws, naming the file; the rows before it go with the unit.
    void failures()
    {
        QFETCH(QString, code);
        QFETCH(int, number);
        QString file;
        const int found = errorOf([&] {
            Transaction work(m_base);
            PreparedStatement insertion(m_base, Insertion);
            insertion.bind(2, qint64(1));
            insertion.bind(3, 1.0);
            insertion.bind(4, QDate(2026, 6, 1));
            insertion.bind(1, QStringLiteral("A"));
            insertion.run();
            insertion.bind(1, code);
            try {
                insertion.run();
            } catch (const Error &e) {
                file = e.file();
                throw;
            }
            work.commit();
        });
        QCOMPARE(found, number);
        QCOMPARE(file, m_base.path());
        QCOMPARE(rows(), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_preparedstatement)
#include "tst_preparedstatement.moc"
