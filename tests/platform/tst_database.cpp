// Opening, creating and describing data base files; statements, errors, attached files,
// table copies and transactions.

#include "platform/database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace db;

namespace {

TableDef articles()
{
    return {QStringLiteral("TART"),
            {counter("TART_ID"), text("TART_CODE", 20), memo("TART_NOTE"), byteField("TART_NIV"), integer("TART_QTE"),
             longField("TART_NUM"), single("TART_POIDS"), dbl("TART_PRIX"), currency("TART_VAL"), date("TART_DATE"),
             boolean("TART_ACTIF"), withDefault(text("TART_FAM", 10), QStringLiteral("STD"))},
            {primaryKey({"TART_CODE"}), index("NDX_FAM", {"TART_FAM", "TART_DATE DESC"}),
             index("NTX_NUM", {"TART_NUM"}, true)}};
}

int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

bool runningAsRoot()
{
    return geteuid() == 0; // permissions do not stop the super-user
}

} // namespace

class tst_database : public QObject {
    Q_OBJECT

private slots:
    void init();
    void openErrors_data();
    void openErrors();
    void readOnlyPlaces_data();
    void readOnlyPlaces();
    void readOnlyOpenRefusesWrites();
    void createdSchemaReadsBack();
    void tableNamesAndCase();
    void statementErrors_data();
    void statementErrors();
    void textComparesIgnoringCase();
    void nullsSortFirstAndCompareFalse();
    void valuesKeepTheirFieldType();
    void defaultsAndCounter();
    void attachedTables();
    void copyTablesTo();
    void queryKeepsItsConnection();
    void scratchDurability_data();
    void scratchDurability();
    void transactionRollsBack();
    void nestedTransaction();
    void engineVersion();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    Database created()
    {
        Database base = Database::create(path("base.db"));
        base.createTable(articles());
        return base;
    }
};

void tst_database::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_database::openErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("number");

    QTest::newRow("missing file") << "DBPATH.MDB" << QByteArray() << false << err::FileNotFound;
    QTest::newRow("not a data base") << "text.mdb" << QByteArray(4096, 'x') << false << err::NotADatabase;
    QTest::newRow("folder") << "" << QByteArray() << false << err::CannotOpen;
    QTest::newRow("create over a file") << "text.mdb" << QByteArray("x") << true << err::DatabaseExists;
    QTest::newRow("create in missing folder") << "nowhere/new.mdb" << QByteArray() << true << err::CannotOpen;
}

void tst_database::openErrors()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(int, number);
    const QString p = path(file);
    if (!content.isEmpty()) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(errorOf([&] { create ? Database::create(p) : Database::open(p); }), number);
    if (content.isEmpty() && !file.isEmpty())
        QVERIFY2(!QFile::exists(p), "a failed opening must not leave a file behind");
    if (!content.isEmpty()) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // untouched
    }
}

void tst_database::readOnlyPlaces_data()
{
    QTest::addColumn<bool>("lockFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void tst_database::readOnlyPlaces()
{
    QFETCH(bool, lockFolder);
    if (runningAsRoot())
        QSKIP("file permissions do not apply to the super-user");
    created().close();
    const QString target = lockFolder ? m_dir->path() : path("base.db");
    const auto mode = QFile::permissions(target);
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
    const int number = errorOf([&] { Database::open(path("base.db")); });
    QFile::setPermissions(target, mode);
    QCOMPARE(number, err::CannotOpen);
}

void tst_database::readOnlyOpenRefusesWrites()
{
    created().close();
    Database base = Database::open(path("base.db"), true);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 0);
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"A"}); }), err::ReadOnly);
}

void tst_database::createdSchemaReadsBack()
{
    created().close();
    Database base = Database::open(path("base.db"));
    const QList<FieldInfo> fields = base.fields("tart");
    const TableDef def = articles();
    QCOMPARE(fields.size(), def.fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields[i].name, def.fields[i].name);
        QCOMPARE(fields[i].type, def.fields[i].type);
        QCOMPARE(fields[i].size, def.fields[i].size);
    }
    const QList<IndexDef> indexes = base.indexes("TART");
    QCOMPARE(indexes.size(), 3);
    for (int i = 0; i < indexes.size(); ++i) {
        QCOMPARE(indexes[i].name, def.indexes[i].name);
        QCOMPARE(indexes[i].fields, def.indexes[i].fields);
        QCOMPARE(indexes[i].unique, def.indexes[i].unique);
        QCOMPARE(indexes[i].primary, def.indexes[i].primary);
    }
    // The same index name on another table is that table's own.
    base.createTable({"TOTHER", {text("TOTHER_CODE", 5)}, {primaryKey({"TOTHER_CODE"})}});
    QCOMPARE(base.indexes("TOTHER").value(0).name, QString("PrimaryKey"));
    QCOMPARE(errorOf([&] { base.fields("TNONE"); }), err::NoSuchTable);
}

