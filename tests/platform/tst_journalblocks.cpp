// The blocks of the journals held in memory, kept for reuse: unit after unit of a group
// journals every page of a table, each unit in the blocks the ones before it freed; a
// unit undone restores every row from them, a unit kept leaves its rows, and the group's
// commit keeps what its units left.

#include "platform/database.h"
#include "support/tempfolder.h"

#include <QTest>

using namespace db;

class tst_journalblocks : public QObject {
    Q_OBJECT

    fixture::TempFolder m_folder;
    Database m_base;

    // Each row fills about a tenth of a page: a change to every row journals every page.
    static constexpr int Rows = 1000;

    // The versions the rows hold, each once.
    QStringList versions() const
    {
        QStringList lues;
        for (Query q = m_base.query("SELECT DISTINCT TBLK_VER FROM TBLK ORDER BY 1"); q.next();)
            lues << q.value(0).toString();
        return lues;
    }

private slots:
    void init()
    {
        m_base = Database();
        QVERIFY(m_folder.renew());
        m_base = m_folder.create("plan.db", {"TBLK",
                                             {longField("TBLK_NUM"), longField("TBLK_VER"), text("TBLK_TXT", 400)},
                                             {primaryKey({"TBLK_NUM"})}});
        Transaction made(m_base);
        for (int i = 0; i < Rows; ++i)
            m_base.execute("INSERT INTO TBLK VALUES (?, 0, ?)", {i, QString(380, u'x')});
        made.commit();
    }

    void unitsUndoneOrKept_data()
    {
        QTest::addColumn<int>("kept"); // every kept-th unit is kept, the others undone
        QTest::newRow("every unit undone") << 0;
        QTest::newRow("one unit in three kept") << 3;
        QTest::newRow("every unit kept") << 1;
    }
    void unitsUndoneOrKept()
    {
        QFETCH(int, kept);
        int last = 0;
        {
            Transaction group(m_base);
            for (int unit = 1; unit <= 30; ++unit) {
                Transaction u(m_base);
                m_base.execute("UPDATE TBLK SET TBLK_VER = ?, TBLK_TXT = ?", {unit, QString(380, QChar(u'a' + unit % 26))});
                QCOMPARE(versions(), QStringList{QString::number(unit)});
                if (kept != 0 && unit % kept == 0) {
                    u.commit();
                    last = unit;
                }
            }
            QCOMPARE(versions(), QStringList{QString::number(last)});
            group.commit();
        }
        QCOMPARE(versions(), QStringList{QString::number(last)});
        QCOMPARE(m_base.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(tst_journalblocks)
#include "tst_journalblocks.moc"
