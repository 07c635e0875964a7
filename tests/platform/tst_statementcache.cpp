// The statements a connection keeps prepared: one per live reader, reset when given back,
// bounded, and let go when the schema changes or the connection closes.

#include "platform/database.h"
#include "platform/statementcache.h"
#include "support/tempfolder.h"

#include <QElapsedTimer>
#include <QTest>

using namespace db;

namespace {

TableDef pieces()
{
    return {QStringLiteral("TPIE"), {text("TPIE_CODE", 10), longField("TPIE_NUM")}, {primaryKey({"TPIE_CODE"})}};
}

const QList<Values> troisPieces{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}};

const QString parNumero = QStringLiteral("SELECT TPIE_CODE, TPIE_NUM FROM TPIE ORDER BY TPIE_NUM");

} // namespace

class tst_statementcache : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nestedReadsOfOneText();
    void textsAlikeButOne_data();
    void textsAlikeButOne();
    void givenBackHoldsNoRead();
    void tableMadeAgain_data();
    void tableMadeAgain();
    void errorsStayTheSame();
    void boundedLeastRecentFirst();
    void clearedWhileLent();
    void connectionAskedOnlyToPrepare();
    void sameTextAgain();
    void closedConnection();

private:
    fixture::TempFolder m_folder;
    Database created() { return m_folder.create("base.db", pieces(), troisPieces); }
};

void tst_statementcache::init()
{
    QVERIFY(m_folder.renew());
}

// A reader of a text inside a loop over the same text gets its own statement: neither
// disturbs the other's rows.
void tst_statementcache::nestedReadsOfOneText()
{
    const Database base = created();
    QStringList pairs;
    for (int round = 0; round < 2; ++round) { // the second round takes the kept statements
        Query outer = base.query(parNumero);
        while (outer.next()) {
            Query inner = base.query(parNumero);
            while (inner.next())
                pairs << outer.value(0).toString() + inner.value(0).toString();
        }
    }
    const QStringList once{"AA", "AB", "AC", "BA", "BB", "BC", "CA", "CB", "CC"};
    QCOMPARE(pairs, once + once);
}

void tst_statementcache::textsAlikeButOne_data()
{
    QTest::addColumn<int>("position"); // of the character that differs, in the literal
    QTest::newRow("first") << 0;
    QTest::newRow("early") << 9;
    QTest::newRow("middle") << 151;
    QTest::newRow("late") << 290;
    QTest::newRow("last") << 299;
}

// Long texts of one size that differ in a single character are kept as two statements,
// and each text is given its own, whichever was kept first.
void tst_statementcache::textsAlikeButOne()
{
    QFETCH(int, position);
    const Database base = created();
    const QString same(300, u'a');
    QString other = same;
    other[position] = u'b';
    const auto read = [&](const QString &literal) {
        Query q = base.query(QStringLiteral("SELECT '%1' FROM TPIE WHERE TPIE_CODE = ?").arg(literal),
                             {QStringLiteral("A")});
        return q.next() ? q.value(0).toString() : QString();
    };
    for (int round = 0; round < 3; ++round) { // the later rounds take the kept statements
        QCOMPARE(read(same), same);
        QCOMPARE(read(other), other);
    }
}

// A reader that ends before its last row leaves no read open on the file: another
// station's write commits at once, and the next reading of the text sees it.
void tst_statementcache::givenBackHoldsNoRead()
{
    const Database base = created();
    {
        Query q = base.query(parNumero);
        QVERIFY(q.next());
    }
    const Database other = Database::open(m_folder.path("base.db"));
    QElapsedTimer waited;
    waited.start();
    {
        Transaction work(other);
        other.execute("UPDATE TPIE SET TPIE_NUM = 0 WHERE TPIE_CODE = 'C'");
        work.commit();
    }
    QVERIFY(waited.elapsed() < 5000);
    Query q = base.query(parNumero);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("C"));
}

