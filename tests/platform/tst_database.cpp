// Opening, creating and describing data base files; statements, errors, attached files,
// table copies and transactions.

#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "platform/sqlspelling.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QTest>

#include <unistd.h>

// Lets a db::Value be held in a QVariant, which is how QTest keeps the cells of its data columns
// and hands them to QFETCH.
Q_DECLARE_METATYPE(db::Value)

using namespace db;
using fixture::errorOf;

namespace {

// The table nearly all tests work on, with fields of many types. TART_CODE carries the primary key
// and TART_NUM a unique index, which the tests use to provoke duplicates; rows that leave TART_NUM
// out are Null there and do not clash with one another. A row inserted without TART_FAM gets
// 'STD', which several row counts below rely on.
TableDef articles()
{
    // The order of the fields matters: the schema test compares them by position, and the copy
    // test reads TART_CODE as field 1 with width 20.
    return {QStringLiteral("TART"),
            {counter("TART_ID"), text("TART_CODE", 20), memo("TART_NOTE"), byteField("TART_NIV"), integer("TART_QTE"),
             longField("TART_NUM"), single("TART_POIDS"), dbl("TART_PRIX"), currency("TART_VAL"), date("TART_DATE"),
             boolean("TART_ACTIF"), withDefault(text("TART_FAM", 10), QStringLiteral("STD"))},
            {primaryKey({"TART_CODE"}), index("NDX_FAM", {"TART_FAM", "TART_DATE DESC"}),
             index("NTX_NUM", {"TART_NUM"}, true)}};
}

// The same text with the case of every letter changed, one character for one.
QString otherCase(const QString &text)
{
    QString out = text;
    // Works on single QChars, so a letter whose capital is two letters, such as ß, stays as it is
    // and the length does not change. "Vis M6" becomes "vIS m6".
    for (QChar &c : out)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

bool runningAsRoot()
{
    return geteuid() == 0; // permissions do not stop the super-user
}

} // namespace

// Each test starts with a renewed folder, builds its files there and checks them through the db
// classes. Errors are compared by number with errorOf(), where 0 stands for a call that threw
// nothing. A second Database opened on the same path plays another station.
class tst_database : public QObject {
    Q_OBJECT

private slots:
    void init();
    void openErrors_data();
    void openErrors();
    void readOnlyPlaces_data();
    void readOnlyPlaces();
    void readOnlyOpenRefusesWrites();
    void fileWithoutTables_data();
    void fileWithoutTables();
    void createdSchemaReadsBack();
    void tableNamesAndCase();
    void statementErrors_data();
    void statementErrors();
    void textComparesIgnoringCase();
    void textOrNullStored_data();
    void textOrNullStored();
    void boundAlikeOnEveryRoad_data();
    void boundAlikeOnEveryRoad();
    void caseOfEveryLetter_data();
    void caseOfEveryLetter();
    void likeEscapeMustBeOneCharacter();
    void accentedSortOrder_data();
    void accentedSortOrder();
    void equalityKeepsAccents_data();
    void equalityKeepsAccents();
    void oldTextOrderIsReindexed_data();
    void oldTextOrderIsReindexed();
    void textWidth_data();
    void textWidth();
    void textWidthOfCopiesAndNewFields();
    void textWidthChanged_data();
    void textWidthChanged();
    void fieldTypeChanged_data();
    void fieldTypeChanged();
    void statementForManyRows();
    void rowsHandedOneByOne_data();
    void rowsHandedOneByOne();
    void queryInSlices_data();
    void queryInSlices();
    void numberedParameters_data();
    void numberedParameters();
    void valuesWrittenInTheCall_data();
    void valuesWrittenInTheCall();
    void nullsSortFirstAndCompareFalse();
    void valuesKeepTheirFieldType();
    void defaultsAndCounter();
    void attachedTables();
    void copyTablesTo();
    void copyFromAnyFileName_data();
    void copyFromAnyFileName();
    void queryKeepsItsConnection();
    void scratchDurability_data();
    void scratchDurability();
    void pagesKeptInMemory_data();
    void pagesKeptInMemory();
    void transactionRollsBack();
    void nestedTransaction();
    void readTransaction();
    void readTransactionEndsBeforeAQuestion();
    void commitsByOthers();
    void engineVersion();
    void rowVersionSeesOtherStations_data();
    void rowVersionSeesOtherStations();
    void rowVersionNeedsEveryRowRead();
    void sharedWriteTransactionsAreKnown();
    void unitPointsOfTheOutermostSharedUnit();
    void noJournalStaysAfterALargeWrite();
    void rowIdKeepsTheOrderOfAddition();
    void julianDayReadsBackAsTheDay_data();
    void julianDayReadsBackAsTheDay();
    void frenchDateShowsTheDay_data();
    void frenchDateShowsTheDay();
    void ignoringCaseComparesAsTextColumns_data();
    void ignoringCaseComparesAsTextColumns();
    void largerOfTwoNumbers_data();
    void largerOfTwoNumbers();
    void decimalValueOfANumber_data();
    void decimalValueOfANumber();
    void offIndexKeepsTheColumnsComparison();
    void exactTextTellsCaseApart();

private:
    // Shared by all test functions of the object; init() empties it of the previous run's files,
    // so a test may use fixed names such as base.db.
    fixture::TempFolder m_folder;
    QString path(const QString &name) const { return m_folder.path(name); }
    // Makes base.db with the TART table and hands back the open connection. Tests that need the
    // file closed first, to reopen it in another way, call close() on the result at once.
    Database created() { return m_folder.create("base.db", articles()); }
};

void tst_database::init()
{
    // QTest calls init() before each test function and again before each row of its data, so no
    // row sees a file left by the one before. When this check fails, the test itself is not run.
    QVERIFY(m_folder.renew());
}

void tst_database::openErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("number");

    QTest::newRow("missing file") << "DBPATH.MDB" << QByteArray() << false << err::FileNotFound;
    // 4096 bytes are more than the 100-byte header SQLite reads first, so the refusal comes from
    // what the header says and not from a short file.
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
    // Rows without content start with no file at all, which is what the missing-file and
    // missing-folder cases need.
    if (!content.isEmpty()) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Either call gives a temporary Database that is closed again at the end of the lambda; what
    // counts here is the number of the error thrown on the way.
    QCOMPARE(errorOf([&] { create ? Database::create(p) : Database::open(p); }), number);
    // The row with an empty name is left out: it stands for the folder itself, which exists before
    // the call and must exist after it.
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
    // The super-user may write in spite of the permissions set below, so the opening would succeed
    // and the comparison fail for a reason that has nothing to do with the code under test.
    if (runningAsRoot())
        QSKIP("file permissions do not apply to the super-user");
    // Closed before the permissions change, so that the opening below is the first use of the file
    // under the new mode.
    created().close();
    const QString target = lockFolder ? m_folder.dir() : path("base.db");
    const auto mode = QFile::permissions(target);
    // The execute bit is kept because a folder without it cannot be entered: opening base.db would
    // then fail for want of access, not for being read-only.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
    const int number = errorOf([&] { Database::open(path("base.db")); });
    // Put back before the comparison. QCOMPARE returns from the function when it fails, and the
    // folder would then stay locked against the cleaning done for the next test.
    QFile::setPermissions(target, mode);
    QCOMPARE(number, err::ReadOnly);
}

void tst_database::readOnlyOpenRefusesWrites()
{
    created().close();
    // The second argument asks for a read-only opening. Reading must still work on such a
    // connection, and the insertion must be refused with the same number as a file locked by its
    // permissions.
    Database base = Database::open(path("base.db"), true);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 0);
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"A"}); }), err::ReadOnly);
}

void tst_database::fileWithoutTables_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number"); // 0: opened

    // Both roads, opening a file and attaching it to another connection, are held to the same
    // three results, which makes six rows.
    for (const bool attached : {false, true}) {
        const char *road = attached ? "attached" : "opened";
        QTest::addRow("%s, empty file", road) << attached << "empty" << err::NotADatabase;
        QTest::addRow("%s, new data base", road) << attached << "new" << err::NotADatabase;
        QTest::addRow("%s, with a table", road) << attached << "table" << 0;
    }
}

void tst_database::fileWithoutTables()
{
    QFETCH(bool, attached);
    QFETCH(QString, kind);
    QFETCH(int, number);
    const QString p = path("famille.mdb");
    if (kind == "table") {
        m_folder.create("famille.mdb", articles()).close();
    } else if (kind == "new") {
        Database::create(p).close();
    } else {
        // Opening for writing is enough to make a file of zero bytes; it is closed when f goes out
        // of scope.
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Reads the whole file afresh at each call. The word given for a failed reading differs from
    // the empty file's content, so a file that was readable and empty before and cannot be read
    // afterwards shows as a difference.
    const auto content = [&] {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };
    const QByteArray before = content();
    const Database host = Database::create(path("hote.db"));
    // Declared outside the lambda so that the connection outlives it and its tables can be listed
    // below. When the call throws, it stays a closed Database.
    Database opened;
    const int found = errorOf([&] {
        // Content::Tables is what asks for a file that has a table. The last check of this test
        // attaches the same file without it, and an empty data base is then accepted.
        opened = attached ? host.attachedFile(p, "famille", Content::Tables)
                          : Database::open(p, Durability::Durable, Content::Tables);
    });
    QCOMPARE(found, number);
    if (number == 0) {
        QCOMPARE(opened.tableNames(), QStringList{"TART"});
        return;
    }
    QCOMPARE(content(), before); // refused before anything was written into it
    // Refused, it is let go; taken as it is, it opens as a new data base.
    QVERIFY(host.attachedFile(p, "famille").tableNames().isEmpty());
}

void tst_database::createdSchemaReadsBack()
{
    created().close();
    Database base = Database::open(path("base.db"));
    // Asked for in small letters while the table was made as TART: the lookup must not depend on
    // case.
    const QList<FieldInfo> fields = base.fields("tart");
    const TableDef def = articles();
    QCOMPARE(fields.size(), def.fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields[i].name, def.fields[i].name);
        QCOMPARE(fields[i].type, def.fields[i].type);
        QCOMPARE(fields[i].size, def.fields[i].size);
    }
    const QList<IndexDef> indexes = base.indexes("TART");
    const QHash<QString, QStringList> names = base.indexNames(); // the names alone, of every table
    // The primary key counts as an index, so there are three, expected in the order of their
    // definition. The "TART_DATE DESC" of NDX_FAM must come back with its direction, since the
    // field lists are compared as texts.
    QCOMPARE(indexes.size(), 3);
    for (int i = 0; i < indexes.size(); ++i) {
        QCOMPARE(indexes[i].name, def.indexes[i].name);
        QCOMPARE(indexes[i].fields, def.indexes[i].fields);
        QCOMPARE(indexes[i].unique, def.indexes[i].unique);
        QCOMPARE(indexes[i].primary, def.indexes[i].primary);
        QCOMPARE(names.value("TART").value(i), def.indexes[i].name);
    }
    QCOMPARE(names.value("TART").size(), 3);
    // The same index name on another table is that table's own; tables are known by
    // their names in capitals.
    base.createTable({"TOther", {text("TOTHER_CODE", 5)}, {primaryKey({"TOTHER_CODE"})}});
    QCOMPARE(base.indexes("TOTHER").value(0).name, QString("PrimaryKey"));
    // A table without an index has none.
    base.createTable({"TBARE", {text("TBARE_X", 5)}, {}});
    QCOMPARE(base.indexes("tbare").size(), 0);
    // An unknown table is an error for indexes() and fields(), while a table without indexes gives
    // an empty list. In the hash of indexNames() both cases read as an empty list, as the last
    // checks show.
    QCOMPARE(errorOf([&] { base.indexes("TNONE"); }), err::NoSuchTable);
    QCOMPARE(base.indexNames().value("TOTHER"), QStringList{"PrimaryKey"});
    QCOMPARE(base.indexNames().value("TART"), names.value("TART"));
    QCOMPARE(base.indexNames().value("TNONE"), QStringList());
    QCOMPARE(errorOf([&] { base.fields("TNONE"); }), err::NoSuchTable);
}