void tst_database::tableNamesAndCase()
{
    Database base = created();
    base.createTable({"TB", {text("TB_X", 5)}, {}});
    base.createTable({"TA", {text("TA_X", 5)}, {}});
    QCOMPARE(base.tableNames(), (QStringList{"TART", "TB", "TA"}));
    QVERIFY(base.hasTable("tb"));
    QVERIFY(!base.hasTable("TC"));
    base.dropTable("TB");
    QCOMPARE(base.tableNames(), (QStringList{"TART", "TA"}));
    base.addField("TA", longField("TA_N"));
    QCOMPARE(base.fields("TA").last().type, FieldType::Long);
}

void tst_database::statementErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");

    QTest::newRow("duplicate key") << "INSERT INTO TART (TART_CODE) VALUES ('a1')" << err::DuplicateKey;
    QTest::newRow("duplicate, other case") << "INSERT INTO TART (TART_CODE) VALUES ('A1')" << err::DuplicateKey;
    QTest::newRow("no such table") << "SELECT * FROM TNONE" << err::NoSuchTable;
    QTest::newRow("no such field") << "SELECT TART_NONE FROM TART" << err::NoSuchField;
    QTest::newRow("syntax") << "SELEC * FROM TART" << err::Syntax;
}

void tst_database::statementErrors()
{
    QFETCH(QString, sql);
    QFETCH(int, number);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"A1"});
    QCOMPARE(errorOf([&] { base.execute(sql); }), number);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
}

void tst_database::textComparesIgnoringCase()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES (?, ?)", {"Vis M6", "Acier Zingué"});
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = ?", {"VIS m6"}).toLong(), 1);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NOTE = ?", {"ACIER ZINGUÉ"}).toLong(), 1);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NOTE = ?", {"acier zingue"}).toLong(), 0);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE > ?", {"vis a"}).toLong(), 1);
    base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"Écrou"});
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"éCROU"}); }), err::DuplicateKey);
}

void tst_database::nullsSortFirstAndCompareFalse()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('B', 2)");
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('A', NULL)");
    Query q = base.query("SELECT TART_CODE FROM TART ORDER BY TART_NUM");
    QVERIFY(q.next());
    QCOMPARE(q.value("tart_code").toString(), QString("A"));
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NUM <> ?", {2}).toLong(), 0);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NUM = ?", {Value()}).toLong(), 0);
}

void tst_database::valuesKeepTheirFieldType()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE, TART_ACTIF, TART_VAL, TART_QTE) VALUES (?, ?, ?, ?, ?)",
                 {"A", QDate(2024, 5, 6), true, Value::currency(12.3456), 7});
    QCOMPARE(base.scalar("SELECT TART_DATE FROM TART").toString(), QString("2024-05-06"));
    Query q = base.query("SELECT TART_DATE, TART_ACTIF, TART_VAL, TART_QTE, typeof(TART_DATE) FROM TART");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).kind(), Value::Kind::Date);
    QCOMPARE(q.value(0).toDate(), QDate(2024, 5, 6));
    QCOMPARE(q.value(1).kind(), Value::Kind::Boolean);
    QCOMPARE(q.value(1).toBool(), true);
    QCOMPARE(q.value(2).kind(), Value::Kind::Currency);
    QCOMPARE(q.value(2).toDouble(), 12.3456);
    QCOMPARE(q.value(3).kind(), Value::Kind::Long);
    QCOMPARE(q.value(4).toString(), QString("text"));
    QCOMPARE(q.columnCount(), 5);
    QCOMPARE(q.columnName(0), QString("TART_DATE"));
    QCOMPARE(errorOf([&] { q.value("NONE"); }), err::NoSuchField);
    QVERIFY(!q.next());
    QVERIFY(base.scalar("SELECT TART_CODE FROM TART WHERE 0").isNull());
}

void tst_database::defaultsAndCounter()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
    base.execute("DELETE FROM TART WHERE TART_CODE = 'B'");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
    QCOMPARE(base.scalar("SELECT TART_FAM FROM TART WHERE TART_CODE = 'A'").toString(), QString("STD"));
    // A counter is never given twice, even after a deletion.
    QCOMPARE(base.scalar("SELECT TART_ID FROM TART WHERE TART_CODE = 'C'").toLong(), 3);
}

void tst_database::attachedTables()
{
    {
        Database other = Database::create(path("other.db"));
        other.createTable({"TTRAD", {text("T_VALEUR", 50)}, {}});
        other.execute("INSERT INTO TTRAD VALUES ('Bonjour')");
    }
    Database base = created();
    base.attach(path("other.db"), "BDTRAD");
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM BDTRAD.TTRAD WHERE T_VALEUR = 'BONJOUR'").toLong(), 1);
    base.detach("BDTRAD");
    QCOMPARE(errorOf([&] { base.scalar("SELECT COUNT(*) FROM BDTRAD.TTRAD"); }), err::NoSuchTable);
    QCOMPARE(errorOf([&] { base.attach(path("none.db"), "X"); }), err::FileNotFound);
    QVERIFY(!QFile::exists(path("none.db")));
}

