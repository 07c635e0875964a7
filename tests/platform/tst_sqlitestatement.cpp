// A statement run on the engine directly binds, reads back and fails as the driver's own
// run of the same statement does, and outlives its connection's closing without harm.

#include "platform/database.h"
#include "platform/sqlitedialect.h"
#include "platform/sqlitestatement.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QTest>

using namespace db;

namespace {

TableDef valeurs()
{
    return {QStringLiteral("TVAL"), {text("TVAL_CODE", 10), memo("TVAL_V")}, {primaryKey({"TVAL_CODE"})}};
}

// What a row holds: the engine's type of the value, its text and its bytes (a text's
// quote stops at a zero inside it).
QString stored(const Database &base, const QString &code)
{
    Query q = base.query(
        QStringLiteral("SELECT typeof(TVAL_V) || ':' || quote(TVAL_V) || ':' || hex(TVAL_V) FROM TVAL WHERE TVAL_CODE = ?"),
        {code});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

class tst_sqlitestatement : public QObject {
    Q_OBJECT

private slots:
    void init();
    void asTheDriver_data();
    void asTheDriver();
    void failuresAsTheDriver();
    void columnsByName_data();
    void columnsByName();
    void columnsAfterPreparedAgain_data();
    void columnsAfterPreparedAgain();
    void closedConnection_data();
    void closedConnection();

private:
    fixture::TempFolder m_folder;
};

void tst_sqlitestatement::init()
{
    QVERIFY(m_folder.renew());
}

void tst_sqlitestatement::asTheDriver_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("text") << QVariant(QStringLiteral("abc"));
    QTest::newRow("accents") << QVariant(QStringLiteral("écrou ø €"));
    // A text is given to the engine as ended by its zero unless it holds one inside.
    QTest::newRow("zero inside") << QVariant(QStringView(u"ab\0cd", 5).toString());
    QTest::newRow("zero inside, accents") << QVariant(QStringView(u"é\0ø", 3).toString());
    QTest::newRow("zero last") << QVariant(QStringView(u"ab\0", 3).toString());
    QTest::newRow("int") << QVariant(5);
    QTest::newRow("flag") << QVariant(true);
    QTest::newRow("double") << QVariant(2.5);
    QTest::newRow("long") << QVariant(qint64(1) << 40);
    QTest::newRow("day") << QVariant(QDate(2024, 6, 10));
    QTest::newRow("null day") << QVariant(QDate());
    QTest::newRow("moment") << QVariant(QDateTime(QDate(2024, 6, 10), QTime(8, 30, 15, 250)));
    QTest::newRow("time") << QVariant(QTime(8, 30));
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02z", 3));
    QTest::newRow("null bytes") << QVariant(QByteArray());
}

// The value written by each way is stored alike, and read back alike by each way.
void tst_sqlitestatement::asTheDriver()
{
    QFETCH(QVariant, value);
    const Database base = m_folder.create("base.db", valeurs(), {});
    const QString ajout = QStringLiteral("INSERT INTO TVAL (TVAL_CODE, TVAL_V) VALUES (?2, ?1)");
    QSqlQuery parLePilote = sqlite::prepare(base.connection(), ajout);
    sqlite::exec(parLePilote, {value, QStringLiteral("P")});
    parLePilote.finish();
    sqlite::Statement direct(sqlite::prepare(base.connection(), ajout));
    direct.exec({value, QStringLiteral("D")});
    QCOMPARE(direct.rowsAffected(), 1);
    QCOMPARE(stored(base, QStringLiteral("D")), stored(base, QStringLiteral("P")));

    const QString lecture = QStringLiteral("SELECT TVAL_V FROM TVAL WHERE TVAL_CODE = ?");
    QSqlQuery lu = sqlite::prepare(base.connection(), lecture);
    sqlite::exec(lu, {QStringLiteral("P")});
    QVERIFY(lu.next());
    sqlite::Statement luDirect(sqlite::prepare(base.connection(), lecture));
    luDirect.exec({QStringLiteral("P")});
    QVERIFY(luDirect.next());
    const QVariant attendu = lu.value(0), obtenu = luDirect.value(0);
    QCOMPARE(obtenu.isNull(), attendu.isNull());
    if (!attendu.isNull()) {
        QCOMPARE(obtenu.typeId(), attendu.typeId());
        QCOMPARE(obtenu, attendu);
    }
    QVERIFY(!luDirect.next());
    QVERIFY(!luDirect.next());
}

// A failed run is the same error; the statement runs again after it.
void tst_sqlitestatement::failuresAsTheDriver()
{
    const Database base = m_folder.create("base.db", valeurs(), {{QStringLiteral("A"), QStringLiteral("x")}});
    sqlite::Statement ajout(
        sqlite::prepare(base.connection(), QStringLiteral("INSERT INTO TVAL (TVAL_CODE, TVAL_V) VALUES (?, ?)")));
    const auto numero = [&](const QVariantList &values) {
        try {
            ajout.exec(values);
        } catch (const Error &e) {
            return e.number();
        }
        return 0;
    };
    QCOMPARE(numero({QStringLiteral("A"), 1}), int(err::DuplicateKey));
    QCOMPARE(numero({QStringLiteral("B")}), int(err::ParameterCount));
    QCOMPARE(numero({QStringLiteral("B"), 1, 2}), int(err::ParameterCount));
    QCOMPARE(numero({QStringLiteral("TROP LONG CODE"), 1}), int(err::FieldTooSmall));
    QCOMPARE(numero({QStringLiteral("B"), 1}), 0);
    QCOMPARE(ajout.lastInsertId().toLongLong(), base.scalar("SELECT rowid FROM TVAL WHERE TVAL_CODE = 'B'").toLong());
}

void tst_sqlitestatement::columnsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::newRow("as written") << "TVAL_CODE" << 0;
    QTest::newRow("any case") << "tval_v" << 1;
    QTest::newRow("with its table") << "tval.TVAL_V" << 1;
    QTest::newRow("alias") << "Total" << 2;
    QTest::newRow("another table") << "TAUTRE.TVAL_V" << -1;
    QTest::newRow("none") << "TVAL_RIEN" << -1;
}