void tst_database::tableNamesAndCase()
{
    Database base = created();
    base.createTable({"TB", {text("TB_X", 5)}, {}});
    base.createTable({"TA", {text("TA_X", 5)}, {}});
    // Names come in the order of creation, not of the alphabet: TB was made before TA and stands
    // before it.
    QCOMPARE(base.tableNames(), (QStringList{"TART", "TB", "TA"}));
    QVERIFY(base.hasTable("tb"));
    QVERIFY(!base.hasTable("TC"));
    base.dropTable("TB");
    QCOMPARE(base.tableNames(), (QStringList{"TART", "TA"}));
    QVERIFY(!base.hasField("TA", "TA_N"));
    base.addField("TA", longField("TA_N"));
    // An added field goes to the end of the table, so last() finds it.
    QCOMPARE(base.fields("TA").last().type, FieldType::Long);
    QVERIFY(base.hasField("ta", "ta_n"));
    QVERIFY(!base.hasField("TA", "TA_M"));
    // A missing field of a known table answers false; a missing table is an error, so that a
    // misspelt table name does not pass for a missing field.
    QCOMPARE(errorOf([&] { base.hasField("TNONE", "TA_N"); }), err::NoSuchTable);
}

void tst_database::statementErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");

    // The row 'A1' is there before each statement runs, so 'a1' and 'A1' both hit the primary key,
    // which ignores case.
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
    // Still the one row put in above: a refused statement has added nothing.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
}

void tst_database::textComparesIgnoringCase()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES (?, ?)", {"Vis M6", "Acier Zingué"});
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = ?", {"VIS m6"}).toLong(), 1);
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NOTE = ?", {"ACIER ZINGUÉ"}).toLong(), 1);
    // Case is ignored but accents are not, so "zingue" does not find "Zingué".
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NOTE = ?", {"acier zingue"}).toLong(), 0);
    // Greater-than ignores case too: "Vis M6" comes after "vis a" because m follows a. Compared by
    // character codes, the capital V would have put it before.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE > ?", {"vis a"}).toLong(), 1);
    base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"Écrou"});
    // The unique check of the primary key uses the same comparison as the searches, accented
    // letters included: É and é are one letter to it.
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {"éCROU"}); }), err::DuplicateKey);
}

// A text a field may lack is stored as Null only when absent: an empty one, made by
// QString() or by "", is stored as an empty text, by a statement and by a row insertion.
void tst_database::textOrNullStored_data()
{
    QTest::addColumn<std::optional<QString>>("note");
    QTest::addColumn<QString>("stored"); // "-": Null
    QTest::newRow("absent") << std::optional<QString>() << "-";
    QTest::newRow("QString()") << std::optional<QString>(QString()) << "";
    QTest::newRow("vide") << std::optional<QString>(QStringLiteral("")) << "";
    QTest::newRow("texte") << std::optional<QString>(QStringLiteral("ST")) << "ST";
}

void tst_database::textOrNullStored()
{
    QFETCH(std::optional<QString>, note);
    QFETCH(QString, stored);
    Database base = created();
    // Row A goes through a single statement and row B through insertRows(), and both must store
    // the same thing for the same optional text.
    base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES (?, ?)", {"A", textOrNull(note)});
    base.insertRows("TART", {"TART_CODE", "TART_NOTE"}, {{"B", textOrNull(note)}});
    for (const char *code : {"A", "B"}) {
        const Value v = base.scalar("SELECT TART_NOTE FROM TART WHERE TART_CODE = ?", {code});
        // Null is shown as "-" because toString() alone would not tell it from an empty text, and
        // that difference is the point of the test.
        QCOMPARE(v.isNull() ? QStringLiteral("-") : v.toString(), stored);
    }
}

// A value is stored alike whether one statement binds it or a run of rows does.
void tst_database::boundAlikeOnEveryRoad_data()
{
    QTest::addColumn<Value>("value");
    QTest::newRow("true") << Value(true);
    QTest::newRow("false") << Value(false);
    QTest::newRow("day") << Value(QDate(2026, 2, 3));
    QTest::newRow("moment") << Value(QDateTime(QDate(2026, 2, 3), QTime(8, 30)));
    QTest::newRow("midnight") << Value(QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
    QTest::newRow("currency") << Value::currency(12.5);
    QTest::newRow("accents") << Value(QStringLiteral("Écrou"));
    QTest::newRow("null") << Value();
}

void tst_database::boundAlikeOnEveryRoad()
{
    QFETCH(Value, value);
    Database base = created();
    // TVAL_X is declared without a type, so SQLite applies no conversion on storing, and the
    // column shows just what was bound.
    base.execute("CREATE TABLE TVAL (TVAL_RUN INTEGER, TVAL_X)");
    base.execute("INSERT INTO TVAL VALUES (1, ?)", {value});
    base.executeRows("INSERT INTO TVAL VALUES (?, ?)", {{2, value}});
    // quote() writes the stored value as an SQL literal, so that the number 1 and the text '1'
    // differ here, where a plain reading as text would make them look the same.
    const QString stored = base.scalar("SELECT quote(TVAL_X) FROM TVAL WHERE TVAL_RUN = 1").toString();
    QCOMPARE(base.scalar("SELECT quote(TVAL_X) FROM TVAL WHERE TVAL_RUN = 2").toString(), stored);
}

// Statements ignore the case of accented letters too: comparisons, LIKE, UPPER and LOWER.
// Accents still count. "NULL": the statement gives Null.
void tst_database::caseOfEveryLetter_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Values>("params");
    QTest::addColumn<QString>("result");

    // The parameters have no column behind them and thus no comparison of their own; COLLATE
    // NOCASE asks for the one that text columns use.
    const QString equal = "SELECT ? = ? COLLATE NOCASE";
    QTest::newRow("é É") << equal << Values{"é", "É"} << "1";
    QTest::newRow("ç Ç") << equal << Values{"garçon", "GARÇON"} << "1";
    QTest::newRow("œ Œ") << equal << Values{"cœur", "CŒUR"} << "1";
    QTest::newRow("ÿ Ÿ, à À") << equal << Values{"ÿà", "ŸÀ"} << "1";
    QTest::newRow("ASCII") << equal << Values{"Vis M6", "vIS m6"} << "1";
    QTest::newRow("accents count") << equal << Values{"ecrou", "écrou"} << "0";
    QTest::newRow("accents count, any case") << equal << Values{"ÉCROU", "Ecrou"} << "0";
    QTest::newRow("case does not") << equal << Values{"ÉCROU", "écrou"} << "1";
    const QString less = "SELECT ? < ? COLLATE NOCASE";
    QTest::newRow("é before f") << less << Values{"Écrou", "fer"} << "1";
    QTest::newRow("é before z") << less << Values{"écrou", "zinc"} << "1";
    QTest::newRow("accent breaks a tie") << less << Values{"ecrou", "écrou"} << "1";
    // Base letters decide first: "ecrou" is shorter than "ecrous" and comes before it, although é
    // alone would sort after e. Accents count when the base letters are equal, as in the row
    // above.
    QTest::newRow("letters before accents") << less << Values{"écrou", "Ecrous"} << "1";
    QTest::newRow("longer after") << less << Values{"ÉCROU", "écrou b"} << "1";

    const QString like = "SELECT ? LIKE ?";
    QTest::newRow("LIKE prefix") << like << Values{"Écrou M6", "écr%"} << "1";
    QTest::newRow("LIKE œ") << like << Values{"ŒILLET", "%œil%"} << "1";
    QTest::newRow("LIKE _ is one letter") << like << Values{"Écrou", "_CROU"} << "1";
    QTest::newRow("LIKE accents count") << like << Values{"Écrou", "ecrou"} << "0";
    QTest::newRow("LIKE inner %") << like << Values{"Tôlerie fine", "t%LERIE%"} << "1";
    // The match has to try again: after the X at the second place, the last % must take in "bX"
    // before the c is reached.
    QTest::newRow("LIKE goes back") << like << Values{"aXbXc", "a%X%c"} << "1";
    QTest::newRow("LIKE ASCII no match") << like << Values{"abc", "a%d"} << "0";
    // The underscore stands for exactly one character, and "ab" has none left for it.
    QTest::newRow("LIKE too short") << like << Values{"ab", "ab_"} << "0";
    QTest::newRow("LIKE Null") << like << Values{Value(), "a%"} << "NULL";
    // The doubled backslash is C++ spelling, and the engine sees ESCAPE '\'. Likewise "100\\%"
    // reaches it as 100\%, in which the percent sign is an ordinary character.
    const QString escape = "SELECT ? LIKE ? ESCAPE '\\'";
    QTest::newRow("ESCAPE %") << escape << Values{"100%", "100\\%"} << "1";
    QTest::newRow("ESCAPE % literal") << escape << Values{"1000", "100\\%"} << "0";
    QTest::newRow("ESCAPE _") << escape << Values{"é_É", "É\\_%"} << "1";
    QTest::newRow("ESCAPE _ literal") << escape << Values{"éxÉ", "É\\_%"} << "0";
    // With é as the escape, the pattern is the letter A followed by a real percent sign, which
    // matches "a%" since case is ignored.
    QTest::newRow("ESCAPE accented") << "SELECT ? LIKE ? ESCAPE 'é'" << Values{"a%", "Aé%"} << "1";

    QTest::newRow("UPPER") << "SELECT UPPER(?)" << Values{"ça, œuvre é à"} << "ÇA, ŒUVRE É À";
    QTest::newRow("LOWER") << "SELECT LOWER(?)" << Values{"ÉCROU ÀÇŸ"} << "écrou àçÿ";
    QTest::newRow("UPPER ASCII") << "SELECT UPPER(?)" << Values{"Vis m6"} << "VIS M6";
    QTest::newRow("UPPER number") << "SELECT UPPER(12)" << Values{} << "12";
    QTest::newRow("UPPER Null") << "SELECT UPPER(NULL)" << Values{} << "NULL";
    // COLLATE BINARY compares the characters as they are, so the answer 1 can come from UPPER
    // alone and not from a comparison that ignores case.
    QTest::newRow("UPPER compared") << "SELECT UPPER(?) = UPPER(?) COLLATE BINARY" << Values{"élan", "ÉLAN"} << "1";
}

void tst_database::caseOfEveryLetter()
{
    QFETCH(QString, sql);
    QFETCH(Values, params);
    QFETCH(QString, result);
    Database base = created();
    const Value v = base.scalar(sql, params);
    // Null is written out as NULL, so the rows that expect it cannot be met by an empty text.
    QCOMPARE(v.isNull() ? QString("NULL") : v.toString(), result);
}

