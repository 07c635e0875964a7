// A unit of work over several files: handles on files attached to one connection, one
// transaction over all of them, nested transactions, and what a killed writer leaves.
// The crash test runs this program again as the writer (see main).

#include "platform/database.h"
#include "platform/dynaset.h"
#include "platform/tablecursor.h"
#include "support/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace db;
using fixture::errorOf;

namespace {

const char *const WriterArgument = "--unit-of-work-writer";

// The planning side and the stock side of a unit of work, in two files.
TableDef orders()
{
    return {"TORD", {longField("TORD_NUM"), text("TORD_ART", 10), memo("TORD_NOTE")}, {primaryKey({"TORD_NUM"})}};
}

TableDef movements()
{
    return {"TMVT", {longField("TMVT_NUM"), text("TMVT_ART", 10), memo("TMVT_NOTE")}, {primaryKey({"TMVT_NUM"})}};
}

qint64 count(const Database &base, const QString &table)
{
    return base.scalar("SELECT COUNT(*) FROM " + table).toLong();
}

// What the writer does until it is killed: the same counter into both files, one unit of
// work at a time, with a note of random length so that some commits take long. Old rows
// go in the same unit, to keep the files small. Says "ready" once a unit is stored. A
// writer whose test has gone stops by itself after a minute.
int runWriter(const QString &planPath, const QString &stockPath)
{
    Database plan = Database::open(planPath);
    const Database stock = plan.attachedFile(stockPath, "stock");
    qint64 n = plan.scalar("SELECT COALESCE(MAX(TORD_NUM), 0) FROM TORD").toLong();
    QElapsedTimer running;
    running.start();
    for (bool first = true; running.elapsed() < 60000; first = false) {
        ++n;
        const QString note(QRandomGenerator::global()->bounded(16 * 1024, 256 * 1024), u'n');
        Transaction work(plan);
        plan.execute("INSERT INTO TORD VALUES (?, 'A', ?)", {n, note});
        stock.execute("INSERT INTO TMVT VALUES (?, 'A', ?)", {n, note});
        plan.execute("DELETE FROM TORD WHERE TORD_NUM < ?", {n - 4});
        stock.execute("DELETE FROM TMVT WHERE TMVT_NUM < ?", {n - 4});
        work.commit();
        if (first) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

class tst_unitofwork : public QObject {
    Q_OBJECT

private slots:
    void init();
    void attachedFileHasItsOwnSchema();
    void cursorsOnAnAttachedFile();
    void sameTableNameIsRefused_data();
    void sameTableNameIsRefused();
    void lastHandleDetaches();
    void failedUnitLeavesBothFilesUnchanged_data();
    void failedUnitLeavesBothFilesUnchanged();
    void nestedRollbackKeepsOuterWrites();
    void transactionEndedByTheEngine_data();
    void transactionEndedByTheEngine();
    void copyFromASharedConnection();
    void killedWriterLeavesFilesAgreeing();
    void stoppedCommitIsUndoneByAReader_data();
    void stoppedCommitIsUndoneByAReader();

private:
    fixture::TempFolder m_folder;
    QString path(const QString &name) const { return m_folder.path(name); }
    Database m_plan;
    Database m_stock; // attached to m_plan's connection
};

void tst_unitofwork::init()
{
    m_stock = Database();
    m_plan = Database();
    QVERIFY(m_folder.renew());
    m_folder.create("stock.db", movements(), {{1, "A", "old"}});
    m_plan = m_folder.create("plan.db", orders());
    m_stock = m_plan.attachedFile(path("stock.db"), "stock");
}

// Statements on either handle reach both files; the schema calls are each file's own.
void tst_unitofwork::attachedFileHasItsOwnSchema()
{
    QCOMPARE(m_stock.path(), QFileInfo(path("stock.db")).absoluteFilePath());
    QCOMPARE(m_plan.path(), QFileInfo(path("plan.db")).absoluteFilePath());
    QCOMPARE(m_stock.tableNames(), QStringList{"TMVT"});
    QCOMPARE(m_plan.tableNames(), QStringList{"TORD"});
    QVERIFY(m_stock.hasTable("tmvt") && !m_stock.hasTable("TORD") && !m_plan.hasTable("TMVT"));
    QCOMPARE(m_stock.tableName("tmvt"), QString("TMVT"));
    QCOMPARE(m_stock.fields("TMVT").size(), 3);
    QCOMPARE(errorOf([&] { m_plan.fields("TMVT"); }), err::NoSuchTable);
    QCOMPARE(m_stock.indexes("TMVT").size(), 1);
    QCOMPARE(m_plan.scalar("SELECT TMVT_NOTE FROM TMVT").toString(), QString("old"));

    m_stock.createTable({"TLOT", {text("TLOT_CODE", 5)}, {primaryKey({"TLOT_CODE"})}});
    m_stock.addField("TLOT", longField("TLOT_QTE"));
    m_stock.createIndex("TLOT", index("NDX_QTE", {"TLOT_QTE"}));
    m_stock.execute("INSERT INTO TLOT VALUES ('L1', 4)");
    QCOMPARE(m_stock.tableNames(), (QStringList{"TMVT", "TLOT"}));
    QCOMPARE(m_stock.indexes("TLOT").size(), 2);
    QCOMPARE(m_plan.tableNames(), QStringList{"TORD"});
    m_stock.close();
    m_plan.close();
    const Database stockAlone = Database::open(path("stock.db"));
    QCOMPARE(stockAlone.scalar("SELECT TLOT_QTE FROM TLOT").toLong(), 4);
    QCOMPARE(stockAlone.fields("TLOT").size(), 2);
    QCOMPARE(errorOf([&] { Database::open(path("plan.db")).attachedFile(path("none.db"), "x"); }),
             err::FileNotFound);
}

void tst_unitofwork::cursorsOnAnAttachedFile()
{
    m_stock.insertRows("TMVT", {"TMVT_NUM", "TMVT_ART"}, {{2, "B"}, {3, "C"}});
    TableCursor cursor(m_stock, "tmvt");
    QCOMPARE(cursor.table(), QString("TMVT"));
    cursor.setIndex("PrimaryKey");
    cursor.seek("=", {2});
    QCOMPARE(cursor.field("TMVT_ART").toString(), QString("B"));
    cursor.edit();
    cursor.setField("TMVT_ART", QString("Z"));
    cursor.update();
    QCOMPARE(errorOf([&] { TableCursor(m_plan, "TMVT"); }), err::NoSuchTable);

    Dynaset rows(m_stock, "SELECT TMVT_NUM, TMVT_ART FROM TMVT ORDER BY TMVT_NUM");
    QCOMPARE(rows.recordCount(), 3);
    rows.findFirst("TMVT_ART = ?", {"z"});
    QVERIFY(!rows.noMatch());
    rows.edit();
    rows.setField("TMVT_ART", QString("Y"));
    rows.update();
    QCOMPARE(Database::open(path("stock.db")).scalar("SELECT TMVT_ART FROM TMVT WHERE TMVT_NUM = 2").toString(),
             QString("Y"));
}

// An unqualified statement could reach the wrong file: a name already on the connection
// is refused, and the refused file is left detached.
void tst_unitofwork::sameTableNameIsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("in the main file") << "tord";
    QTest::newRow("in another attached file") << "TMVT";
}

void tst_unitofwork::sameTableNameIsRefused()
{
    QFETCH(QString, table);
    m_folder.create("other.db", {table, {text("X", 5)}, {}});
    try {
        m_plan.attachedFile(path("other.db"), "other");
        QFAIL("attached");
    } catch (const Error &e) {
        QCOMPARE(e.number(), err::TableNameTaken);
        QCOMPARE(e.file(), QFileInfo(path("other.db")).absoluteFilePath());
        QVERIFY(e.userMessage().startsWith("La base de données " + e.file() + " a une table du même nom"));
    }
    QVERIFY(m_plan.scalar("SELECT 1 FROM pragma_database_list WHERE name = 'other'").isNull());
    // Nor may a file on the connection be given such a table later.
    QCOMPARE(errorOf([&] { m_stock.createTable({"TORD", {text("X", 5)}, {}}); }), err::TableNameTaken);
    QCOMPARE(errorOf([&] { m_plan.createTable({"Tmvt", {text("X", 5)}, {}}); }), err::TableNameTaken);
    QVERIFY(!m_stock.hasTable("TORD"));
}

void tst_unitofwork::lastHandleDetaches()
{
    const auto attached = [&] { return !m_plan.scalar("SELECT 1 FROM pragma_database_list WHERE name = 'stock'").isNull(); };
    Database copy = m_stock;
    m_stock.close();
    QVERIFY(attached() && copy.isOpen() && m_plan.isOpen());
    copy.close();
    QVERIFY(!attached() && m_plan.isOpen());

    m_stock = m_plan.attachedFile(path("stock.db"), "stock");
    m_plan.close(); // the connection goes for every handle on it
    QVERIFY(!m_stock.isOpen());
    QCOMPARE(errorOf([&] { count(m_stock, "TMVT"); }), err::General);
}

// A unit of work that fails half-way, in either file, leaves both as they were; one that
// commits is seen by every station, in both.
void tst_unitofwork::failedUnitLeavesBothFilesUnchanged_data()
{
    QTest::addColumn<bool>("onStockHandle"); // the transaction is opened on the attached file's handle
    QTest::addColumn<bool>("failInStock");
    QTest::newRow("stock fails") << false << true;
    QTest::newRow("plan fails after stock") << false << false;
    QTest::newRow("opened on the stock handle") << true << true;
}

void tst_unitofwork::failedUnitLeavesBothFilesUnchanged()
{
    QFETCH(bool, onStockHandle);
    QFETCH(bool, failInStock);
    const Database planElsewhere = Database::open(path("plan.db"));
    const Database stockElsewhere = Database::open(path("stock.db"));
    const auto unit = [&](bool fail) {
        Transaction work(onStockHandle ? m_stock : m_plan);
        QVERIFY(!work.nested());
        m_plan.execute("INSERT INTO TORD (TORD_NUM, TORD_ART) VALUES (7, 'A')");
        m_stock.execute("INSERT INTO TMVT (TMVT_NUM, TMVT_ART) VALUES (7, 'A')");
        if (fail && failInStock)
            m_stock.execute("INSERT INTO TMVT (TMVT_NUM, TMVT_ART) VALUES (1, 'dup')");
        if (fail && !failInStock)
            m_plan.execute("INSERT INTO TORD (TORD_NUM, TORD_ART) VALUES (7, 'dup')");
        work.commit();
    };
    QCOMPARE(errorOf([&] { unit(true); }), err::DuplicateKey);
    QCOMPARE(count(planElsewhere, "TORD"), 0);
    QCOMPARE(count(stockElsewhere, "TMVT"), 1);
    QCOMPARE(count(m_plan, "TORD") + count(m_plan, "TMVT"), 1);
    QVERIFY(!Transaction::heldOnSharedBase());

    unit(false);
    QCOMPARE(count(planElsewhere, "TORD"), 1);
    QCOMPARE(count(stockElsewhere, "TMVT"), 2);
}

// A stock call inside the caller's unit is a save point: its failure undoes its own writes
// only, and the caller decides for the whole.
void tst_unitofwork::nestedRollbackKeepsOuterWrites()
{
    {
        Transaction order(m_plan);
        m_plan.execute("INSERT INTO TORD (TORD_NUM, TORD_ART) VALUES (1, 'A')");
        {
            Transaction booking(m_stock);
            QVERIFY(booking.nested());
            QVERIFY(Transaction::heldOnSharedBase());
            m_stock.execute("INSERT INTO TMVT (TMVT_NUM, TMVT_ART) VALUES (2, 'A')");
            QCOMPARE(errorOf([&] { m_stock.execute("INSERT INTO TMVT (TMVT_NUM, TMVT_ART) VALUES (1, 'A')"); }),
                     err::DuplicateKey);
        }
        {
            Transaction booking(m_stock);
            m_stock.execute("INSERT INTO TMVT (TMVT_NUM, TMVT_ART) VALUES (3, 'A')");
            booking.commit();
        }
        order.commit();
    }
    const Database stockElsewhere = Database::open(path("stock.db"));
    QCOMPARE(stockElsewhere.scalar("SELECT group_concat(TMVT_NUM) FROM (SELECT TMVT_NUM FROM TMVT ORDER BY 1)").toString(),
             QString("1,3"));
    QCOMPARE(count(Database::open(path("plan.db")), "TORD"), 1);
}

// The engine may end the transaction by itself (a failed write does; here a rollback run
// on the connection): asked through either handle, the transaction is then lost, a save
// point is refused rather than beginning a transaction of its own, and the next unit of
// work begins afresh.
void tst_unitofwork::transactionEndedByTheEngine_data()
{
    QTest::addColumn<bool>("attached");
    QTest::newRow("main file") << false;
    QTest::newRow("attached file") << true;
}

void tst_unitofwork::transactionEndedByTheEngine()
{
    QFETCH(bool, attached);
    const Database &base = attached ? m_stock : m_plan;
    {
        Transaction order(m_plan);
        m_plan.execute("INSERT INTO TORD (TORD_NUM, TORD_ART) VALUES (1, 'A')");
        QVERIFY(!base.transactionLost());
        m_plan.execute("ROLLBACK");
        QVERIFY(base.transactionLost());
        QVERIFY_THROWS_EXCEPTION(Error, Transaction{base});
    }
    QVERIFY(!base.transactionLost());
    {
        Transaction order(base);
        m_plan.execute("INSERT INTO TORD (TORD_NUM, TORD_ART) VALUES (2, 'A')");
        QVERIFY(!base.transactionLost());
        order.commit();
    }
    QCOMPARE(m_plan.scalar("SELECT group_concat(TORD_NUM) FROM TORD").toString(), QString("2"));
}

// The start copies the plan's templates into the private work file while the other files
// are attached; the copy reads the plan's own table, the work file stays a scratch file.
// The copy only reads the plan: it waits for no write open on the plan's connection, and
// takes what the plan holds committed.
void tst_unitofwork::copyFromASharedConnection()
{
    m_plan.createTable({"TMP_X", {text("X", 5)}, {}});
    m_plan.execute("INSERT INTO TMP_X VALUES ('p')");
    Database work = Database::create(path("work.db"), Durability::Scratch);
    {
        Transaction open(m_stock);
        m_plan.execute("INSERT INTO TMP_X VALUES ('later')");
        m_plan.copyTablesTo({"TMP_X"}, work);
    }
    QCOMPARE(work.scalar("SELECT group_concat(X) FROM TMP_X").toString(), QString("p"));
    QCOMPARE(work.scalar("PRAGMA journal_mode").toString(), QString("memory"));
    QCOMPARE(m_stock.tableNames(), QStringList{"TMVT"});
    QCOMPARE(errorOf([&] { m_stock.copyTablesTo({"TMP_X"}, work); }), err::NoSuchTable);
}

// A writer killed at random moments of its units of work, also in the middle of a commit:
// the two files must always agree, holding both writes of a unit or neither.
void tst_unitofwork::killedWriterLeavesFilesAgreeing()
{
    m_stock.close();
    m_plan.close();
    QVERIFY(QFile::remove(path("stock.db")));
    m_folder.create("stock.db", movements()).close();
    const int tries = 24;
    int advanced = 0;
    int inCommit = 0; // kills that fell inside a commit over both files
    qint64 last = 0;
    const QDir folder(m_folder.dir());
    const QStringList setJournals{"*-mj*"}; // while both files commit, a journal names theirs
    for (int i = 0; i < tries; ++i) {
        const QStringList leftBefore = folder.entryList(setJournals, QDir::Files);
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {WriterArgument, path("plan.db"), path("stock.db")});
        QVERIFY(writer.waitForStarted());
        QVERIFY2(writer.waitForReadyRead(30000), qPrintable(writer.readAllStandardError()));
        QThread::usleep(QRandomGenerator::global()->bounded(0, 60000));
        writer.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY(writer.waitForFinished());
        for (const QString &journal : folder.entryList(setJournals, QDir::Files))
            if (!leftBefore.contains(journal)) {
                ++inCommit;
                break;
            }

        const Database plan = Database::open(path("plan.db"));
        const Database stock = Database::open(path("stock.db"));
        const qint64 inPlan = plan.scalar("SELECT MAX(TORD_NUM) FROM TORD").toLong();
        const qint64 inStock = stock.scalar("SELECT MAX(TMVT_NUM) FROM TMVT").toLong();
        QVERIFY2(inPlan == inStock, qPrintable(QString("try %1: plan %2, stock %3").arg(i).arg(inPlan).arg(inStock)));
        QCOMPARE(plan.scalar("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(stock.scalar("PRAGMA integrity_check").toString(), QString("ok"));
        advanced += inPlan > last;
        last = inPlan;
    }
    qInfo("%d tries, %d killed inside a commit, last unit %lld", tries, inCommit, last);
    QCOMPARE(advanced, tries); // every writer stored a unit before it was killed
    QVERIFY(inCommit > 0);
}

// A file with its journal as a writer killed in the middle of its commit leaves them, the
// pages of its unit already in the file: the first reader after it, even one that may
// only read, finds the file as the last commit left it, and nothing left to undo.
void tst_unitofwork::stoppedCommitIsUndoneByAReader_data()
{
    QTest::addColumn<bool>("attached"); // reached through a file attached to a reader's connection
    QTest::newRow("opened read only") << false;
    QTest::newRow("attached to a reader") << true;
}

void tst_unitofwork::stoppedCommitIsUndoneByAReader()
{
    QFETCH(bool, attached);
    QVERIFY(QDir(m_folder.dir()).mkdir("cut"));
    const QString cut = path("cut/plan.db");
    m_plan.execute("PRAGMA cache_size = 16"); // a unit beyond it writes its pages into the file
    {
        Transaction work(m_plan);
        for (int n = 1; n <= 20; ++n)
            m_plan.execute("INSERT INTO TORD VALUES (?, 'A', ?)", {n, QString(16 * 1024, u'n')});
        QVERIFY(QFile::copy(path("plan.db"), cut));
        QVERIFY(QFile::copy(path("plan.db-journal"), cut + "-journal"));
        QVERIFY(QFile::copy(path("stock.db"), path("cut/stock.db")));
    }
    Database plan;
    QCOMPARE(errorOf([&] {
                 const Database reader = Database::open(attached ? path("cut/stock.db") : cut, true);
                 plan = attached ? reader.attachedFile(cut, "plan") : reader;
             }),
             0);
    QCOMPARE(count(plan, "TORD"), 0);
    QVERIFY(!QFile::exists(cut + "-journal"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], WriterArgument) == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_unitofwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unitofwork.moc"