void tst_statementcache::tableMadeAgain_data()
{
    QTest::addColumn<bool>("throughSchemaCalls");
    QTest::newRow("dropTable, createTable") << true;
    QTest::newRow("DROP and CREATE statements") << false;
}

// A table dropped and made again with other fields: the text read before reads the new
// table.
void tst_statementcache::tableMadeAgain()
{
    QFETCH(bool, throughSchemaCalls);
    const Database base = created();
    const QString tout = QStringLiteral("SELECT * FROM TPIE");
    QCOMPARE(base.query(tout).columnCount(), 2);
    if (throughSchemaCalls) {
        base.dropTable("TPIE");
        base.createTable(
            {QStringLiteral("TPIE"), {text("TPIE_CODE", 10), longField("TPIE_NUM"), memo("TPIE_NOTE")}, {}});
    } else {
        base.execute("DROP TABLE TPIE");
        base.execute("  create TABLE TPIE (TPIE_CODE VARCHAR(10), TPIE_NUM INT, TPIE_NOTE MEMOTEXT, TPIE_X INT)");
    }
    base.execute("INSERT INTO TPIE (TPIE_CODE, TPIE_NUM, TPIE_NOTE) VALUES ('Z', 9, 'neuve')");
    Query q = base.query(tout);
    QCOMPARE(q.columnCount(), throughSchemaCalls ? 3 : 4);
    QVERIFY(q.next());
    QCOMPARE(q.value("TPIE_NOTE").toString(), QStringLiteral("neuve"));
    QVERIFY(!q.next());
}

// A statement that fails to prepare is kept nowhere: it fails again the same way; a
// failing run of a kept statement leaves it usable.
void tst_statementcache::errorsStayTheSame()
{
    const Database base = created();
    const QString faux = QStringLiteral("SELECT TPIE_RIEN FROM TPIE");
    const int first = fixture::errorOf([&] { base.query(faux); });
    QVERIFY(first != 0);
    QCOMPARE(fixture::errorOf([&] { base.query(faux); }), first);
    const QString ajout = QStringLiteral("INSERT INTO TPIE (TPIE_CODE, TPIE_NUM) VALUES (?, ?)");
    QCOMPARE(fixture::errorOf([&] { base.execute(ajout, {QStringLiteral("A"), 5}); }), int(err::DuplicateKey));
    QCOMPARE(fixture::errorOf([&] { base.execute(ajout, {QStringLiteral("D")}); }), int(err::ParameterCount));
    QCOMPARE(base.execute(ajout, {QStringLiteral("D"), 4}), 1);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TPIE").toLong(), 4);
}

// Beyond its bound the cache lets the statement given back longest ago go first; a text
// read by two at once is kept twice.
void tst_statementcache::boundedLeastRecentFirst()
{
    const Database base = created();
    const auto connection = [&] { return base.connection(); };
    auto cache = std::make_shared<StatementCache>(2);
    const auto texte = [](int n) { return QStringLiteral("SELECT %1 FROM TPIE").arg(n); };
    const auto prend = [&](int n) { return cache->take(connection, texte(n)); };
    {
        StatementCache::Lease a = prend(1);
        StatementCache::Lease b = prend(1);
        QVERIFY(&a.query() != &b.query());
    }
    QCOMPARE(cache->size(), 2);
    {
        StatementCache::Lease un = prend(1);
        QCOMPARE(cache->size(), 1);
        StatementCache::Lease deux = prend(2); // prepared: none kept
        QCOMPARE(cache->size(), 1);
    } // given back: 2, then 1, then the other 1, which goes beyond the bound
    QCOMPARE(cache->size(), 2);
    { StatementCache::Lease trois = prend(3); } // the statement of 2 goes, given back before 1
    QCOMPARE(cache->size(), 2);
    StatementCache::Lease un = prend(1);
    QCOMPARE(cache->size(), 1);
    StatementCache::Lease deux = prend(2); // prepared again
    QCOMPARE(cache->size(), 1);
    StatementCache::Lease trois = prend(3);
    QCOMPARE(cache->size(), 0);
}

