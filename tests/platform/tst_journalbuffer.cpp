// Journals written in runs: a unit of work that journals many pages, past several runs,
// and is then undone reads back every page image, whether the whole transaction goes or
// only its last save point; what a commit keeps is read again from another connection.

#include "platform/database.h"
#include "support/tempfolder.h"

#include <QTest>

#include <QSet>

using namespace db;

class tst_journalbuffer : public QObject {
    Q_OBJECT

    fixture::TempFolder m_folder;
    Database m_base;

    // Each row fills about a tenth of a page: a change to every row journals every page.
    static constexpr int Rows = 1000;

    static QString filler(int row, int version) { return QStringLiteral("%1-%2-").arg(row).arg(version).leftJustified(380, u'x'); }
    void rewriteAll(int version)
    {
        for (int i = 0; i < Rows; ++i)
            m_base.execute("UPDATE TJRN SET TJRN_TXT = ? WHERE TJRN_NUM = ?", {filler(i, version), i});
    }
    // The version every row holds, read on a connection of its own; -1 when they differ.
    int versionRead() const
    {
        const Database other = Database::open(m_folder.path("plan.db"), true);
        QSet<QString> versions;
        for (Query q = other.query("SELECT TJRN_NUM, TJRN_TXT FROM TJRN"); q.next();)
            versions.insert(q.value(1).toString().section(u'-', 1, 1));
        if (other.scalar("PRAGMA integrity_check").toString() != u"ok" || versions.size() != 1)
            return -1;
        return versions.values().first().toInt();
    }

private slots:
    void init()
    {
        m_base = Database();
        QVERIFY(m_folder.renew());
        QList<Values> rows;
        for (int i = 0; i < Rows; ++i)
            rows.append({i, filler(i, 0)});
        m_base = m_folder.create("plan.db", {"TJRN", {longField("TJRN_NUM"), text("TJRN_TXT", 400)}, {primaryKey({"TJRN_NUM"})}},
                                 rows);
    }

    void undoneOrKept_data()
    {
        QTest::addColumn<bool>("unitKept");
        QTest::addColumn<bool>("groupKept");
        QTest::addColumn<int>("expected");
        QTest::newRow("unit undone, group kept") << false << true << 1;
        QTest::newRow("unit kept, group kept") << true << true << 2;
        QTest::newRow("unit kept, group undone") << true << false << 0;
    }
    void undoneOrKept()
    {
        QFETCH(bool, unitKept);
        QFETCH(bool, groupKept);
        QFETCH(int, expected);
        {
            Transaction group(m_base);
            rewriteAll(1);
            {
                Transaction unit(m_base);
                rewriteAll(2);
                if (unitKept)
                    unit.commit();
            }
            QCOMPARE(m_base.scalar("SELECT COUNT(*) FROM TJRN WHERE TJRN_TXT LIKE ?", {QStringLiteral("%-1-%")}).toLong(),
                     unitKept ? 0 : Rows);
            if (groupKept)
                group.commit();
        }
        QCOMPARE(versionRead(), expected);
    }
};

QTEST_GUILESS_MAIN(tst_journalbuffer)
#include "tst_journalbuffer.moc"
