// Files attached with qualified names: they may hold tables named as another file's on the
// connection, their statements name their tables with table(), a bare name through their
// handle that reaches the other file's table of that name is refused, and one transaction
// covers them with the others. A scratch file so attached to a durable connection.

#include "platform/database.h"
#include "platform/sqlitedialect.h"
#include "platform/tablecursor.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QTest>

using namespace db;
using fixture::errorOf;

namespace {

// The planning side's parameters and the purchasing side's: one name, other fields.
TableDef planParams()
{
    return {"TPAR", {text("TPAR_TITRESOC", 20)}, {}};
}

TableDef purchaseParams()
{
    return {"TPAR", {text("TPAR_IMPUTFOU", 15)}, {}};
}

qint64 countIn(const QString &path, const QString &table)
{
    return Database::open(path).scalar("SELECT COUNT(*) FROM " + table).toLong();
}

} // namespace

class tst_qualifiednames : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_work = Database();
        m_achat = Database();
        m_plan = Database();
        QVERIFY(m_folder.renew());
        m_folder.create("achat.db", purchaseParams(), {{"607"}});
        m_plan = m_folder.create("plan.db", planParams(), {{"Société"}});
        m_achat = m_plan.attachedFile(path("achat.db"), "achat", Naming::Qualified, Durability::Durable);
    }

    // Each handle names its own TPAR; bare, the planning connection finds the planning one.
    void eachFileNamesItsOwnTable()
    {
        QCOMPARE(m_achat.table("TPAR"), QString("\"achat\".\"TPAR\""));
        QCOMPARE(m_achat.scalar("SELECT TPAR_IMPUTFOU FROM " + m_achat.table("TPAR")).toString(), QString("607"));
        QCOMPARE(m_plan.scalar("SELECT TPAR_TITRESOC FROM TPAR").toString(), QString("Société"));
        QCOMPARE(m_plan.scalar("SELECT TPAR_TITRESOC FROM " + m_plan.table("TPAR")).toString(), QString("Société"));
        QCOMPARE(m_achat.fields("TPAR").first().name, QString("TPAR_IMPUTFOU"));
        TableCursor cursor(m_achat, "TPAR", true);
        cursor.moveFirst();
        QCOMPARE(cursor.field("TPAR_IMPUTFOU").toString(), QString("607"));
    }

    // A statement through the qualified handle that would reach the other file's table of
    // the same name is refused before it runs; names found in one file alone pass.
    void bareNameReachingAnotherFileIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::newRow("read") << "SELECT TPAR_TITRESOC FROM TPAR" << int(err::TableNameTaken);
        QTest::newRow("write") << "DELETE FROM TPAR" << int(err::TableNameTaken);
        QTest::newRow("qualified") << "SELECT COUNT(*) FROM \"achat\".\"TPAR\"" << 0;
        QTest::newRow("name of one file") << "SELECT COUNT(*) FROM TDEM" << 0;
    }
    void bareNameReachingAnotherFileIsRefused()
    {
        QFETCH(QString, sql);
        QFETCH(int, error);
        m_achat.createTable({"TDEM", {text("TDEM_Codart", 20)}, {}});
        QCOMPARE(errorOf([&] { m_achat.query(sql); }), error);
        QCOMPARE(errorOf([&] { m_achat.execute(sql); }), error);
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPAR").toLong(), 1); // nothing reached it
    }

    // One unit of work covers the planning and the purchasing files: rolled back, both stay
    // as they were; committed, both hold the writes.
    void oneTransactionCoversBoth_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("rolled back") << false;
        QTest::newRow("committed") << true;
    }
    void oneTransactionCoversBoth()
    {
        QFETCH(bool, commit);
        {
            Transaction work(m_plan);
            m_plan.execute("INSERT INTO TPAR VALUES ('Autre')");
            m_achat.execute("INSERT INTO " + m_achat.table("TPAR") + " VALUES ('401')");
            Transaction inner(m_achat);
            QVERIFY(inner.nested());
            inner.commit();
            if (commit)
                work.commit();
        }
        m_achat = Database();
        m_plan = Database();
        QCOMPARE(countIn(path("plan.db"), "TPAR"), commit ? 2 : 1);
        QCOMPARE(countIn(path("achat.db"), "TPAR"), commit ? 2 : 1);
    }

    // A bare file attached later may not hold a name of the qualified one: a bare statement
    // would find the qualified file's table first. The planning file's may.
    void laterBareFileMayNotShareItsNames()
    {
        m_folder.create("other.db", purchaseParams());
        QCOMPARE(errorOf([&] { m_plan.attachedFile(path("other.db"), "other"); }), err::TableNameTaken);
        m_achat.createTable({"TDEM", {text("TDEM_Codart", 20)}, {}});
        QCOMPARE(errorOf([&] { m_plan.createTable({"TDEM", {text("X", 5)}, {}}); }), 0);
    }

    // The work file: new and empty, attached as scratch with qualified names; the templates
    // are copied into it from the planning file with their rows, the unit covers it, its
    // text order is recorded, and nothing else is written to the planning file.
    void scratchWorkFileOnTheSameConnection()
    {
        m_plan.createTable({"TMP_MAT", {text("TMAT_CODART", 20)}, {}});
        m_plan.execute("INSERT INTO TMP_MAT VALUES ('ART1')");
        const QString file = path("work.db");
        {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        m_work = m_plan.attachedFile(file, "locale", Naming::Qualified, Durability::Scratch);
        QCOMPARE(m_work.scalar("PRAGMA \"locale\".journal_mode").toString(), QString("memory"));
        QCOMPARE(m_plan.scalar("PRAGMA main.journal_mode").toString(), QString("delete"));
        QCOMPARE(sqlite::textOrderOf(m_work.scalar(sqlite::userVersionQuery("locale")).toLong()), sqlite::TextOrderVersion);

        m_plan.copyTablesTo({"TMP_MAT"}, m_work);
        QCOMPARE(m_work.tableNames(), QStringList{"TMP_MAT"});
        const QString workMat = m_work.table("TMP_MAT");
        QCOMPARE(m_work.scalar("SELECT TMAT_CODART FROM " + workMat).toString(), QString("ART1"));
        QCOMPARE(errorOf([&] { m_work.scalar("SELECT COUNT(*) FROM TMP_MAT"); }), err::TableNameTaken);

        {
            Transaction work(m_work);
            m_work.execute("DELETE FROM " + workMat);
            m_plan.execute("INSERT INTO TPAR VALUES ('Autre')");
        }
        QCOMPARE(m_work.scalar("SELECT COUNT(*) FROM " + workMat).toLong(), 1);
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TPAR").toLong(), 1);
        QCOMPARE(m_plan.scalar("SELECT COUNT(*) FROM TMP_MAT").toLong(), 1);
    }

    // A unit begun on the work file holds no shared file until it writes one: another
    // station writes the planning file meanwhile, and no question is refused.
    void workUnitLeavesTheSharedFilesFree()
    {
        {
            QFile empty(path("work.db"));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        m_work = m_plan.attachedFile(path("work.db"), "locale", Naming::Qualified, Durability::Scratch);
        m_work.createTable({"TMP_MAT", {text("TMAT_CODART", 20)}, {}});
        Transaction work(m_work);
        m_work.execute("INSERT INTO " + m_work.table("TMP_MAT") + " VALUES ('A1')");
        QVERIFY(!Transaction::heldOnSharedBase());
        const Database station = Database::open(path("plan.db"));
        QCOMPARE(station.execute("UPDATE TPAR SET TPAR_TITRESOC = 'Autre'"), 1);
        work.commit();
        QCOMPARE(m_work.scalar("SELECT COUNT(*) FROM " + m_work.table("TMP_MAT")).toLong(), 1);
        Transaction plan(m_plan);
        QVERIFY(Transaction::heldOnSharedBase());
    }

private:
    fixture::TempFolder m_folder;
    QString path(const QString &name) const { return m_folder.path(name); }
    Database m_plan;
    Database m_achat; // attached to m_plan's connection, qualified
    Database m_work;
};

QTEST_GUILESS_MAIN(tst_qualifiednames)
#include "tst_qualifiednames.moc"