void tst_database::likeEscapeMustBeOneCharacter()
{
    Database base = created();
    QCOMPARE(errorOf([&] { base.scalar("SELECT 'a' LIKE 'a' ESCAPE 'ab'"); }), err::General);
    QCOMPARE(errorOf([&] { base.scalar("SELECT 'a' LIKE 'a' ESCAPE ''"); }), err::General);
    // A Null escape is no error: as with other Null operands, the answer is Null. An empty escape
    // and one of two characters are refused above.
    QVERIFY(base.scalar("SELECT 'a' LIKE 'a' ESCAPE NULL").isNull());
}

// A NOCASE column sorts and is indexed as a French dictionary does: letters without
// accents or case first, then accents ignoring case; Database::compareText gives the same
// order to code that merges sorted rows. ASCII keeps its plain order ignoring case.
void tst_database::accentedSortOrder_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    // Without accents and case, "Écrou", "écrou b" and "Étau" read ecrou, ecrou b and etau, which
    // places them among the plain words. ETAU and Étau have the same letters, so the accent puts
    // the second one after.
    QTest::newRow("accents and case")
        << QStringList{"zinc", "Écrou", "eau", "œillet", "EAU2", "écrou b", "Œil", "Étau", "ETAU", "fer"}
        << QStringList{"eau", "EAU2", "Écrou", "écrou b", "ETAU", "Étau", "fer", "Œil", "œillet", "zinc"};
    // "éte" and "Été" share their base letters and their first accent; the last letter, e against
    // é, puts "éte" first. The capital É plays no part in it.
    QTest::newRow("ties broken by accents")
        << QStringList{"éte", "ete", "Été", "etes", "ETÉS"}
        << QStringList{"ete", "éte", "Été", "etes", "ETÉS"};
    // Œ sorts as the two letters oe: "Œuvres" reads oeuvres and falls after "oeuvrer", r before s,
    // and before "of", e before f.
    QTest::newRow("ligatures")
        << QStringList{"Œuvres", "of", "œuvre", "oeuvrer", "odeur", "oeuvre"}
        << QStringList{"odeur", "oeuvre", "œuvre", "oeuvrer", "Œuvres", "of"};
    // ß sorts as ss and æ as ae. "Straße" therefore stands next to "strasse", after it because of
    // the tie, and before the longer "strassen".
    QTest::newRow("ß and æ")
        << QStringList{"strassen", "Straße", "cæsar", "Cafés", "strasse", "café", "caesar", "cag", "cafe"}
        << QStringList{"caesar", "cæsar", "cafe", "café", "Cafés", "cag", "strasse", "Straße", "strassen"};
    // The second word is an e followed by the separate accent U+0301. It must sort like écu: just
    // after "ecu" and before "ecz".
    QTest::newRow("combining accent") << QStringList{"edam", QString::fromUtf8("e\u0301cu"), "ecz", "ecu"}
                                      << QStringList{"ecu", QString::fromUtf8("e\u0301cu"), "ecz", "edam"};
    // The underscore comes before the letters, which holds when letters compare in their small
    // form: its code 0x5F is below a, 0x61, but above A, 0x41.
    QTest::newRow("ASCII") << QStringList{"b", "A", "a1", "_x", "Z", "0"} << QStringList{"0", "_x", "A", "a1", "b", "Z"};
}

void tst_database::accentedSortOrder()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    Database base = created();
    // Each word goes into both columns, so the same order can be read once through the primary
    // key's index and once from a column that has to be sorted.
    for (const QString &w : words)
        base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES (?, ?)", {w, w});
    QStringList byCode = words;
    // compareText() gives a negative, zero or positive number, and a sort needs the strict "less
    // than". The order it makes is checked first, as the statements must then agree with it.
    std::sort(byCode.begin(), byCode.end(), [](const QString &a, const QString &b) { return Database::compareText(a, b) < 0; });
    QCOMPARE(byCode, expected);
    // Through the index, through the sorter (TART_NOTE has no index), and backwards.
    for (const QString &sql : {QString("SELECT TART_CODE FROM TART ORDER BY TART_CODE"),
                               QString("SELECT TART_NOTE FROM TART ORDER BY TART_NOTE COLLATE NOCASE"),
                               QString("SELECT TART_CODE FROM TART WHERE TART_CODE >= '' ORDER BY TART_CODE DESC")}) {
        QStringList read;
        Query q = base.query(sql);
        while (q.next())
            read.append(q.value(0).toString());
        // The third statement reads downwards, so its rows are turned round to be held against the
        // same expected list.
        if (sql.endsWith("DESC"))
            std::reverse(read.begin(), read.end());
        QCOMPARE(read, expected);
    }
    // The check walks through the indexes with the comparison in force, so an index whose entries
    // are out of order would be reported here.
    QCOMPARE(base.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    // Each word is looked up with the case of its letters turned round and must be found in the
    // spelling it was stored with.
    for (const QString &w : words)
        QCOMPARE(base.scalar("SELECT TART_CODE FROM TART WHERE TART_CODE = ?", {otherCase(w)}).toString(), w);
}

// Sorting with the base letters changes no equality: the case of a letter never counts,
// its accents always do.
void tst_database::equalityKeepsAccents_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<bool>("equal");
    QTest::newRow("accent") << "ecrou" << "écrou" << false;
    QTest::newRow("accent, other case") << "Ecrou" << "ÉCROU" << false;
    QTest::newRow("case") << "ÉCROU" << "écrou" << true;
    // Sorting treats œ as oe, but that is a matter of place: as values the two words stay
    // different.
    QTest::newRow("ligature") << "oeil" << "œil" << false;
    QTest::newRow("ligature case") << "Œil" << "œIL" << true;
    QTest::newRow("ß") << "strasse" << "straße" << false;
    QTest::newRow("ASCII") << "Vis M6" << "vis m6" << true;
}

void tst_database::equalityKeepsAccents()
{
    QFETCH(QString, stored);
    QFETCH(QString, sought);
    QFETCH(bool, equal);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {stored});
    // Three judges must agree on each pair: the comparison in a statement, compareText() and the
    // unique index. If they differed, code that merges sorted rows would pair other rows than the
    // engine does.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = ?", {sought}).toLong(), equal ? 1 : 0);
    QCOMPARE(Database::compareText(stored, sought) == 0, equal);
    // Where the words are equal, the second insertion hits the primary key; where they differ, it
    // must pass, and errorOf() gives 0.
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {sought}); }),
             equal ? err::DuplicateKey : 0);
}

// A file whose indexes an earlier build sorted (accented letters after z) has them rebuilt
// when it is opened for writing, once, keeping the rest of its user version; opened read
// only, it is left as it is. The same for a file attached to another one's connection.
void tst_database::oldTextOrderIsReindexed_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("attached");
    QTest::newRow("read and write") << false << false;
    QTest::newRow("read only") << true << false;
    QTest::newRow("attached") << false << true;
    QTest::newRow("attached read only") << true << true;
}

void tst_database::oldTextOrderIsReindexed()
{
    QFETCH(bool, readOnly);
    const QStringList words{"zinc", "Écrou", "eau", "Étau", "œillet", "abc", "élan", "fer", "ecrou", "Zèbre", "oeuf", "mur"};
    created().close();
    // A new file carries 1 << 24, that is 16777216, in its user version. That mark says its
    // indexes follow the present order, and the bits below it stay free for other use.
    QCOMPARE(Database::open(path("base.db")).scalar("PRAGMA user_version").toLong(), qint64(1) << 24);
    {
        // The engine's own NOCASE puts every accented letter after z, as the earlier
        // order did, and knows nothing of versions.
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "earlier-build");
        raw.setDatabaseName(path("base.db"));
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        for (const QString &w : words) {
            q.prepare("INSERT INTO TART (TART_CODE) VALUES (?)");
            q.addBindValue(w);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // Replaces the whole number, so the mark at 1 << 24 is gone and the file looks like an
        // earlier one. The 7 is there to be found again after the rebuilding.
        QVERIFY(q.exec("PRAGMA user_version = 7"));
        q.finish();
        raw.close();
    }
    // Called after the block, because Qt wants no QSqlDatabase or QSqlQuery of a connection left
    // when it is removed.
    QSqlDatabase::removeDatabase("earlier-build");

    QFETCH(bool, attached);
    // The host is made and closed first, as Database::open() refuses a missing file and the host
    // may have to be opened read-only.
    if (attached)
        Database::create(path("host.db")).close();
    // For the attached rows the opening mode is that of the host, and the attached file follows
    // it: attachedFile() is given none.
    const Database host = attached ? Database::open(path("host.db"), readOnly) : Database();
    Database base = attached ? host.attachedFile(path("base.db"), "old") : Database::open(path("base.db"), readOnly);
    const QString schema = attached ? "old." : "";
    if (readOnly) {
        QVERIFY(base.scalar("PRAGMA " + schema + "integrity_check").toString() != "ok"); // the rows are out of order
        // Still 7: a read-only opening has neither rebuilt the indexes nor set the mark.
        QCOMPARE(base.scalar("PRAGMA " + schema + "user_version").toLong(), 7);
        return;
    }
    QCOMPARE(base.scalar("PRAGMA " + schema + "integrity_check").toString(), QString("ok"));
    // The mark is added to what was there: 16777216 with 7 gives 16777223.
    QCOMPARE(base.scalar("PRAGMA " + schema + "user_version").toLong(), (qint64(1) << 24) | 7);
    for (const QString &w : words)
        QCOMPARE(base.scalar("SELECT TART_CODE FROM TART WHERE TART_CODE = ?", {otherCase(w)}).toString(), w);
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return Database::compareText(a, b) < 0; });
    QStringList read;
    // A search from "e" onwards makes the engine find its starting place in the index and read on
    // in order, which gives the right list when the entries lie where the comparison expects them.
    Query q = base.query("SELECT TART_CODE FROM TART WHERE TART_CODE >= ? ORDER BY TART_CODE", {"e"});
    while (q.next())
        read.append(q.value(0).toString());
    // In sorted order "abc" is the first word and the one below "e", so the result is the sorted
    // list without its head.
    QCOMPARE(read, sorted.mid(1)); // all but "abc"
}

// A text longer than its field is refused whatever writes it, and nothing is written.
void tst_database::textWidth_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("written");

    const QString full = QString(20, u'x');
    const QString over = QString(21, u'x');
    // Four ways of writing, each once at the width of 20 and once a character beyond it.
    for (const char *how : {"insert", "update", "literal", "rows"}) {
        QTest::newRow(qPrintable(QString(how) + " at the width")) << how << full << true;
        QTest::newRow(qPrintable(QString(how) + " one over")) << how << over << false;
    }
    QTest::newRow("accented letters count once") << "insert" << QString(20, u'é') << true;
    QTest::newRow("accented, one over") << "update" << QString(21, u'É') << false;
    // Each sign takes two QChars, so the text has a size of 40 in Qt, yet it counts as 20
    // characters and fits.
    QTest::newRow("a surrogate pair is one character") << "insert" << QString("𝄞").repeated(20) << true;
}

