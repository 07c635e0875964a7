// The engine-particular part of the data-access layer: declared type names read back as
// the same field type, and engine errors mapped to the layer's numbers.

#include "platform/database.h"
#include "platform/sqlitedialect.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace db;

// Lets Qt carry these types in test columns; the declarations must come before their first use in
// addColumn or QFETCH.
Q_DECLARE_METATYPE(db::Value)

Q_DECLARE_METATYPE(db::FieldType)

class tst_sqlitedialect : public QObject {
    Q_OBJECT

private slots:
    void schemaChanges_data();
    void schemaChanges();
    void typeNamesReadBack_data();
    void typeNamesReadBack();
    void errors_data();
    void errors();
    void storedIndexNames();
    void textWidthCheck();
    void textOrder_data();
    void textOrder();
    void storedDays_data();
    void storedDays();
    void storedColumnAsVariant_data();
    void storedColumnAsVariant();
    void pageCacheBound();
};

// The statements after which the kept ones are let go: those that change the schema.
void tst_sqlitedialect::schemaChanges_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("changes");
    QTest::newRow("create") << "CREATE TABLE T (A INT)" << true;
    // Leading blanks and line feeds are skipped and case is ignored before the first word is
    // compared.
    QTest::newRow("create, blanks, small letters") << "  \n create index I on T (A)" << true;
    QTest::newRow("drop") << "DROP TABLE T" << true;
    QTest::newRow("drop, tab") << "drop\tview V" << true;
    QTest::newRow("alter") << "Alter Table T ADD B INT" << true;
    // Attaching or detaching a file creates no table, but it changes which schemas the connection
    // sees, so it counts too.
    QTest::newRow("attach") << "ATTACH DATABASE ? AS f" << true;
    QTest::newRow("detach") << "detach f" << true;
    QTest::newRow("delete") << "DELETE FROM T" << false;
    QTest::newRow("delete, small letters") << "delete from T" << false;
    QTest::newRow("update") << "UPDATE T SET A = 1" << false;
    QTest::newRow("insert") << "INSERT INTO T VALUES (1)" << false;
    // Only the first word decides: CREATE further on in a query changes nothing.
    QTest::newRow("select") << "SELECT CREATE FROM T" << false;
    // The verb must be a whole word. A letter or an underscore after it, as in DROP_X, makes it
    // another word, while the end of the text, as in DETACH alone, closes it.
    QTest::newRow("longer word") << "CREATED" << false;
    QTest::newRow("word and underscore") << "DROP_X" << false;
    QTest::newRow("verb alone") << "DETACH" << true;
    // Shorter than the verbs looked for, like the empty text below: the comparison must not run
    // past the end.
    QTest::newRow("short") << "DR" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
}

void tst_sqlitedialect::schemaChanges()
{
    QFETCH(QString, sql);
    QFETCH(bool, changes);
    QCOMPARE(sqlite::changesSchema(sql), changes);
}

void tst_sqlitedialect::typeNamesReadBack_data()
{
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("size");
    // Text is the type tested with a width, 12, which must come back from the declared name; the
    // others are declared and read back with 0.
    QTest::newRow("text") << FieldType::Text << 12;
    // Each of these types needs a declared name of its own: if two shared one, reading it back
    // could not tell which was meant.
    for (FieldType t : {FieldType::Memo, FieldType::Byte, FieldType::Integer, FieldType::Long, FieldType::Single,
                        FieldType::Double, FieldType::Currency, FieldType::Date, FieldType::Boolean, FieldType::Counter})
        QTest::newRow(qPrintable(sqlite::columnType(t, 0))) << t << 0;
}

void tst_sqlitedialect::typeNamesReadBack()
{
    QFETCH(FieldType, type);
    QFETCH(int, size);
    // Neither starting value is an expected one, so the test also shows that typeOf fills in both.
    int readSize = -1;
    bool known = false;
    QCOMPARE(sqlite::typeOf(sqlite::columnType(type, size), &readSize, &known), type);
    QVERIFY(known);
    QCOMPARE(readSize, size);
}