// Statements lent out when the cache is cleared are not kept when given back.
void tst_statementcache::clearedWhileLent()
{
    const Database base = created();
    const auto connection = [&] { return base.connection(); };
    auto cache = std::make_shared<StatementCache>();
    {
        StatementCache::Lease lent = cache->take(connection, parNumero);
        { StatementCache::Lease other = cache->take(connection, QStringLiteral("SELECT 1")); }
        QCOMPARE(cache->size(), 1);
        cache->clear();
        QCOMPARE(cache->size(), 0);
    }
    QCOMPARE(cache->size(), 0);
    { StatementCache::Lease after = cache->take(connection, parNumero); }
    QCOMPARE(cache->size(), 1);
}

// A kept statement is handed out without finding the connection again.
void tst_statementcache::connectionAskedOnlyToPrepare()
{
    const Database base = created();
    int asked = 0;
    const auto connection = [&] {
        ++asked;
        return base.connection();
    };
    auto cache = std::make_shared<StatementCache>();
    for (int round = 0; round < 3; ++round) {
        StatementCache::Lease lent = cache->take(connection, parNumero);
        lent.statement().exec();
        QVERIFY(lent.statement().next());
        QCOMPARE(lent.statement().value(0).toString(), QStringLiteral("A"));
    }
    QCOMPARE(asked, 1);
    { StatementCache::Lease other = cache->take(connection, QStringLiteral("SELECT 1")); }
    QCOMPARE(asked, 2);
}

// A text given again as the very text kept (its storage shared) finds its statement at
// once, as does an equal text made apart; once that statement has gone (beyond the bound,
// or cleared), the text is prepared anew and reads its own rows.
void tst_statementcache::sameTextAgain()
{
    const Database base = created();
    int asked = 0;
    const auto connection = [&] {
        ++asked;
        return base.connection();
    };
    auto cache = std::make_shared<StatementCache>(1);
    const QString code = QStringLiteral("SELECT TPIE_CODE FROM TPIE WHERE TPIE_NUM = 2");
    const QString num = QStringLiteral("SELECT TPIE_NUM FROM TPIE WHERE TPIE_CODE = 'C'");
    const auto read = [&](const QString &sql) {
        StatementCache::Lease lent = cache->take(connection, sql);
        lent.statement().exec();
        return lent.statement().next() ? lent.statement().value(0).toString() : QString();
    };
    QCOMPARE(read(code), QStringLiteral("B"));
    QCOMPARE(read(code), QStringLiteral("B"));
    QCOMPARE(asked, 1);
    QCOMPARE(read(num), QStringLiteral("3")); // the statement of code goes beyond the bound
    QCOMPARE(read(code), QStringLiteral("B"));
    QCOMPARE(asked, 3);
    cache->clear();
    QCOMPARE(read(code), QStringLiteral("B"));
    QCOMPARE(read(QString(code)), QStringLiteral("B"));
    QCOMPARE(read(QStringLiteral("SELECT TPIE_CODE FROM TPIE WHERE TPIE_NUM = %1").arg(2)), QStringLiteral("B"));
    QCOMPARE(asked, 4);
}

// A reader that outlives the closing of its connection ends without harm, and the file
// opened again reads as before.
void tst_statementcache::closedConnection()
{
    Database base = created();
    Query survivor = base.query(parNumero);
    QVERIFY(survivor.next());
    base.close();
    survivor = Database::open(m_folder.path("base.db")).query(parNumero);
    int rows = 0;
    while (survivor.next())
        ++rows;
    QCOMPARE(rows, 3);
}

QTEST_GUILESS_MAIN(tst_statementcache)
#include "tst_statementcache.moc"