void tst_sqlitestatement::columnsByName()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    const Database base = m_folder.create("base.db", valeurs(), {{QStringLiteral("A"), QStringLiteral("x")}});
    sqlite::Statement s(sqlite::prepare(base.connection(),
                                        QStringLiteral("SELECT TVAL_CODE, \"TVAL_V\", 1 + 1 AS Total FROM TVAL")));
    s.exec();
    QVERIFY(s.next());
    QCOMPARE(s.indexOf(name), column);
    QCOMPARE(s.columnName(1), QStringLiteral("TVAL_V"));
}

void tst_sqlitestatement::columnsAfterPreparedAgain_data()
{
    QTest::addColumn<bool>("otherStation");
    QTest::newRow("this connection") << false;
    QTest::newRow("another station") << true;
}

// A statement read by name keeps finding the right columns after its table has been
// built again with them in another order: prepared anew by this connection's cache, or
// again by the engine when another station changed the table. A name it lacks still fails.
void tst_sqlitestatement::columnsAfterPreparedAgain()
{
    QFETCH(bool, otherStation);
    const Database base = m_folder.create("base.db", valeurs(), {{QStringLiteral("A"), QStringLiteral("x")}});
    const QString lecture = QStringLiteral("SELECT * FROM TVAL");
    const auto lue = [&] {
        Query q = base.query(lecture);
        if (!q.next())
            return QString();
        return q.value(QStringLiteral("TVAL_CODE")).toString() + u'=' + q.value(QStringLiteral("tval_v")).toString();
    };
    QCOMPARE(lue(), QStringLiteral("A=x"));
    QCOMPARE(lue(), QStringLiteral("A=x"));

    const Database autre = otherStation ? Database::open(base.path()) : base;
    autre.execute(QStringLiteral("DROP TABLE TVAL"));
    autre.createTable({QStringLiteral("TVAL"), {memo("TVAL_V"), text("TVAL_CODE", 10)}, {}});
    autre.execute(QStringLiteral("INSERT INTO TVAL (TVAL_V, TVAL_CODE) VALUES ('y', 'B')"));
    QCOMPARE(lue(), QStringLiteral("B=y"));
    Query q = base.query(lecture);
    QVERIFY(q.next());
    for (int fois = 0; fois < 2; ++fois) {
        const int numero = fixture::errorOf([&] { q.value(QStringLiteral("TVAL_RIEN")); });
        QCOMPARE(numero, int(err::NoSuchField));
    }
}

// Closing the connection finalises its statements: one still held reads nothing more,
// and a run says the base is not open; so too once moved, as a cache keeps it.
void tst_sqlitestatement::closedConnection_data()
{
    QTest::addColumn<bool>("moved");
    QTest::newRow("held") << false;
    QTest::newRow("moved") << true;
}

void tst_sqlitestatement::closedConnection()
{
    QFETCH(bool, moved);
    Database base = m_folder.create("base.db", valeurs(), {{QStringLiteral("A"), QStringLiteral("x")},
                                                           {QStringLiteral("B"), QStringLiteral("y")}});
    sqlite::Statement prepared(sqlite::prepare(base.connection(), QStringLiteral("SELECT TVAL_CODE FROM TVAL")));
    sqlite::Statement kept;
    sqlite::Statement &s = moved ? (kept = std::move(prepared)) : prepared;
    s.exec();
    QVERIFY(s.next());
    QCOMPARE(s.value(0).toString(), QStringLiteral("A"));
    base.close();
    QVERIFY(s.value(0).isNull());
    QCOMPARE(s.columnCount(), 0);
    QVERIFY(!s.next());
    QVERIFY_THROWS_EXCEPTION(Error, s.exec());
}

QTEST_GUILESS_MAIN(tst_sqlitestatement)
#include "tst_sqlitestatement.moc"