void tst_sqlitedialect::errors_data()
{
    // The code is SQLite's result code as a text, the way QSqlError carries it.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("number");

    // Code 19 covers several broken constraints, so the message has to separate a duplicate key
    // from a missing value.
    QTest::newRow("unique") << "19" << "UNIQUE constraint failed: T.A" << err::DuplicateKey;
    QTest::newRow("not null") << "19" << "NOT NULL constraint failed: T.A" << err::NullInRequired;
    QTest::newRow("busy") << "5" << "database is locked" << err::RecordLocked;
    QTest::newRow("locked table") << "6" << "database table is locked" << err::RecordLocked;
    QTest::newRow("read only") << "8" << "attempt to write a readonly database" << err::ReadOnly;
    QTest::newRow("not a data base") << "26" << "file is not a database" << err::NotADatabase;
    QTest::newRow("cannot open") << "14" << "unable to open database file" << err::CannotOpen;
    // Code 1 is SQLite's general error. The message again makes the distinction, and one that is
    // not recognised ends as General.
    QTest::newRow("no table") << "1" << "no such table: T" << err::NoSuchTable;
    QTest::newRow("no column") << "1" << "no such column: X" << err::NoSuchField;
    QTest::newRow("syntax") << "1" << "near \"SELEC\": syntax error" << err::Syntax;
    QTest::newRow("other") << "1" << "something else" << err::General;
}

void tst_sqlitedialect::errors()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(int, number);
    // The engine's message goes in the second argument, the database text; the driver text before
    // it stays empty.
    const Error e = sqlite::errorFrom(QSqlError(QString(), message, QSqlError::StatementError, code));
    QCOMPARE(e.number(), number);
    QVERIFY(e.description().contains(message));
    // Codes 5 and 6 both become RecordLocked, the one number here that counts as a conflict.
    QCOMPARE(e.isConflict(), number == err::RecordLocked);
}

void tst_sqlitedialect::storedIndexNames()
{
    // Index names in SQLite are unique within a database, not within a table, so the stored name
    // also depends on the table; otherwise two tables could not both have a PrimaryKey.
    const QString stored = sqlite::storedIndexName("tpath", "PrimaryKey");
    QCOMPARE(sqlite::indexNameOf("TPATH", stored), QString("PrimaryKey"));
    // TPAT is only the beginning of TPATH, and a partial match must not claim the other table's
    // index; the result is empty. The line above shows that case does not matter.
    QCOMPARE(sqlite::indexNameOf("TPAT", stored), QString());
}

// A text field's definition carries its width as a named check, and the engine's report
// of that check becomes the layer's error naming the field.
void tst_sqlitedialect::textWidthCheck()
{
    const QString def = sqlite::columnDef(text("TART_CODE", 20));
    QVERIFY(def.contains("CHECK (length(\"TART_CODE\") <= 20)"));
    QVERIFY(!sqlite::columnDef(memo("TART_NOTE")).contains("CHECK"));
    // SQLite reports a named check by its name. This one holds the field and its width, which is
    // how the error can say TART_CODE and 20 characters.
    const Error e = sqlite::errorFrom(
        QSqlError(QString(), "CHECK constraint failed: size:TART_CODE:20", QSqlError::StatementError, "19"));
    QCOMPARE(e.number(), err::FieldTooSmall);
    QVERIFY(e.description().contains("'TART_CODE'"));
    QVERIFY(e.description().contains("20 characters"));
    // This report has an expression instead of a name in that form, so no field can be told from
    // it and the error stays general.
    const Error other =
        sqlite::errorFrom(QSqlError(QString(), "CHECK constraint failed: x > 0", QSqlError::StatementError, "19"));
    QCOMPARE(other.number(), err::General);
}

