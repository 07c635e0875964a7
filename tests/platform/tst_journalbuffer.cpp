// Journals written in runs: a unit of work that journals many pages, past several runs,
// and is then undone reads back every page image, whether the whole transaction goes or
// only its last save point; what a commit keeps is read again from another connection.
// A write or sync of the journal or the file that fails (a full disk, space coming back
// later) loses nothing the engine was told is written: the roll-back that follows
// restores every page.

#include "platform/database.h"
#include "support/failingvfs.h"
#include "support/tempfolder.h"

#include <QTest>

#include <QFile>
#include <QSet>

using namespace db;

Q_DECLARE_METATYPE(failingvfs::Operation)
Q_DECLARE_METATYPE(failingvfs::Outcome)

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

    // The file as init() made it, copied back.
    void restore()
    {
        m_base = Database();
        QFile::remove(m_folder.path("plan.db-journal"));
        QVERIFY(QFile::remove(m_folder.path("plan.db")));
        QVERIFY(QFile::copy(m_folder.path("made.db"), m_folder.path("plan.db")));
        m_base = Database::open(m_folder.path("plan.db"));
    }

    // Two versions written in one group that is then undone, fifty rows a statement, as a
    // long run writes: a statement that fails is undone alone by the engine (or the whole
    // group, as the engine decides) and the run goes on. A cache of a few pages makes the
    // engine sync the journal and write changed pages to the file as it goes: a record
    // missing from the journal then leaves such a page unrestored.
    void writeTwiceAndUndo()
    {
        m_base.execute("PRAGMA cache_size = 40");
        Transaction group(m_base);
        for (int version = 1; version <= 2; ++version)
            for (int first = 0; first < Rows; first += 50)
                try {
                    m_base.execute("UPDATE TJRN SET TJRN_TXT = TJRN_NUM || '-' || ? || '-' "
                                   "|| substr(TJRN_TXT, length(TJRN_NUM) + 4) WHERE TJRN_NUM >= ? AND TJRN_NUM < ?",
                                   {version, first, first + 50});
                } catch (const Error &) {
                    // the statement is not done; the next ones go on
                }
    }

private slots:
    // Below the journal buffer: before the first file opens.
    void initTestCase() { failingvfs::install(); }

    void init()
    {
        m_base = Database();
        QVERIFY(m_folder.renew());
        m_base = m_folder.create("plan.db", {"TJRN", {longField("TJRN_NUM"), text("TJRN_TXT", 400)}, {primaryKey({"TJRN_NUM"})}});
        Transaction made(m_base);
        for (int i = 0; i < Rows; ++i)
            m_base.execute("INSERT INTO TJRN VALUES (?, ?)", {i, filler(i, 0)});
        made.commit();
        QVERIFY(QFile::copy(m_folder.path("plan.db"), m_folder.path("made.db")));
    }

    void failedWriteOrSync_data()
    {
        QTest::addColumn<failingvfs::Operation>("operation");
        QTest::addColumn<failingvfs::Outcome>("outcome");
        QTest::newRow("write, disk full") << failingvfs::Operation::Write << failingvfs::Outcome::Full;
        QTest::newRow("write, short") << failingvfs::Operation::Write << failingvfs::Outcome::ShortWrite;
        QTest::newRow("write, I/O error") << failingvfs::Operation::Write << failingvfs::Outcome::IoError;
        QTest::newRow("sync, disk full") << failingvfs::Operation::Sync << failingvfs::Outcome::Full;
    }
    // Each write (or sync) of the group's journal in turn fails once, space coming back at
    // once.
    void failedWriteOrSync()
    {
        QFETCH(failingvfs::Operation, operation);
        QFETCH(failingvfs::Outcome, outcome);
        failingvfs::count(m_folder.path("plan.db-journal"));
        writeTwiceAndUndo();
        const int n = operation == failingvfs::Operation::Write ? failingvfs::writes() : failingvfs::syncs();
        QVERIFY(n > 2);
        QCOMPARE(versionRead(), 0);
        for (int k = 1; k <= n; ++k) {
            restore();
            failingvfs::arm({operation, k, outcome, failingvfs::Span::Once}, m_folder.path("plan.db-journal"));
            writeTwiceAndUndo();
            failingvfs::disarm();
            QVERIFY2(failingvfs::failures() == 1, qPrintable(QStringLiteral("k = %1").arg(k)));
            QVERIFY2(versionRead() == 0, qPrintable(QStringLiteral("k = %1 of %2").arg(k).arg(n)));
        }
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