void tst_database::textWidth()
{
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(bool, written);
    Database base = created();
    // The row the "update" case changes; in the other cases it shows that a refusal leaves
    // existing rows alone.
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A1')");
    QString quoted = value;
    // A quote inside an SQL literal is written twice, otherwise it would end the literal.
    quoted.replace("'", "''");
    try {
        if (how == "insert")
            base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {value});
        else if (how == "update")
            base.execute("UPDATE TART SET TART_CODE = ? WHERE TART_CODE = 'A1'", {value});
        else if (how == "literal")
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('" + quoted + "')");
        else
            base.insertRows("TART", {"TART_CODE", "TART_NUM"}, {{"B1", 1}, {value, 2}});
        // Reached when nothing was thrown, which is right just for the rows expected to be
        // written.
        QVERIFY(written);
    } catch (const Error &e) {
        QVERIFY2(!written, qPrintable(e.description()));
        QCOMPARE(e.number(), err::FieldTooSmall);
        // The message has to name the field and its width, so that whoever reads it knows which
        // entry to shorten.
        QVERIFY(e.description().contains("'TART_CODE'"));
        QVERIFY(e.description().contains("20 characters"));
    }
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = ?", {value}).toLong(), written ? 1 : 0);
    // Counts A1 and what was added: an update leaves 1, two accepted rows make 3, a single
    // insertion adds 1. A refused run of rows falls under 1 + written, which is 1 with written
    // false, and so proves that B1 was undone.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), how == "update" ? 1 : how == "rows" && written ? 3 : 1 + written);
}

void tst_database::textWidthOfCopiesAndNewFields()
{
    Database base = created();
    base.addField("TART", text("TART_REF", 3));
    // A field added later holds its width as those of the created table do: 'ABCD' has four
    // characters for a width of 3.
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE, TART_REF) VALUES ('a', 'ABCD')"); }),
             err::FieldTooSmall);
    base.execute("INSERT INTO TART (TART_CODE, TART_REF) VALUES ('a', 'ABC')");
    Database dest = Database::create(path("local.db"));
    base.copyTablesTo({"TART"}, dest);
    // The copy keeps the width too: eleven letters for the 10 of TART_FAM. The table holds one row
    // by then, so the update has something to refuse.
    QCOMPARE(errorOf([&] { dest.execute("UPDATE TART SET TART_FAM = ?", {"ABCDEFGHIJK"}); }), err::FieldTooSmall);
    QCOMPARE(dest.scalar("SELECT TART_REF FROM TART").toString(), QString("ABC"));
}

// A field given another width keeps the table's rows in their order, its indexes, its
// defaults and its counter, and holds its new width; a refusal leaves the table whole.
void tst_database::textWidthChanged_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("error");
    // Both names are given in small letters here, to show that neither lookup depends on case.
    QTest::newRow("widened") << "tart" << "tart_code" << 25 << 0;
    // The rows hold the default 'STD', three letters, which just fits the new width.
    QTest::newRow("narrowed, texts fit") << "TART" << "TART_FAM" << 3 << 0;
    // The codes have two characters, so a width of 1 would cut them; the change is refused
    // instead.
    QTest::newRow("narrowed below a text") << "TART" << "TART_CODE" << 1 << err::FieldTooSmall;
    QTest::newRow("not a text field") << "TART" << "TART_NUM" << 25 << err::NoSuchField;
    QTest::newRow("unknown field") << "TART" << "TART_X" << 25 << err::NoSuchField;
    QTest::newRow("unknown table") << "TX" << "TART_CODE" << 25 << err::NoSuchTable;
}

void tst_database::textWidthChanged()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, size);
    QFETCH(int, error);
    Database base = created();
    // The last digit of the code becomes TART_NUM, and the counter gives 1 to 4 in this order: C3,
    // A1, B2, D4.
    for (const char *code : {"C3", "A1", "B2", "D4"})
        base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES (?, ?)", {code, QString(code).right(1).toInt()});
    // Removes the row with the highest counter. The value 4 is then in no row, and the table has
    // to remember by other means that it was given.
    base.execute("DELETE FROM TART WHERE TART_CODE = 'D4'");
    // Takes the row id with all the fields, so a change in the order of the rows, in a value or in
    // the counter shows in the comparison.
    const auto rows = [&] {
        QStringList out;
        Query q = base.query("SELECT rowid, * FROM TART ORDER BY rowid");
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << q.value(i).toString();
            out << v.join('|');
        }
        return out;
    };
    const auto widths = [&] {
        QStringList out;
        for (const FieldInfo &f : base.fields("TART"))
            out << f.name + ':' + QString::number(f.size);
        return out;
    };
    const QStringList before = rows(), widthsBefore = widths();
    const QList<IndexDef> indexes = base.indexes("TART");
    QCOMPARE(errorOf([&] { base.setFieldSize(table, field, size); }), error);
    QCOMPARE(rows(), before);
    // Nothing but TART may be listed afterwards; a helper table made on the way and left behind
    // would show here, after a success as after a refusal.
    QCOMPARE(base.tableNames(), QStringList{"TART"});
    const QList<IndexDef> after = base.indexes("TART");
    QCOMPARE(after.size(), indexes.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after.at(i).name, indexes.at(i).name);
        QCOMPARE(after.at(i).fields, indexes.at(i).fields);
        QCOMPARE(after.at(i).unique, indexes.at(i).unique);
    }
    QStringList widthsAfter = widthsBefore;
    // Builds the expected list by rewriting one entry: TART_CODE:20 becomes TART_CODE:25. The
    // search ignores case because the field may be given in small letters, and \1 keeps the name
    // as declared.
    if (error == 0)
        widthsAfter.replaceInStrings(QRegularExpression("^(" + field + "):\\d+$",
                                                        QRegularExpression::CaseInsensitiveOption),
                                     "\\1:" + QString::number(size));
    QCOMPARE(widths(), widthsAfter);
    // Makes sure the rewriting above found its entry. Otherwise the list would equal the old one,
    // and a width that had not changed would pass.
    QVERIFY(widthsAfter != widthsBefore || error != 0);
    if (error != 0)
        return;
    // A text of exactly the new width is taken, and one character more is refused: the new limit
    // is enforced, not just declared.
    const QString fits(size, u'x');
    base.execute(QString("INSERT INTO TART (%1, TART_NUM) VALUES (?, 9)").arg(field), {fits});
    QCOMPARE(errorOf([&] { base.execute(QString("UPDATE TART SET %1 = ?").arg(field), {fits + 'x'}); }),
             err::FieldTooSmall);
    // The counter goes on after its highest number ever given, the default still applies.
    QCOMPARE(base.scalar("SELECT TART_ID FROM TART WHERE TART_NUM = 9").toLong(), 5);
    // A1 already has the number 1, so the unique index on TART_NUM must still refuse it.
    QCOMPARE(errorOf([&] { base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('E5', 1)"); }),
             err::DuplicateKey);
}

// A whole-number field made a double keeps the rows, their order, the indexes and the
// counter, and then keeps fractions; the counter itself is never redeclared.
void tst_database::fieldTypeChanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("error");
    QTest::newRow("whole number to double") << "tart_qte" << 0;
    // The counter is a whole number too, but it is refused with the same error as a field that
    // does not exist.
    QTest::newRow("the counter") << "TART_ID" << err::NoSuchField;
    QTest::newRow("unknown field") << "TART_X" << err::NoSuchField;
}

void tst_database::fieldTypeChanged()
{
    QFETCH(QString, field);
    QFETCH(int, error);
    Database base = created();
    for (const char *code : {"C3", "A1", "B2", "D4"})
        base.execute("INSERT INTO TART (TART_CODE, TART_QTE, TART_NUM) VALUES (?, ?, ?)",
                     {code, QString(code).right(1).toInt(), QString(code).right(1).toInt()});
    base.execute("DELETE FROM TART WHERE TART_CODE = 'D4'");
    const auto rows = [&] {
        QStringList out;
        Query q = base.query("SELECT TART_ID, TART_CODE, TART_QTE FROM TART ORDER BY rowid");
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString() + '|' + QString::number(q.value(2).toDouble());
        return out;
    };
    const QStringList before = rows();
    const auto indexNames = [&] {
        QStringList out;
        for (const IndexDef &i : base.indexes("TART"))
            out << i.name;
        return out;
    };
    const QStringList indexes = indexNames();
    QCOMPARE(errorOf([&] { base.setFieldType("TART", field, FieldType::Double); }), error);
    // Holds for the refused rows as well: an error must leave the data as it was.
    QCOMPARE(rows(), before);
    QCOMPARE(indexNames(), indexes);
    if (error != 0)
        return;
    for (const FieldInfo &f : base.fields("TART"))
        if (f.name == "TART_QTE")
            QCOMPARE(f.type, FieldType::Double);
    base.execute("INSERT INTO TART (TART_CODE, TART_QTE, TART_NUM) VALUES ('E5', 2.5, 5)");
    // A fraction comes back whole, which shows that the column stores doubles and was not merely
    // relabelled.
    QCOMPARE(base.scalar("SELECT TART_QTE FROM TART WHERE TART_CODE = 'E5'").toDouble(), 2.5);
    QCOMPARE(base.scalar("SELECT TART_ID FROM TART WHERE TART_CODE = 'E5'").toLong(), 5); // never 4 again
}

// One statement for many rows gives what each changed; a failure or a row of too few
// values undoes the rows before it.
void tst_database::statementForManyRows()
{
    Database base = created();
    base.insertRows("TART", {"TART_CODE", "TART_NUM"}, {{"A", 1}, {"B", 2}, {"C", 3}});
    // ?1 is the amount and ?2 the code, used twice; a code of '*' makes the condition true for all
    // rows.
    const QString sql = "UPDATE TART SET TART_NUM = TART_NUM + ?1 WHERE TART_CODE = ?2 OR ?2 = '*'";
    // The first row of values changes A alone, the second finds no code "x", the third adds 100 to
    // all three. From 1, 2, 3 that makes 111, 102 and 103.
    QCOMPARE(base.executeRows(sql, {{10, "a"}, {20, "x"}, {100, "*"}}), (QList<int>{1, 0, 3}));
    const auto nums = [&] {
        QList<qint64> out;
        Query q = base.query("SELECT TART_NUM FROM TART ORDER BY TART_CODE");
        while (q.next())
            out << q.value(0).toLong();
        return out;
    };
    QCOMPARE(nums(), (QList<qint64>{111, 102, 103}));
    // The second row lacks the code. The first has valid values for A, and its effect must be gone
    // as well.
    QCOMPARE(errorOf([&] { base.executeRows(sql, {{1, "A"}, {1}}); }), err::ParameterCount);
    // A goes to 112, then C to 0, and B would become 0 too, which the unique index on TART_NUM
    // refuses. The unchanged numbers below show that all three steps were undone.
    QCOMPARE(errorOf([&] { base.executeRows(sql, {{1, "A"}, {-103, "C"}, {-102, "B"}}); }), err::DuplicateKey);
    QCOMPARE(nums(), (QList<qint64>{111, 102, 103}));
    QCOMPARE(base.executeRows(sql, {}), QList<int>{});
    // The statement, kept after those failures, runs again, through either call.
    QCOMPARE(base.executeRows(sql, {{1, "A"}}), QList<int>{1});
    QCOMPARE(base.execute(sql, {2, "B"}), 1);
    // Adding 0 changes no value, yet the row counts as changed, since SQLite counts the rows an
    // update touches and not those that end up different.
    QCOMPARE(base.executeRows(sql, {{0, "C"}}), QList<int>{1});
    QCOMPARE(nums(), (QList<qint64>{112, 104, 103}));
}