// The NOCASE order: ASCII texts keep their plain order ignoring case; accents only break
// ties between the same letters; equal means equal ignoring case.
void tst_sqlitedialect::textOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Only the sign counts: -1 when a comes first, 0 when they are equal, 1 when b comes first.
    QTest::addColumn<int>("order");
    QTest::newRow("ASCII case") << "Vis M6" << "vis m6" << 0;
    QTest::newRow("ASCII letters") << "abc" << "ABD" << -1;
    // The underscore lies between the capitals and the small letters in ASCII, so this result
    // requires folding to small letters; folding to capitals would reverse it.
    QTest::newRow("ASCII punctuation") << "_x" << "A" << -1; // '_' comes before letters ignoring case
    QTest::newRow("ASCII prefix") << "ab" << "AB " << -1;
    QTest::newRow("accent tie") << "ecrou" << "écrou" << -1;
    QTest::newRow("accent, case tie") << "ÉCROU" << "écrou" << 0;
    QTest::newRow("before f") << "Écrou" << "f" << -1;
    QTest::newRow("after d") << "élan" << "DZ" << 1;
    // Letters are compared before accents: without its accent the first text is a prefix of the
    // second and comes first, although an accent alone would place it after.
    QTest::newRow("letters first") << "écrou" << "ECROUS" << -1;
    // Read as oe, the ligature makes the first text "oeuf", a prefix of "oeufs".
    QTest::newRow("œ is oe") << "Œuf" << "oeufs" << -1;
    // The letters are the same once the ligature is spelled out, so it acts as an accent does and
    // breaks the tie.
    QTest::newRow("œ after oe") << "œuf" << "OEUF" << 1;
    QTest::newRow("ß is ss") << "straße" << "strasst" << -1;
    QTest::newRow("ASCII prefix, accent after") << "ab" << "abé" << -1;
    QTest::newRow("accent after ASCII tie") << "abé" << "ABE" << 1;
    // Comparing character codes would put é after F; as the letter e it comes before.
    QTest::newRow("letters after ASCII") << "xyé" << "XYF" << -1;
    // The first sixteen characters are equal ignoring case and the seventeenth decides, X before
    // Y.
    QTest::newRow("long, two same words then a difference") << "0123456789abcdefX" << "0123456789ABCDEFY" << -1;
    // The difference is in the eighth character, 3 against 4, so what follows it must not matter.
    QTest::newRow("long, differs in the first word") << "OF000123-10" << "OF000124-10" << -1;
    QTest::newRow("long, case in the first word") << "reference-AB" << "REFERENCE-ac" << -1;
    QTest::newRow("long, equal ignoring case and accents' case") << "Longue référence" << "LONGUE RÉFÉRENCE" << 0;
    // Eight equal letters come before the accented one, so the comparison has to carry on
    // correctly from there and let the accent break the tie.
    QTest::newRow("long, accent after eight letters") << "abcdefghé" << "ABCDEFGHE" << 1;
    QTest::newRow("long, prefix of eight") << "abcdefgh" << "ABCDEFGH-" << -1;
}

void tst_sqlitedialect::textOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // Reduces the result to its sign, since compareText may return other numbers than -1 and 1.
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    QCOMPARE(sign(sqlite::compareText(a, b)), order);
    // Swapping the texts must reverse the sign: SQLite requires this of a collation, and sorting
    // or searching an index would go wrong without it.
    QCOMPARE(sign(sqlite::compareText(b, a)), -order);
}

// A date field's stored text: a day read as a day, a moment as a moment, anything else
// kept as the text it is.
void tst_sqlitedialect::storedDays_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Value>("expected");
    QTest::newRow("day") << "2026-12-13" << Value(QDate(2026, 12, 13));
    QTest::newRow("leap day") << "2024-02-29" << Value(QDate(2024, 2, 29));
    // Has the shape of a date but names no real day, so the text is kept as it is rather than lost
    // or moved to March.
    QTest::newRow("no such day") << "2026-02-30" << Value(QStringLiteral("2026-02-30"));
    QTest::newRow("not digits") << "2026-1x-13" << Value(QStringLiteral("2026-1x-13"));
    QTest::newRow("moment") << "2026-12-13 08:30:00" << Value(QDateTime(QDate(2026, 12, 13), QTime(8, 30)));
}

void tst_sqlitedialect::storedDays()
{
    QFETCH(QString, stored);
    QFETCH(Value, expected);
    const Value read = sqlite::fromStored(stored, FieldType::Date);
    // The kind is checked separately, so that a day left as a text fails whatever the equality of
    // values accepts.
    QCOMPARE(read.kind(), expected.kind());
    QVERIFY(read == expected);
}