void tst_database::copyTablesTo()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE) VALUES ('a', '2024-01-02')");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('b')");
    Database dest = Database::create(path("local.db"));
    base.copyTablesTo({"TART"}, path("local.db"));
    QCOMPARE(dest.tableNames(), QStringList{"TART"});
    QCOMPARE(dest.scalar("SELECT COUNT(*) FROM TART").toLong(), 2);
    QCOMPARE(dest.indexes("TART").size(), 0);
    const QList<FieldInfo> fields = dest.fields("TART");
    QCOMPARE(fields.size(), articles().fields.size());
    QCOMPARE(fields[1].type, FieldType::Text);
    QCOMPARE(fields[1].size, 20);
    QCOMPARE(dest.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = 'A'").toLong(), 1);
    QCOMPARE(dest.scalar("SELECT TART_DATE FROM TART WHERE TART_CODE = 'a'").kind(), Value::Kind::Date);
    // A failing copy (the table is there already) leaves the destination as it was.
    base.createTable({"TNEW", {text("TNEW_X", 5)}, {}});
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TNEW", "TART"}, path("local.db")); }), err::General);
    QCOMPARE(dest.tableNames(), QStringList{"TART"});
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TART"}, path("none.db")); }), err::FileNotFound);
}

// A query read after its handle is gone still gets every row.
void tst_database::queryKeepsItsConnection()
{
    {
        Database base = created();
        QList<Values> rows;
        for (int i = 0; i < 500; ++i)
            rows.append({QStringLiteral("A%1").arg(i), i});
        base.insertRows("TART", {"TART_CODE", "TART_NUM"}, rows);
    }
    Query q = Database::open(path("base.db")).query("SELECT TART_NUM FROM TART ORDER BY TART_NUM");
    qint64 sum = 0;
    int count = 0;
    while (q.next()) {
        sum += q.value("TART_NUM").toLong();
        ++count;
    }
    QCOMPARE(count, 500);
    QCOMPARE(sum, 499 * 500 / 2);
}

// A scratch file keeps its journal in memory and forces no write, created or opened, and
// a copy into it is written the same way; its transactions still roll back.
void tst_database::scratchDurability_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("created") << false;
    QTest::newRow("opened") << true;
}

void tst_database::scratchDurability()
{
    QFETCH(bool, reopened);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('a')");
    QCOMPARE(base.scalar("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(base.scalar("PRAGMA synchronous").toLong(), 1); // NORMAL

    Database scratch = Database::create(path("scratch.db"), Durability::Scratch);
    if (reopened) {
        scratch.createTable({"TOLD", {text("TOLD_X", 5)}, {}});
        scratch.close();
        scratch = Database::open(path("scratch.db"), Durability::Scratch);
    }
    QCOMPARE(scratch.scalar("PRAGMA journal_mode").toString(), QString("memory"));
    QCOMPARE(scratch.scalar("PRAGMA synchronous").toLong(), 0); // OFF

    base.copyTablesTo({"TART"}, scratch);
    QCOMPARE(scratch.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
    QVERIFY(!QFile::exists(path("scratch.db-wal")));
    {
        Transaction work(scratch);
        scratch.execute("INSERT INTO TART (TART_CODE) VALUES ('b')");
    }
    QCOMPARE(scratch.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
    // The source keeps its own journal and synchronisation after the copy.
    QCOMPARE(base.scalar("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(base.scalar("PRAGMA synchronous").toLong(), 1);
    QCOMPARE(errorOf([&] { Database::open(path("none.db"), Durability::Scratch); }), err::FileNotFound);
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TART"}, Database()); }), err::General);
}

void tst_database::transactionRollsBack()
{
    Database base = created();
    {
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    }
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 0);
    try {
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('a')"); // duplicate: nothing stays
        work.commit();
    } catch (const Error &e) {
        QCOMPARE(e.number(), err::DuplicateKey);
    }
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 0);
    {
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        work.commit();
    }
    Database other = Database::open(path("base.db"));
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
}

void tst_database::nestedTransaction()
{
    Database base = created();
    {
        Transaction outer(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        {
            Transaction inner(base);
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
        }
        outer.commit();
    }
    QCOMPARE(base.scalar("SELECT group_concat(TART_CODE) FROM TART").toString(), QString("A"));
}

void tst_database::engineVersion()
{
    QVERIFY(Database::engineVersion().startsWith("SQLite 3."));
    Database closed;
    QVERIFY(!closed.isOpen());
    QCOMPARE(errorOf([&] { closed.execute("SELECT 1"); }), err::General);
}

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