// Rows handed one at a time go in in their order, across batches, and a failing row
// leaves none of them, in a transaction of the caller as in their own.
void tst_database::rowsHandedOneByOne_data()
{
    // How many rows are asked for. The names of the table's rows tell how many batches that makes;
    // with 2500 rows, number 2100 falls into the third.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("duplicate"); // the row given the first row's number; -1: none
    QTest::addColumn<bool>("inCaller");
    QTest::newRow("none") << 0 << -1 << false;
    QTest::newRow("one") << 1 << -1 << false;
    QTest::newRow("three batches") << 2500 << -1 << false;
    QTest::newRow("in the caller's transaction") << 2500 << -1 << true;
    QTest::newRow("failure in the third batch") << 2500 << 2100 << false;
    QTest::newRow("failure, caller's transaction") << 2500 << 2100 << true;
}

void tst_database::rowsHandedOneByOne()
{
    QFETCH(int, rows);
    QFETCH(int, duplicate);
    QFETCH(bool, inCaller);
    Database base = created();
    // Makes the values of row i when asked. The codes R0000, R0001 and so on differ in every row,
    // so the one clash comes from TART_NUM: the duplicate row takes the 0 that row 0 already has.
    const auto row = [&](qsizetype i) -> Values {
        return {QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), i == duplicate ? 0 : int(i)};
    };
    const auto insert = [&] { base.insertRows("TART", {"TART_CODE", "TART_NUM"}, rows, row); };
    if (inCaller) {
        Transaction work(base);
        // A row of the caller's own, made before the run. Its -1 keeps it out of the counts below,
        // which look at numbers from 0 up.
        base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('AVANT', -1)");
        if (duplicate < 0)
            insert();
        else
            QCOMPARE(errorOf(insert), err::DuplicateKey);
        work.commit();
        QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = 'AVANT'").toLong(), 1);
    } else if (duplicate < 0) {
        insert();
    } else {
        QCOMPARE(errorOf(insert), err::DuplicateKey);
    }
    const int kept = duplicate < 0 ? rows : 0;
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NUM >= 0").toLong(), kept);
    // Sorted by row id, which follows the order of insertion, so the loop below checks that the
    // batches went in one after the other.
    Query q = base.query(
        QStringLiteral("SELECT TART_CODE, TART_NUM FROM TART WHERE TART_NUM >= 0 ORDER BY %1").arg(db::sql::rowId()));
    for (int i = 0; i < kept; ++i) {
        QVERIFY(q.next());
        // Calling row(i) again gives the expected values: the loop has rows to read just when
        // there is no duplicate.
        QCOMPARE(q.value(0).toString(), row(i).at(0).toString());
        QCOMPARE(q.value(1).toLong(), i);
    }
    QVERIFY(!q.next());
}

// A long list of codes is read in slices the engine takes, each row once, whatever
// placeholders the statement has already had filled.
void tst_database::queryInSlices_data()
{
    QTest::addColumn<int>("codes");
    QTest::addColumn<int>("statements");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    // 500 codes fit into one statement and 1201 take three, so a slice holds between 500 and 600
    // codes.
    QTest::newRow("one slice") << 500 << 1;
    QTest::newRow("three slices") << 1201 << 3;
}

void tst_database::queryInSlices()
{
    QFETCH(int, codes);
    QFETCH(int, statements);
    Database base = created();
    QList<Values> rows;
    QStringList wanted;
    for (int i = 0; i < 1300; ++i) {
        rows.append({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), i});
        // The codes are sought in small letters and stored in capitals, so the lists of the slices
        // must ignore case as well.
        if (i < codes)
            wanted.append(QStringLiteral("c%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    base.insertRows("TART", {"TART_CODE", "TART_NUM"}, rows);
    int seen = 0;
    int runs = 0;
    qint64 sum = 0;
    // arg() fills %1 with the table name and leaves %2 standing; that is the place queryInSlices()
    // fills with the marks of each slice.
    base.queryInSlices(QStringLiteral("SELECT TART_NUM FROM %1 WHERE TART_CODE IN (%2)").arg(base.table("TART")),
                       wanted, [&](Query &q) {
                           // The function is called once per slice with a query of its own, so the
                           // totals are kept outside it. With no codes it is not called at all.
                           ++runs;
                           while (q.next()) {
                               ++seen;
                               sum += q.value(0).toLong();
                           }
                       });
    QCOMPARE(runs, statements);
    QCOMPARE(seen, codes);
    // The numbers of the codes sought run from 0 to codes - 1; for 1201 they add up to 720600.
    // Together with the count, this shows a row read twice in place of another.
    QCOMPARE(sum, qint64(codes) * (codes - 1) / 2);
}

// "?NNN" takes the NNN-th value, as often as it appears; a plain "?" after it the next
// number. Values that do not fit the marks are refused before the engine sees them.
void tst_database::numberedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Values>("params");
    QTest::addColumn<QString>("result"); // empty: refused with `number`
    QTest::addColumn<int>("number");

    QTest::newRow("in order") << "SELECT ?1 || ?2" << Values{"a", "b"} << "ab" << 0;
    QTest::newRow("reversed") << "SELECT ?2 || ?1" << Values{"a", "b"} << "ba" << 0;
    QTest::newRow("repeated") << "SELECT ?1 || ?2 || ?1" << Values{"a", "b"} << "aba" << 0;
    // The second value is given though no mark takes it: the highest number, 3, decides how many
    // are needed.
    QTest::newRow("gap") << "SELECT ?1 || ?3" << Values{"a", "b", "c"} << "ac" << 0;
    // The plain mark follows ?2 and so becomes number 3, which gives b, c, a.
    QTest::newRow("plain after numbered") << "SELECT ?2 || ? || ?1" << Values{"a", "b", "c"} << "bca" << 0;
    // Marks inside a literal or a comment are plain text. One value is enough, and '?1' comes out
    // as written.
    QTest::newRow("in literal and comment") << "SELECT '?1' || ?1 /* ?2 */ -- ?3\n" << Values{"a"} << "?1a" << 0;
    // The one row has the default family 'STD', which "std" finds through the second use of the
    // same value.
    QTest::newRow("in a WHERE") << "SELECT COUNT(*) FROM TART WHERE TART_CODE = ?1 OR TART_FAM = ?1" << Values{"std"} << "1"
                                << 0;
    // The highest number is 2, so a third value has no mark to go to.
    QTest::newRow("surplus value") << "SELECT ?2 || ?1" << Values{"a", "b", "c"} << "" << err::ParameterCount;
    QTest::newRow("missing value") << "SELECT ?1 || ?3" << Values{"a", "b"} << "" << err::ParameterCount;
    // Numbers start at 1; this one and the next are faults in the statement itself and not in the
    // count of values.
    QTest::newRow("?0") << "SELECT ?0" << Values{} << "" << err::Syntax;
    QTest::newRow("beyond the limit") << "SELECT ?99999999999" << Values{"a"} << "" << err::Syntax;
    QTest::newRow("plain, surplus") << "SELECT ?" << Values{"a", "b"} << "" << err::ParameterCount;
    QTest::newRow("plain, missing") << "SELECT ? || ?" << Values{"a"} << "" << err::ParameterCount;
}

void tst_database::numberedParameters()
{
    QFETCH(QString, sql);
    QFETCH(Values, params);
    QFETCH(QString, result);
    QFETCH(int, number);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A1')");
    if (number) {
        // Caught here and not through errorOf(), because the message is checked along with the
        // number. QFAIL returns from the function when nothing is thrown.
        try {
            base.scalar(sql, params);
            QFAIL("not refused");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            QVERIFY(!e.description().isEmpty());
        }
        return;
    }
    QCOMPARE(base.scalar(sql, params).toString(), result);
    // The same marks in a write.
    QCOMPARE(base.execute("UPDATE TART SET TART_NOTE = ?2 || ?1 WHERE TART_CODE = ?3", {"b", "a", "a1"}), 1);
    QCOMPARE(base.scalar("SELECT TART_NOTE FROM TART").toString(), QString("ab"));
}

// Values written in the call ({a, b}) are bound from where they stand, on every road, as
// a list of them is: numbered marks included, and refused when they do not fit the marks.
void tst_database::valuesWrittenInTheCall_data()
{
    QTest::addColumn<int>("given"); // the first of "b", "a", "a1", "x"
    QTest::addColumn<int>("number"); // 0: run

    QTest::newRow("as many as the marks") << 3 << 0;
    QTest::newRow("one missing") << 2 << int(err::ParameterCount);
    QTest::newRow("one too many") << 4 << int(err::ParameterCount);
    QTest::newRow("none") << 0 << int(err::ParameterCount);
}

void tst_database::valuesWrittenInTheCall()
{
    QFETCH(int, given);
    QFETCH(int, number);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A1')");
    // The marks stand in another order than the values, so values bound merely in the order of
    // appearance would give "ba".
    const QString update = "UPDATE TART SET TART_NOTE = ?2 || ?1 WHERE TART_CODE = ?3";
    const QString read = "SELECT ?2 || ?1 FROM TART WHERE TART_CODE = ?3";
    // Takes an initializer_list so that execute(), query() and scalar() are called with the type a
    // braced list has. All three must end with the same error number, or with 0 and the right
    // result.
    const auto check = [&](std::initializer_list<Value> values) {
        QCOMPARE(errorOf([&] { QCOMPARE(base.execute(update, values), 1); }), number);
        QCOMPARE(errorOf([&] {
                     Query q = base.query(read, values);
                     QVERIFY(q.next());
                     QCOMPARE(q.value(0).toString(), QString("ab"));
                 }),
                 number);
        QCOMPARE(errorOf([&] { QCOMPARE(base.scalar(read, values).toString(), QString("ab")); }), number);
    };
    // A braced list has to stand in the source with its length fixed, so each number of values has
    // its own call.
    switch (given) {
    case 0:
        check({});
        break;
    case 2:
        check({"b", "a"});
        break;
    case 3:
        check({"b", "a", "a1"});
        break;
    default:
        check({"b", "a", "a1", "x"});
        break;
    }
    // After a refusal the note is still Null, which reads as an empty text: the update has not
    // run.
    QCOMPARE(base.scalar("SELECT TART_NOTE FROM TART").toString(), number ? QString() : QString("ab"));
}

void tst_database::nullsSortFirstAndCompareFalse()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('B', 2)");
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('A', NULL)");
    // SQLite places Null below all other values, so A, whose number is missing, comes before B
    // with its 2.
    Query q = base.query("SELECT TART_CODE FROM TART ORDER BY TART_NUM");
    QVERIFY(q.next());
    QCOMPARE(q.value("tart_code").toString(), QString("A"));
    // B has the number 2 and is no match. For A, Null <> 2 is neither true nor false, and WHERE
    // keeps true alone.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NUM <> ?", {2}).toLong(), 0);
    // Even the row whose number is Null is not found by "=" with a Null; IS NULL is the test for
    // that.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART WHERE TART_NUM = ?", {Value()}).toLong(), 0);
}