void tst_sqlitedialect::storedColumnAsVariant_data()
{
    QTest::addColumn<FieldType>("type");
    // The quotes choose how SQLite stores the value: 1 is an integer, '1' a text and 0.5 a real.
    // The same field type is thus read from several storage classes.
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::newRow("yes") << FieldType::Boolean << "1";
    QTest::newRow("no") << FieldType::Boolean << "0";
    QTest::newRow("yes, any whole number") << FieldType::Boolean << "-1";
    QTest::newRow("flag as text") << FieldType::Boolean << "'1'";
    QTest::newRow("flag as real") << FieldType::Boolean << "0.5";
    QTest::newRow("whole amount") << FieldType::Currency << "12";
    QTest::newRow("amount") << FieldType::Currency << "12.34567";
    QTest::newRow("amount as text") << FieldType::Currency << "'12.5'";
    QTest::newRow("double") << FieldType::Double << "2.5";
    QTest::newRow("whole number in a double") << FieldType::Double << "3";
    QTest::newRow("long") << FieldType::Long << "42";
    QTest::newRow("long as text") << FieldType::Long << "'42'";
    QTest::newRow("text") << FieldType::Text << "'abc'";
    QTest::newRow("text with accents") << FieldType::Text << "'Écrou à œillet'";
    QTest::newRow("empty text") << FieldType::Text << "''";
    QTest::newRow("day") << FieldType::Date << "'2026-12-13'";
    QTest::newRow("null") << FieldType::Currency << "NULL";
    QTest::newRow("null text") << FieldType::Text << "NULL";
}

// A column read straight from the statement gives what its stored value gives, or leaves
// it to the stored value's reading; the value read takes the place of the one held.
void tst_sqlitedialect::storedColumnAsVariant()
{
    QFETCH(FieldType, type);
    QFETCH(QString, stored);
    sqlite3 *raw = nullptr;
    // A bare in-memory connection is enough, because the direct reading takes a statement and not
    // a connection of the layer.
    QCOMPARE(sqlite3_open(":memory:", &raw), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(raw, ("SELECT " + stored).toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    // Rebuilt by storage class for the reading that takes a variant. For NULL the default branch
    // leaves it invalid.
    QVariant variant;
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER:
        variant = qlonglong(sqlite3_column_int64(statement, 0));
        break;
    case SQLITE_FLOAT:
        variant = sqlite3_column_double(statement, 0);
        break;
    case SQLITE_TEXT:
        variant = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        break;
    default:
        break;
    }
    // Starts with a value of its own, so that a refused reading can be shown to leave it
    // untouched.
    Value direct(QStringLiteral("tenue avant"));
    const bool read = sqlite::fromStoredColumn(statement, 0, type, direct);
    // The statement goes first, as sqlite3_close refuses to close while one is open. The values
    // are compared after this, so a text read directly must not still point into the statement.
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    // A refusal is a valid outcome: the caller then turns to fromStored, provided the value held
    // has not changed.
    if (!read) {
        QCOMPARE(direct.toString(), QStringLiteral("tenue avant"));
        return;
    }
    // The expected result is not written in the table of cases; it comes from the other reading,
    // so the two must change together.
    const Value expected = sqlite::fromStored(variant, type);
    QCOMPARE(direct.kind(), expected.kind());
    QVERIFY(direct == expected);
}

// A read-once reading bounds the pages kept of every file on the connection, attached
// ones too, and each file's own bound comes back after.
void tst_sqlitedialect::pageCacheBound()
{
    // Declared first, so it is destroyed last, after the databases that use its files.
    QTemporaryDir dir;
    const db::Database base = db::Database::create(dir.filePath("a.db"));
    // Created and closed at once: the file only has to exist before it is attached to the first
    // one.
    db::Database::create(dir.filePath("b.db")).close();
    const db::Database autre = base.attachedFile(dir.filePath("b.db"), "autre");
    // Reads both bounds anew at each call, the main file's first, then that of the file attached
    // under the name autre.
    const auto tailles = [&] {
        return QList<qint64>{base.scalar("PRAGMA main.cache_size").toLong(),
                             base.scalar("PRAGMA autre.cache_size").toLong()};
    };
    const QList<qint64> avant = tailles();
    // A negative cache_size is counted by SQLite in KiB instead of pages: -65536 is 64 MiB for
    // each file.
    QCOMPARE(avant, (QList<qint64>{-65536, -65536}));
    {
        // The bound lasts as long as this object. 2048 becomes -2048, or 2 MiB, on both files, and
        // the end of the block puts the former sizes back.
        const sqlite::PageCacheBound bound(base.connection(), 2048);
        QCOMPARE(tailles(), (QList<qint64>{-2048, -2048}));
    }
    QCOMPARE(tailles(), avant);
}

QTEST_GUILESS_MAIN(tst_sqlitedialect)
#include "tst_sqlitedialect.moc"