void tst_database::valuesKeepTheirFieldType()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE, TART_ACTIF, TART_VAL, TART_QTE) VALUES (?, ?, ?, ?, ?)",
                 {"A", QDate(2024, 5, 6), true, Value::currency(12.3456), 7});
    // Dates are kept as text in year-month-day order, and typeof() below confirms the storage.
    QCOMPARE(base.scalar("SELECT TART_DATE FROM TART").toString(), QString("2024-05-06"));
    Query q = base.query("SELECT TART_DATE, TART_ACTIF, TART_VAL, TART_QTE, typeof(TART_DATE) FROM TART");
    QVERIFY(q.next());
    // The kind of a value read back comes from the declared type of its field: the engine itself
    // sees text for the date, yet a Date arrives here.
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
    // A statement that gives no row makes scalar() answer Null, not an error.
    QVERIFY(base.scalar("SELECT TART_CODE FROM TART WHERE 0").isNull());
}

void tst_database::defaultsAndCounter()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
    // Removes the row that had received the highest counter, 2. The next one must get 3.
    base.execute("DELETE FROM TART WHERE TART_CODE = 'B'");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
    QCOMPARE(base.scalar("SELECT TART_FAM FROM TART WHERE TART_CODE = 'A'").toString(), QString("STD"));
    // A counter is never given twice, even after a deletion.
    QCOMPARE(base.scalar("SELECT TART_ID FROM TART WHERE TART_CODE = 'C'").toLong(), 3);
}

void tst_database::attachedTables()
{
    {
        // The block closes this connection before the file is attached below, and the table with
        // its row is then read from the file.
        Database other = Database::create(path("other.db"));
        other.createTable({"TTRAD", {text("T_VALEUR", 50)}, {}});
        other.execute("INSERT INTO TTRAD VALUES ('Bonjour')");
    }
    Database base = created();
    base.attach(path("other.db"), "BDTRAD");
    // The attached table compares text without regard to case, as the tables of the main file do.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM BDTRAD.TTRAD WHERE T_VALEUR = 'BONJOUR'").toLong(), 1);
    base.detach("BDTRAD");
    QCOMPARE(errorOf([&] { base.scalar("SELECT COUNT(*) FROM BDTRAD.TTRAD"); }), err::NoSuchTable);
    QCOMPARE(errorOf([&] { base.attach(path("none.db"), "X"); }), err::FileNotFound);
    // SQLite would make a missing file when attaching it, so the refusal has to come before that.
    QVERIFY(!QFile::exists(path("none.db")));
}

void tst_database::copyTablesTo()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE) VALUES ('a', '2024-01-02')");
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('b')");
    Database dest = Database::create(path("local.db"));
    // Named by its path here while dest is already open on it; dest must see the new table without
    // being opened again.
    base.copyTablesTo({"TART"}, path("local.db"));
    QCOMPARE(dest.tableNames(), QStringList{"TART"});
    QCOMPARE(dest.scalar("SELECT COUNT(*) FROM TART").toLong(), 2);
    // The copy brings the fields with their types and widths and the rows, but not the indexes,
    // not even the primary key.
    QCOMPARE(dest.indexes("TART").size(), 0);
    const QList<FieldInfo> fields = dest.fields("TART");
    QCOMPARE(fields.size(), articles().fields.size());
    QCOMPARE(fields[1].type, FieldType::Text);
    QCOMPARE(fields[1].size, 20);
    // 'a' is found as 'A': comparing without case belongs to the column and came over with it.
    QCOMPARE(dest.scalar("SELECT COUNT(*) FROM TART WHERE TART_CODE = 'A'").toLong(), 1);
    QCOMPARE(dest.scalar("SELECT TART_DATE FROM TART WHERE TART_CODE = 'a'").kind(), Value::Kind::Date);
    // A failing copy (the table is there already) leaves the destination as it was.
    base.createTable({"TNEW", {text("TNEW_X", 5)}, {}});
    // TNEW could be copied and stands first in the list; TART then fails because it exists. The
    // list of tables below shows that TNEW was taken back.
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TNEW", "TART"}, path("local.db")); }), err::General);
    QCOMPARE(dest.tableNames(), QStringList{"TART"});
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TART"}, path("none.db")); }), err::FileNotFound);
    // Tables without rows alone: made with their declared fields, nothing left attached.
    Database second = Database::create(path("second.db"));
    base.copyTablesTo({"tnew"}, second);
    // The new table has the spelling given in the call, not that of its source.
    QCOMPARE(second.tableNames(), QStringList{"tnew"});
    QCOMPARE(second.fields("TNEW").value(0).size, 5);
    // The list of data bases holds the main file alone, so the source attached for the copying has
    // been let go.
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM pragma_database_list").toLong(), 1);
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TNONE"}, second); }), err::NoSuchTable);
    QCOMPARE(second.tableNames(), QStringList{"tnew"});
}

// The source file is named to the engine as a URI: characters that mean something there
// are still those of the file's name.
void tst_database::copyFromAnyFileName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "plain";
    QTest::newRow("blank and accent") << "données 1";
    QTest::newRow("URI marks") << "a?b#c%20d&e=f";
}

void tst_database::copyFromAnyFileName()
{
    QFETCH(QString, folder);
    QVERIFY(QDir().mkpath(path(folder)));
    Database source = Database::create(path(folder + "/plan.db"));
    // TMP_A stays empty and TMP_B gets a row, so both kinds of copy are tried with each folder
    // name.
    source.createTable({"TMP_A", {text("A", 5)}, {}});
    source.createTable({"TMP_B", {text("B", 5)}, {}});
    source.execute("INSERT INTO TMP_B VALUES ('b')");
    // The receiving file keeps a plain name: it is the name of the source that is put to the test.
    Database work = Database::create(path("work.db"), Durability::Scratch);
    // The order and the spelling of this list are those expected in the new file.
    source.copyTablesTo({"TMP_B", "tmp_a"}, work);
    QCOMPARE(work.tableNames(), QStringList({"TMP_B", "tmp_a"}));
    QCOMPARE(work.scalar("SELECT B FROM TMP_B").toString(), QString("b"));
    QCOMPARE(work.scalar("SELECT COUNT(*) FROM TMP_A").toLong(), 0);
    QCOMPARE(work.scalar("SELECT COUNT(*) FROM pragma_database_list").toLong(), 1); // the source is detached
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
    // The Database is a temporary that is gone at the end of this line. The query has to keep the
    // connection open by itself, or the loop below would have nothing to read from.
    Query q = Database::open(path("base.db")).query("SELECT TART_NUM FROM TART ORDER BY TART_NUM");
    qint64 sum = 0;
    int count = 0;
    while (q.next()) {
        sum += q.value("TART_NUM").toLong();
        ++count;
    }
    QCOMPARE(count, 500);
    // The numbers 0 to 499 add up to 124750.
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
    QCOMPARE(base.scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(base.scalar("PRAGMA synchronous").toLong(), 2); // FULL

    Database scratch = Database::create(path("scratch.db"), Durability::Scratch);
    // A journal kept in memory is a setting of the connection and is not recorded in the file, so
    // an opening must set it again just as a creation does.
    if (reopened) {
        scratch.createTable({"TOLD", {text("TOLD_X", 5)}, {}});
        scratch.close();
        scratch = Database::open(path("scratch.db"), Durability::Scratch);
    }
    QCOMPARE(scratch.scalar("PRAGMA journal_mode").toString(), QString("memory"));
    QCOMPARE(scratch.scalar("PRAGMA synchronous").toLong(), 0); // OFF

    base.copyTablesTo({"TART"}, scratch);
    QCOMPARE(scratch.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
    // With the journal in memory, the copying must not have left a journal file beside the data
    // base.
    QVERIFY(!QFile::exists(path("scratch.db-journal")));
    {
        // No commit: leaving the block takes back 'b', which shows that a journal in memory is
        // enough for undoing.
        Transaction work(scratch);
        scratch.execute("INSERT INTO TART (TART_CODE) VALUES ('b')");
    }
    QCOMPARE(scratch.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
    // The source keeps its own journal and synchronisation after the copy.
    QCOMPARE(base.scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(base.scalar("PRAGMA synchronous").toLong(), 2);
    // Asking for a scratch file does not turn a missing file into a new one.
    QCOMPARE(errorOf([&] { Database::open(path("none.db"), Durability::Scratch); }), err::FileNotFound);
    // A default-made Database is closed and cannot receive a copy.
    QCOMPARE(errorOf([&] { base.copyTablesTo({"TART"}, Database()); }), err::General);
}

void tst_database::pagesKeptInMemory_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("scratch");
    QTest::newRow("durable") << false << false;
    QTest::newRow("read only") << true << false;
    QTest::newRow("scratch") << false << true;
}

// Every file of a connection, attached ones included, keeps up to 64 MB of pages, and the
// connection's temporary files stay in memory, whatever the file's writing.
void tst_database::pagesKeptInMemory()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, scratch);
    created().close();
    m_folder.create("autre.db", {"TAUT", {text("TAUT_X", 5)}, {}}).close();
    // The scratch and read-only openings are separate calls. The table of cases has no row with
    // both set.
    const Database base = scratch    ? Database::open(path("base.db"), Durability::Scratch)
                                     : Database::open(path("base.db"), readOnly);
    const Database autre = base.attachedFile(path("autre.db"), "autre");
    QCOMPARE(base.scalar("PRAGMA temp_store").toLong(), 2); // MEMORY
    // SQLite reads a negative cache size as KiB: 65536 of them are 64 MiB. A positive number would
    // count pages.
    QCOMPARE(base.scalar("PRAGMA main.cache_size").toLong(), -65536);
    // The setting belongs to each file and not to the connection, so an attached file has to be
    // given it separately.
    QCOMPARE(base.scalar("PRAGMA autre.cache_size").toLong(), -65536);
}

void tst_database::transactionRollsBack()
{
    Database base = created();
    {
        // Leaving the block without commit() makes the destructor undo the insertion.
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    }
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 0);
    try {
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        // The exception leaves the try block and destroys the transaction before commit() is
        // reached, so the valid first row goes too.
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
    // A second connection sees committed rows alone, so the row it counts is really in the file.
    Database other = Database::open(path("base.db"));
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
}

void tst_database::nestedTransaction()
{
    Database base = created();
    {
        Transaction outer(base);
        QVERIFY(!outer.nested());
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        {
            // Ends without commit: B is undone, while A from the outer transaction stays, and the
            // outer one can go on.
            Transaction inner(base);
            QVERIFY(inner.nested());
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
        }
        {
            Transaction kept(base);
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
            // Confirms C towards the outer transaction; it reaches the file with the outer commit.
            kept.commit();
        }
        outer.commit();
    }
    // The inner SELECT puts the codes in order before they are joined, so the text does not depend
    // on how the rows lie in the table.
    QCOMPARE(base.scalar("SELECT group_concat(TART_CODE) FROM (SELECT TART_CODE FROM TART ORDER BY 1)").toString(),
             QString("A,C"));
    // A new transaction after them is an outer one again.
    Transaction next(base);
    QVERIFY(!next.nested());
}

void tst_database::readTransaction()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    Database other = Database::open(path("base.db"));
    {
        ReadTransaction reads(base);
        // holds() tells whether this object has the lock itself; it is false when an outer
        // transaction already covers the reads.
        QVERIFY(reads.holds());
        QVERIFY(!base.inTransaction()); // a writer would not be nested in it
        QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 1);
    }
    // With a rollback journal, a reader's lock would keep this write from being completed, so it
    // must have gone with the block above.
    other.execute("INSERT INTO TART (TART_CODE) VALUES ('B')"); // the file is free again
    {
        Transaction work(base);
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
        {
            ReadTransaction reads(base); // inside a unit of work: it adds nothing
            QVERIFY(!reads.holds());
            // A and B are in the file, and C is seen before its commit because the reading is done
            // on the writer's own connection.
            QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 3);
        }
        // The end of the inner read transaction must not close the unit of work around it.
        QVERIFY(base.inTransaction());
        work.commit();
    }
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM TART").toLong(), 3);
    // One over another file of the same connection adds nothing either, and both end clean.
    Database::create(path("autre.db")).createTable(TableDef{"TAUTRE", {text("TAUTRE_CODE", 10)}, {}});
    const Database attache = base.attachedFile(path("autre.db"), "autre");
    {
        // Declared first and so destroyed last: the outer object, which has the lock, ends after
        // the one that adds nothing.
        ReadTransaction reads(base);
        ReadTransaction more(attache);
        QVERIFY(reads.holds());
        QVERIFY(!more.holds()); // the outer one holds the connection's locks
        QCOMPARE(attache.scalar("SELECT COUNT(*) FROM TAUTRE").toLong(), 0);
    }
    // Succeeds if neither of the two read transactions has left a lock on base.db.
    other.execute("INSERT INTO TART (TART_CODE) VALUES ('D')");
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 4);
}

// A question lets the reads' lock go: another station writes while the user answers, and
// the reads after the question go on, each under its own lock.
void tst_database::readTransactionEndsBeforeAQuestion()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    Database other = Database::open(path("base.db"));
    // Scripted prompts stand in for the user, so that the message below returns without anyone to
    // answer it.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    // Runs on each way out of the function, a failed check included, so the scripted prompts do
    // not reach the next test.
    const auto restore = qScopeGuard([] { ui::setPrompts(nullptr); });
    {
        ReadTransaction reads(base);
        QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 1); // the file's lock is held
        // Showing a message is what ends the open read transaction; the object reads stays alive
        // but no longer holds anything.
        ui::msg("Continuer ?");
        QVERIFY(!reads.holds()); // let go: a caller that reads on takes another one
        other.execute("INSERT INTO TART (TART_CODE) VALUES ('B')"); // would wait for the lock
        // The reading after the message sees the row the other station has just added, since it no
        // longer belongs to the earlier view of the file.
        QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 2);
        {
            ReadTransaction again(base); // begins afresh: the first one has ended
            QVERIFY(again.holds());
            QCOMPARE(base.scalar("SELECT COUNT(*) FROM TART").toLong(), 2);
        }
        // Possible because the lock of again ended with its block, while reads still exists
        // without one.
        other.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
    }
    // The first one ends without a second commit; the connection is free for a writer.
    Transaction work(base);
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('D')");
    work.commit();
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM TART").toLong(), 4);
}

void tst_database::engineVersion()
{
    QVERIFY(Database::engineVersion().startsWith("SQLite 3."));
    Database closed;
    QVERIFY(!closed.isOpen());
    // A statement on a Database that was never opened gives an ordinary error and does not touch a
    // missing connection.
    QCOMPARE(errorOf([&] { closed.execute("SELECT 1"); }), err::General);
}

// Two stations on one file: the version read with the rows tells, inside the writer's
// transaction, whether the other station changed them since.
void tst_database::rowVersionSeesOtherStations_data()
{
    QTest::addColumn<QString>("change"); // what the other station does; empty: nothing
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << "" << false;
    // Its family is AUTRE, and the versioned statement reads STD alone.
    QTest::newRow("row outside the set") << "INSERT INTO TART (TART_CODE, TART_FAM) VALUES ('Z', 'AUTRE')" << false;
    QTest::newRow("a value") << "UPDATE TART SET TART_PRIX = 2.5 WHERE TART_CODE = 'B'" << true;
    // B already has 1.5: the version is about the values, not about whether a row was written.
    QTest::newRow("same value again") << "UPDATE TART SET TART_PRIX = 1.5 WHERE TART_CODE = 'B'" << false;
    // 'x' and 'X' are equal to the text columns, but the version tells them apart, since the user
    // would read another text.
    QTest::newRow("letter case") << "UPDATE TART SET TART_NOTE = 'X' WHERE TART_CODE = 'A'" << true;
    QTest::newRow("value to Null") << "UPDATE TART SET TART_PRIX = NULL WHERE TART_CODE = 'B'" << true;
    QTest::newRow("row added") << "INSERT INTO TART (TART_CODE, TART_FAM) VALUES ('C', 'STD')" << true;
    QTest::newRow("row removed") << "DELETE FROM TART WHERE TART_CODE = 'A'" << true;
    // The row comes back with the same values, and its new row id and counter are not among the
    // fields read, so nothing has changed for the reader.
    QTest::newRow("removed and added back")
        << "DELETE FROM TART WHERE TART_CODE = 'A'; INSERT INTO TART (TART_CODE, TART_NOTE) VALUES ('A', 'x')"
        << false;
}

void tst_database::rowVersionSeesOtherStations()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    Database mine = created();
    mine.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES ('A', 'x')");
    mine.execute("INSERT INTO TART (TART_CODE, TART_PRIX) VALUES ('B', 1.5)");
    // The order is fixed, as the same rows read in another order could not be held against the
    // first reading.
    const QString rows = "SELECT TART_CODE, TART_NOTE, TART_PRIX FROM TART WHERE TART_FAM = ? ORDER BY TART_CODE";
    Query q = mine.versionedQuery(rows, {"STD"});
    QStringList read;
    while (q.next())
        read << q.value(0).toString();
    QCOMPARE(read, (QStringList{"A", "B"}));
    // Taken after the loop has reached the end of the rows. The next check shows that it equals a
    // version computed straight from the statement.
    const RowVersion version = q.version();
    QCOMPARE(version, RowVersion::of(mine, rows, {"STD"}));

    Database other = Database::open(path("base.db"));
    // A case may hold two statements. They are run one by one, and an empty text runs none.
    for (const QString &statement : change.split("; ", Qt::SkipEmptyParts))
        other.execute(statement);

    // The check is made inside the writer's transaction, so no other station can change the rows
    // between the check and the writing.
    Transaction write(mine);
    // check() throws when the rows differ from those the version was taken from, and says nothing
    // when they are the same.
    QCOMPARE(errorOf([&] { version.check(mine); }), changed ? err::RecordChanged : 0);
    QCOMPARE(version == RowVersion::of(mine, rows, {"STD"}), !changed);
    RowVersion().check(mine); // none taken: nothing to compare
}

void tst_database::rowVersionNeedsEveryRowRead()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    Query q = base.versionedQuery("SELECT TART_CODE FROM TART ORDER BY TART_CODE");
    QVERIFY(q.next());
    // The one row has been read, but the query does not know yet that it was the last; next() has
    // to answer false first.
    QCOMPARE(errorOf([&] { q.version(); }), err::General);
    QVERIFY(!q.next());
    QVERIFY(!q.version().isNull());
    Query plain = base.query("SELECT TART_CODE FROM TART");
    while (plain.next()) {
    }
    // A query made by query() keeps no version, even when read to its end.
    QCOMPARE(errorOf([&] { plain.version(); }), err::General);
}

void tst_database::sharedWriteTransactionsAreKnown()
{
    Database base = created();
    Database scratch = Database::create(path("scratch.db"), Durability::Scratch);
    QVERIFY(!Transaction::heldOnSharedBase());
    {
        Transaction work(scratch); // a private file holds no other station
        QVERIFY(!Transaction::heldOnSharedBase());
    }
    {
        Transaction outer(base);
        QVERIFY(Transaction::heldOnSharedBase());
        {
            // A nested unit that commits must not clear the mark while the outer one still keeps
            // other stations from writing.
            Transaction inner(base);
            inner.commit();
        }
        QVERIFY(Transaction::heldOnSharedBase());
        outer.commit();
        // The mark falls with the commit itself and not with the end of the object, which comes
        // later.
        QVERIFY(!Transaction::heldOnSharedBase());
    }
    {
        Transaction rolledBack(base);
        QVERIFY(Transaction::heldOnSharedBase());
    }
    QVERIFY(!Transaction::heldOnSharedBase());
    // Still exists when its file is closed. The mark must be cleared by the closing, and the
    // destructor then runs on a transaction that has already ended.
    Transaction left(base);
    base.close(); // closing the file ends its transaction
    QVERIFY(!Transaction::heldOnSharedBase());
}

// The observer sees where each unit of work on a shared file stands: once per outermost
// unit, also when it rolls back before its commit; nested units and scratch files pass none.
void tst_database::unitPointsOfTheOutermostSharedUnit()
{
    Database base = created();
    Database scratch = Database::create(path("scratch.db"), Durability::Scratch);
    QStringList seen;
    setUnitObserver([&](UnitPoint p) {
        // Notes the point with a sign for the state of the connection: "+" inside a transaction,
        // "-" outside. The points passed by a unit on the scratch file would be noted as well.
        seen << (p == UnitPoint::ReadsDone ? "reads" : p == UnitPoint::BeforeWrites ? "writes" : "commit")
                    + QString(base.inTransaction() ? "+" : "-");
    });
    // Declared after the list, so it runs before the list is destroyed; the observer refers to
    // this function's variables and must not outlive them.
    const auto stop = qScopeGuard([] { setUnitObserver(nullptr); });
    {
        Transaction outer(base);
        Transaction inner(base);
        inner.commit();
        outer.commit();
    }
    {
        Transaction rolledBack(base);
    }
    {
        Transaction work(scratch);
        work.commit();
    }
    // The outer unit gives three entries: reads before its transaction begins, writes and commit
    // within it. The one that rolls back stops after two. The nested unit and the one on the
    // scratch file add none.
    QCOMPARE(seen, (QStringList{"reads-", "writes+", "commit+", "reads-", "writes+"}));
}

void tst_database::noJournalStaysAfterALargeWrite()
{
    Database base = created();
    const QString big(256 * 1024, 'n');
    {
        Transaction work(base);
        for (int i = 0; i < 48; ++i) // 12 MB
            base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES (?, ?)", {QString::number(i), big});
        // While the unit is open, the journal lies beside the data base: it is what the changes
        // would be undone from.
        QVERIFY(QFileInfo(path("base.db-journal")).exists());
        work.commit();
    }
    // A write outside a transaction, which gives back nearly all the pages the notes filled; it
    // must not leave a journal either.
    base.execute("UPDATE TART SET TART_NOTE = 'x'");
    QVERIFY(!QFileInfo::exists(path("base.db-journal")));
    // There is no write-ahead log, as the file works with a rollback journal that is deleted at
    // the end of each write.
    QVERIFY(!QFileInfo::exists(path("base.db-wal")));
}

void tst_database::rowIdKeepsTheOrderOfAddition()
{
    Database base = created();
    QList<qint64> ids;
    // Codes in no alphabetical order, so that the order of addition cannot be mistaken for that of
    // the primary key.
    for (const char *code : {"C", "A", "D", "B"}) {
        base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {QString::fromLatin1(code)});
        ids << sql::lastInsertedRow(base);
    }
    // Takes out D, the third one added, by the number noted for it. The other rows must keep their
    // places.
    base.execute("DELETE FROM TART WHERE " + sql::rowId() + " = ?", {ids.at(2)});
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('0')");
    QStringList codes;
    // The argument "t" ties the row id to the alias, as a statement over several tables would
    // need.
    Query q = base.query("SELECT t.TART_CODE FROM TART t ORDER BY " + sql::rowId("t"));
    while (q.next())
        codes << q.value(0).toString();
    // '0' would be first by its code but was added last, so it stands at the end.
    QCOMPARE(codes, (QStringList{"C", "A", "B", "0"}));
    QCOMPARE(base.scalar("SELECT TART_CODE FROM TART WHERE " + sql::rowId() + " = ?", {sql::lastInsertedRow(base)})
                 .toString(),
             QStringLiteral("0"));
}

void tst_database::julianDayReadsBackAsTheDay_data()
{
    QTest::addColumn<Value>("stored");
    QTest::addColumn<QDate>("day"); // invalid: Null
    QTest::newRow("date") << Value(QDate(2024, 3, 15)) << QDate(2024, 3, 15);
    QTest::newRow("leap day") << Value(QDate(2028, 2, 29)) << QDate(2028, 2, 29);
    QTest::newRow("long ago") << Value(QDate(1900, 1, 1)) << QDate(1900, 1, 1);
    // The Julian day changes at noon: midnight lies half a day below the whole number that QDate
    // uses, and 23:59:59 almost half a day above it. Both ends of the day have to give the same
    // number.
    QTest::newRow("late in the day") << Value(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59))) << QDate(2024, 3, 15);
    QTest::newRow("Null") << Value() << QDate();
}

void tst_database::julianDayReadsBackAsTheDay()
{
    QFETCH(Value, stored);
    QFETCH(QDate, day);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE) VALUES ('A', ?)", {stored});
    const Value number = base.scalar("SELECT " + sql::julianDay("TART_DATE") + " FROM TART");
    // A Null date has to stay Null; a number made from it would be read as some real day.
    QCOMPARE(number.isNull(), !day.isValid());
    if (day.isValid())
        QCOMPARE(QDate::fromJulianDay(number.toLong()), day);
}

void tst_database::frenchDateShowsTheDay_data()
{
    QTest::addColumn<Value>("stored");
    QTest::addColumn<QString>("shown"); // null: Null
    // Day before month, each with two digits: the 5th of March is 05/03.
    QTest::newRow("date") << Value(QDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("long ago") << Value(QDate(1900, 12, 31)) << "31/12/1900";
    QTest::newRow("late in the day") << Value(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59))) << "15/03/2024";
    QTest::newRow("Null") << Value() << QString();
}

void tst_database::frenchDateShowsTheDay()
{
    QFETCH(Value, stored);
    QFETCH(QString, shown);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_DATE) VALUES ('A', ?)", {stored});
    const Value text = base.scalar("SELECT " + sql::frenchDate("TART_DATE") + " FROM TART");
    // Compared apart from the text, because QCOMPARE takes a null QString and an empty one for
    // equal.
    QCOMPARE(text.isNull(), shown.isNull());
    QCOMPARE(text.toString(), shown);
}

void tst_database::ignoringCaseComparesAsTextColumns_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("fromOrAfter"); // the start cut from code >= sought
    QTest::newRow("same") << "ABC12" << "ABC" << true << true;
    QTest::newRow("other case") << "abc12" << "ABC" << true << true;
    // The first three characters, ÉCR, equal "écr" once case is left aside.
    QTest::newRow("accented, other case") << "ÉCROU" << "écr" << true << true;
    QTest::newRow("other letters") << "ABD12" << "abc" << false << true;
    QTest::newRow("before") << "abb12" << "ABC" << false << false;
    // By the characters' codes é, 0xE9, would come after f, 0x66; in the order of the text columns
    // it counts as an e and comes before.
    QTest::newRow("accent sorts with its letter") << "écrou" << "f" << false << false;
}

void tst_database::ignoringCaseComparesAsTextColumns()
{
    QFETCH(QString, code);
    QFETCH(QString, sought);
    QFETCH(bool, equal);
    QFETCH(bool, fromOrAfter);
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES (?)", {code});
    // A part cut from a column compares by the text's own order, not the column's.
    const QString debut = QStringLiteral("substr(TART_CODE, 1, ?)");
    // The first value is the length of the cut, the second the text sought, in the order of the
    // two marks.
    const Values params{qint64(sought.size()), sought};
    QCOMPARE(base.scalar("SELECT count(*) FROM TART WHERE " + debut + " = " + sql::ignoringCase("?"), params).toLong(),
             equal ? 1 : 0);
    QCOMPARE(base.scalar("SELECT count(*) FROM TART WHERE " + debut + " >= " + sql::ignoringCase("?"), params).toLong(),
             fromOrAfter ? 1 : 0);
}

void tst_database::largerOfTwoNumbers_data()
{
    QTest::addColumn<Value>("a");
    QTest::addColumn<Value>("b");
    QTest::addColumn<Value>("larger");
    QTest::newRow("first") << Value(2.5) << Value(0.0) << Value(2.5);
    QTest::newRow("second") << Value(-1.5) << Value(0.0) << Value(0.0);
    QTest::newRow("equal") << Value(3.0) << Value(3.0) << Value(3.0);
    // A Null on either side gives Null, not the other number.
    QTest::newRow("Null first") << Value() << Value(1.0) << Value();
    QTest::newRow("Null second") << Value(1.0) << Value() << Value();
}

void tst_database::largerOfTwoNumbers()
{
    QFETCH(Value, a);
    QFETCH(Value, b);
    QFETCH(Value, larger);
    Database base = created();
    // Read from two columns, so the expression works on fields as it would in a real statement.
    base.execute("INSERT INTO TART (TART_CODE, TART_PRIX, TART_POIDS) VALUES ('A', ?, ?)", {a, b});
    const Value v = base.scalar("SELECT " + sql::larger("TART_PRIX", "TART_POIDS") + " FROM TART");
    // Needed beside the comparison of numbers, since a Null read as a double could pass for 0.
    QCOMPARE(v.isNull(), larger.isNull());
    QCOMPARE(v.toDouble(), larger.toDouble());
}

void tst_database::decimalValueOfANumber_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<Value>("value");
    // In binary, 0.3 - 0.1 gives 0.19999999999999998; nine decimals bring it back to 0.2.
    QTest::newRow("a binary difference") << "0.3 - 0.1" << 9 << Value(0.2);
    QTest::newRow("a binary sum") << "0.1 + 0.2" << 9 << Value(0.3);
    QTest::newRow("a tail above one") << "2.0005 - 1.0005" << 9 << Value(1.0);
    // With nine decimals this number has 18 digits, more than a double can carry exactly, and it
    // must still come back unchanged.
    QTest::newRow("near a milliard, kept") << "999999999.9" << 9 << Value(999999999.9);
    QTest::newRow("a half, away from zero") << "-2.5" << 0 << Value(-3.0);
    // Rounded as the decimal it is written as: a half in the fourth place goes up to 10.001.
    QTest::newRow("at the decimals asked") << "10.0005" << 3 << Value(10.001);
    // A whole number keeps its kind, which the test compares along with the value.
    QTest::newRow("an integer") << "7" << 9 << Value(qint64(7));
    QTest::newRow("Null") << "NULL" << 9 << Value();
}

void tst_database::decimalValueOfANumber()
{
    QFETCH(QString, expression);
    QFETCH(int, decimals);
    QFETCH(Value, value);
    Database base = created();
    const Value v = base.scalar("SELECT " + sql::decimalValue(expression, decimals));
    QCOMPARE(v.isNull(), value.isNull());
    QCOMPARE(v.kind(), value.kind());
    // Compared exactly: the decimal's nearest double, not one a few units away.
    QVERIFY2(v.toDouble() == value.toDouble(), qPrintable(QString::number(v.toDouble(), 'g', 17)));
}

void tst_database::offIndexKeepsTheColumnsComparison()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('Écrou')");
    const QString code = sql::offIndex("TART_CODE");
    // An expression built on a column can lose the column's comparison in SQLite. This one has to
    // keep it, so 'éCROU' still finds 'Écrou'.
    QCOMPARE(base.scalar("SELECT count(*) FROM TART WHERE " + code + " = 'éCROU'").toLong(), 1);
    QCOMPARE(base.scalar("SELECT " + code + " FROM TART").toString(), QStringLiteral("Écrou"));
}

void tst_database::exactTextTellsCaseApart()
{
    Database base = created();
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM) VALUES ('abc', 1), ('ABD', 2)");
    // Two families that differ in case alone. The two rows above have the default 'STD', which the
    // grouping below leaves out.
    base.execute("INSERT INTO TART (TART_CODE, TART_NUM, TART_FAM) VALUES ('x', 3, 'abc'), ('y', 4, 'ABC')");
    const QString famille = sql::exactText("TART_FAM");
    QCOMPARE(base.scalar("SELECT count(*) FROM TART WHERE " + famille + " = 'ABC'").toLong(), 1);
    // Grouped by the exact text, 'abc' and 'ABC' make two groups; by the column's own comparison
    // they would make one.
    QCOMPARE(base.scalar("SELECT count(*) FROM (SELECT 1 FROM TART WHERE TART_FAM <> 'STD' GROUP BY " + famille + ")")
                 .toLong(),
             2);
    // By the characters' codes: capitals before small letters.
    QStringList codes;
    Query q = base.query("SELECT TART_CODE FROM TART WHERE TART_NUM <= 2 ORDER BY " + sql::exactText("TART_CODE"));
    while (q.next())
        codes << q.value(0).toString();
    // A is 0x41 and a is 0x61, so "ABD" comes first. With case ignored, "abc" would, since c is
    // before d.
    QCOMPARE(codes, (QStringList{"ABD", "abc"}));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_database)
// The count moves with another connection's commit only: a reader tells from it whether
// the rows it read may have changed.
void tst_database::commitsByOthers()
{
    Database base = created();
    Database other = Database::open(path("base.db"));
    // The number has no meaning by itself: a reader keeps it and later asks whether it is still
    // the same.
    const qint64 avant = base.commitsByOthers();
    base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
    // The connection's own write leaves the count alone, so a station does not take its own
    // changes for those of another.
    QCOMPARE(base.commitsByOthers(), avant);
    other.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
    // Just a difference is asked for, since nothing here settles by how much the count moves.
    QVERIFY(base.commitsByOthers() != avant);
    // An attached file's handle counts the commits to that file, not to the main one.
    Database::create(path("autre.db")).createTable(TableDef{"TAUTRE", {text("TAUTRE_CODE", 10)}, {}});
    const Database attache = base.attachedFile(path("autre.db"), "autre");
    Database autre = Database::open(path("autre.db"));
    // Both counts are taken after the second file has been made and attached, so the changes below
    // come from the two insertions alone.
    const qint64 principal = base.commitsByOthers(), attacheAvant = attache.commitsByOthers();
    autre.execute("INSERT INTO TAUTRE (TAUTRE_CODE) VALUES ('X')");
    QVERIFY(attache.commitsByOthers() != attacheAvant);
    // The commit went to autre.db, so the count of the main file stands still although both are
    // read over one connection.
    QCOMPARE(base.commitsByOthers(), principal);
    const qint64 attacheApres = attache.commitsByOthers();
    // The same the other way round: a commit to base.db moves the main count and leaves that of
    // the attached file as it was.
    other.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
    QVERIFY(base.commitsByOthers() != principal);
    QCOMPARE(attache.commitsByOthers(), attacheApres);
}

#include "tst_database.moc"
