// The table cursor: seeks on a named index, moves in index order (Null keys first,
// descending keys), reading and writing records, and conflicts with another user.

#include "platform/tablecursor.h"
#include "support/tempfolder.h"

#include <QTest>

#include <optional>

using namespace db;
using fixture::errorOf;

namespace {

// The current record as "CODE-LOT", or "-" without one.
QString here(const TableCursor &c)
{
    // The three states without a record are tested first, since reading a field in them raises
    // NoCurrentRecord and would end the test instead of giving "-".
    if (c.eof() || c.bof() || c.noMatch())
        return QStringLiteral("-");
    // The two names are written in different case on purpose: a field is found whatever the case
    // of its name.
    return c.field("tstk_code").toString() + u'-' + c.field("TSTK_LOT").toString();
}

} // namespace

// Each test works on the five records init() creates through m_base. A second user is played by
// opening the same file again with Database::open(file()), which gives a separate connection with
// its own transactions.
class tst_tablecursor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void seek_data();
    void seek();
    void order_data();
    void order();
    void endsAndErrors();
    void editUpdate();
    void addNewKeepsCurrentRecord();
    void removeThenMove();
    void refusedWrites_data();
    void refusedWrites();
    void changedByAnotherUser();
    void changedSinceReadInTransaction_data();
    void changedSinceReadInTransaction();
    void narrowRead_data();
    void narrowRead();
    void writtenRecordStaysCurrent_data();
    void writtenRecordStaysCurrent();
    void ownValuesNotWritten_data();
    void ownValuesNotWritten();
    void everyMixOfOwnAndNewValues();
    void seesOtherUsersWrites();
    void updateInsideTransaction();
    void dateFields();
    void accentedKeys_data();
    void accentedKeys();
    void overLongText_data();
    void overLongText();

private:
    // Declared before m_base, and so destroyed after it: the connection is gone before the folder
    // that holds its file.
    fixture::TempFolder m_folder;
    Database m_base;
    QString file() const { return m_folder.path("stock.db"); }
};

void tst_tablecursor::init()
{
    QVERIFY(m_folder.renew());
    // The records are added in an order that matches none of the indexes, so a cursor ignoring its
    // index shows up. They also carry the awkward cases: a lower-case "b" among capitals, a Null
    // quantity, two Null dates. TSTK_EMPL is required, and TSTK_NIV has a default of 2 although
    // these records all give 0.
    m_base = m_folder.create("stock.db",
                             {"TSTK",
                              {text("TSTK_CODE", 10), integer("TSTK_LOT"), dbl("TSTK_QTE"), date("TSTK_DATE"),
                               {"TSTK_EMPL", FieldType::Text, 5, true}, withDefault(integer("TSTK_NIV"), 2)},
                              {primaryKey({"TSTK_CODE", "TSTK_LOT"}), index("NDX_QTE", {"TSTK_QTE DESC"}),
                               index("NDX_DATE", {"TSTK_DATE", "TSTK_CODE"})}},
                             {{"C", 3, 1.0, "2024-03-01", "E1", 0},
                              {"A", 2, 3.0, Value(), "E1", 0},
                              {"b", 1, Value(), "2024-01-01", "E2", 0},
                              {"A", 1, 5.0, "2024-02-01", "E1", 0},
                              {"C", 1, 7.0, Value(), "E3", 0}});
}

// The primary key order behind these rows is A-1, A-2, b-1, C-1, C-3. A seek may give fewer keys
// than the index has fields, and then every record with that prefix counts as equal to it.
void tst_tablecursor::seek_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<Values>("keys");
    QTest::addColumn<QString>("found"); // "-": no match

    QTest::newRow("= first of a prefix") << "=" << Values{"A"} << "A-1";
    QTest::newRow("= full key") << "=" << Values{"A", 2} << "A-2";
    QTest::newRow("= ignores case") << "=" << Values{"B"} << "b-1";
    // The text "3" is sought in an integer field, so the key has to be converted to the field's
    // type before it is compared.
    QTest::newRow("= number as text") << "=" << Values{"c", "3"} << "C-3";
    QTest::newRow("= missing") << "=" << Values{"Z"} << "-";
    QTest::newRow("= Null") << "=" << Values{Value()} << "-";
    QTest::newRow(">= equal") << ">=" << Values{"b"} << "b-1";
    // "BB" comes after "b" and before "C" when case is ignored, so the next record is C-1.
    QTest::newRow(">= between") << ">=" << Values{"BB"} << "C-1";
    // Both A-1 and A-2 equal the prefix "A" and are passed over. With the full key of the next
    // row, only A-1 is equal and A-2 is found.
    QTest::newRow("> skips equal prefix") << ">" << Values{"A"} << "b-1";
    QTest::newRow("> full key") << ">" << Values{"A", 1} << "A-2";
    QTest::newRow("> past the end") << ">" << Values{"C"} << "-";
    // From above, a prefix gives its last record: A-2, not A-1.
    QTest::newRow("<= last of a prefix") << "<=" << Values{"A"} << "A-2";
    // No record has lot 2 under "C"; the nearest one below is C-1, as C-3 is already past the key.
    QTest::newRow("<= between") << "<=" << Values{"C", 2} << "C-1";
    QTest::newRow("< before prefix") << "<" << Values{"b"} << "A-2";
    QTest::newRow("< before the start") << "<" << Values{"A"} << "-";
}

void tst_tablecursor::seek()
{
    QFETCH(QString, op);
    QFETCH(Values, keys);
    QFETCH(QString, found);
    TableCursor c(m_base, "tstk");
    // Table and index are asked for in lower case, and index() gives back the name as it was
    // declared.
    c.setIndex("primarykey");
    QCOMPARE(c.index(), QString("PrimaryKey"));
    c.seek(op, keys);
    QCOMPARE(c.noMatch(), found == "-");
    QCOMPARE(here(c), found);
    // After a failed seek there is no current record: the cursor does not stay on the one it had
    // before.
    if (found == "-")
        QCOMPARE(errorOf([&] { c.field("TSTK_CODE"); }), err::NoCurrentRecord);
}

void tst_tablecursor::order_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("no index: as added") << "" << QStringList{"C-3", "A-2", "b-1", "A-1", "C-1"};
    QTest::newRow("primary key") << "PrimaryKey" << QStringList{"A-1", "A-2", "b-1", "C-1", "C-3"};
    // The quantities run 7, 5, 3, 1 and then Null: Null counts as the lowest value, so a
    // descending key puts it at the end.
    QTest::newRow("descending, Null last") << "NDX_QTE" << QStringList{"C-1", "A-1", "A-2", "C-3", "b-1"};
    // A-2 and C-1 both have a Null date and are ordered by the index's second field, the code. The
    // dated records follow: January, February, March.
    QTest::newRow("Nulls first") << "NDX_DATE" << QStringList{"A-2", "C-1", "b-1", "A-1", "C-3"};
}

void tst_tablecursor::order()
{
    QFETCH(QString, index);
    QFETCH(QStringList, records);
    TableCursor c(m_base, "TSTK");
    if (!index.isEmpty())
        c.setIndex(index);
    QStringList forward, backward;
    // The loop leaves the cursor past the last record, and the backward loop below starts from
    // there without a new positioning.
    for (c.moveFirst(); !c.eof(); c.moveNext())
        forward << here(c);
    QCOMPARE(forward, records);
    for (c.movePrevious(); !c.bof(); c.movePrevious()) // from the end: the last record
        backward.prepend(here(c));
    QCOMPARE(backward, records);
    c.moveNext(); // from before the start: the first record
    QCOMPARE(here(c), records.first());
    // A seek on a descending index lands in the index's order.
    if (index == "NDX_QTE") {
        // On a descending index ">=" means at or after the key in index order, that is, downwards
        // in value. From 4.0 the first record reached is A-2 with 3.0, not A-1 with 5.0, and the
        // next is C-3 with 1.0.
        c.seek(">=", {4.0});
        QCOMPARE(here(c), QString("A-2"));
        c.moveNext();
        QCOMPARE(here(c), QString("C-3"));
    }
}

void tst_tablecursor::endsAndErrors()
{
    TableCursor c(m_base, "TSTK");
    QCOMPARE(c.recordCount(), 5);
    QCOMPARE(here(c), QString("C-3")); // an opened cursor is on its first record
    QCOMPARE(errorOf([&] { c.field("TSTK_NONE"); }), err::NoSuchField);
    QCOMPARE(errorOf([&] { c.setIndex("NDX_NONE"); }), err::NoSuchIndex);
    // Seeking needs setIndex() first; the failed setIndex() above has left the cursor without an
    // index.
    QCOMPARE(errorOf([&] { c.seek("=", {"A"}); }), err::General); // no index set
    QCOMPARE(errorOf([&] { TableCursor(m_base, "TNONE"); }), err::NoSuchTable);
    c.moveLast();
    // Stepping off the last record is allowed and sets eof; it is the step after that which raises
    // an error.
    c.moveNext();
    QVERIFY(c.eof());
    QCOMPARE(errorOf([&] { c.moveNext(); }), err::NoCurrentRecord);
    QCOMPARE(errorOf([&] { c.field("TSTK_CODE"); }), err::NoCurrentRecord);

    // The records go by plain SQL behind the cursor's back. On an empty table moveFirst() raises
    // nothing, and eof and bof are then both true.
    m_base.execute("DELETE FROM TSTK");
    c.moveFirst();
    QVERIFY(c.eof() && c.bof());
    QCOMPARE(c.recordCount(), 0);
    c.close();
    QVERIFY(!c.isOpen());
}

void tst_tablecursor::editUpdate()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"A", 2});
    const QVariant mark = c.bookmark();
    // A field can be set only between edit() or addNew() and the update() or cancelUpdate() that
    // ends it.
    QCOMPARE(errorOf([&] { c.setField("TSTK_QTE", 1.0); }), err::NotEditing);
    c.edit();
    QCOMPARE(c.editMode(), TableCursor::EditMode::Edit);
    c.setField("tstk_qte", 9.5);
    QCOMPARE(c.field("TSTK_QTE").toDouble(), 9.5); // the edited value, before it is written
    c.update();
    QCOMPARE(c.editMode(), TableCursor::EditMode::None);
    QCOMPARE(here(c), QString("A-2"));
    // Read through SQL rather than the cursor, to show that the value reached the table and not
    // just the cursor's buffer.
    QCOMPARE(m_base.scalar("SELECT TSTK_QTE FROM TSTK WHERE TSTK_CODE = 'A' AND TSTK_LOT = 2").toDouble(), 9.5);

    c.edit();
    c.setField("TSTK_QTE", 1.0);
    // Cancelling goes back to 9.5, the value the earlier update wrote, and not to the 3.0 the
    // record started with.
    c.cancelUpdate();
    QCOMPARE(c.field("TSTK_QTE").toDouble(), 9.5);
    c.moveFirst();
    // The bookmark was taken before the update and still leads to the same record after it.
    c.setBookmark(mark);
    QCOMPARE(here(c), QString("A-2"));
}

void tst_tablecursor::addNewKeepsCurrentRecord()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"b"});
    // While a record is being added, field() reads the new one and not b-1: the code is Null and
    // TSTK_NIV already shows its default.
    c.addNew();
    QVERIFY(c.field("TSTK_CODE").isNull());
    QCOMPARE(c.field("TSTK_NIV").toLong(), 2); // a new record shows its defaults
    c.setField("TSTK_CODE", "D");
    c.setField("TSTK_LOT", 1);
    c.setField("TSTK_EMPL", "E9");
    // Adding doesn't move the cursor: b-1 is current again, and the new record is reached through
    // lastModified(). Since D-1 is last in key order, moving on from it gives eof.
    c.update();
    QCOMPARE(here(c), QString("b-1"));
    QCOMPARE(c.recordCount(), 6);
    c.setBookmark(c.lastModified());
    QCOMPARE(here(c), QString("D-1"));
    QCOMPARE(c.field("TSTK_NIV").toLong(), 2);
    c.moveNext();
    QVERIFY(c.eof());
}

void tst_tablecursor::removeThenMove()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"A", 2});
    // A removed record can't be read, but its place in the index is kept: the next record after
    // A-2 is b-1, and going back from there reaches A-1 directly.
    c.remove();
    QCOMPARE(errorOf([&] { c.field("TSTK_CODE"); }), err::NoCurrentRecord);
    c.moveNext();
    QCOMPARE(here(c), QString("b-1"));
    c.movePrevious();
    QCOMPARE(here(c), QString("A-1"));
    QCOMPARE(c.recordCount(), 4);
}

void tst_tablecursor::refusedWrites_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Value>("empl");
    QTest::addColumn<int>("number");

    // The key fields ignore case, so "a" with lot 1 collides with the existing A-1.
    QTest::newRow("duplicate key, other case") << "a" << Value("E1") << err::DuplicateKey;
    // Z-1 is a free key, which leaves the missing TSTK_EMPL as the reason for the refusal.
    QTest::newRow("Null in required") << "Z" << Value() << err::NullInRequired;
}

void tst_tablecursor::refusedWrites()
{
    QFETCH(QString, code);
    QFETCH(Value, empl);
    QFETCH(int, number);
    TableCursor c(m_base, "TSTK");
    c.addNew();
    c.setField("TSTK_CODE", code);
    c.setField("TSTK_LOT", 1);
    c.setField("TSTK_EMPL", empl);
    // The refusal comes from update(), not from setField(): a Null in a required field and a
    // duplicate key are both accepted into the buffer.
    QCOMPARE(errorOf([&] { c.update(); }), number);
    QCOMPARE(c.editMode(), TableCursor::EditMode::AddNew); // the buffer stays, to be corrected
    c.cancelUpdate();
    QCOMPARE(c.recordCount(), 5);

    TableCursor readOnly(m_base, "TSTK", true);
    // A read-only cursor refuses as soon as addNew() or edit() is called, before any field is
    // given.
    QCOMPARE(errorOf([&] { readOnly.addNew(); }), err::ReadOnly);
    QCOMPARE(errorOf([&] { readOnly.edit(); }), err::ReadOnly);
}

void tst_tablecursor::changedByAnotherUser()
{
    TableCursor mine(m_base, "TSTK");
    mine.setIndex("PrimaryKey");
    mine.seek("=", {"C", 1});
    // The record as read here is what update() will compare with; the other user's write below
    // falls between the two.
    mine.edit();
    mine.setField("TSTK_QTE", 8.0);

    Database other = Database::open(file());
    TableCursor theirs(other, "TSTK");
    theirs.setIndex("PrimaryKey");
    theirs.seek("=", {"C", 1});
    theirs.edit();
    theirs.setField("TSTK_EMPL", "e3"); // only the case changes: still a change
    theirs.update();

    const int number = errorOf([&] { mine.update(); });
    QCOMPARE(number, err::RecordChanged);
    // An error is built from the number alone to ask whether it counts as a conflict, the sort a
    // caller may answer by reading again and retrying.
    QVERIFY(Error(number, {}).isConflict());
    // The refused update must have written nothing: the quantity is still 7.
    QCOMPARE(m_base.scalar("SELECT TSTK_QTE FROM TSTK WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1").toDouble(), 7.0);
    // Re-read and retry, as the procedures do.
    mine.cancelUpdate();
    // The seek reads the record again, with "e3" in it. Without it the update would be compared
    // with the old values and refused once more.
    mine.seek("=", {"C", 1});
    mine.edit();
    mine.setField("TSTK_QTE", 8.0);
    mine.update();
    // The final "8.0e3" holds both changes: the quantity 8.0 from this cursor and the text e3 from
    // the other user.
    QCOMPARE(other.scalar("SELECT TSTK_QTE || TSTK_EMPL FROM TSTK WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1").toString(),
             QString("8.0e3"));
}

// A row read inside the write transaction still open: no other station can have written
// it, and a write of this program in between is lost only if it was to a field the update
// writes, which is then refused. Read in an earlier transaction, the whole row is compared.
void tst_tablecursor::changedSinceReadInTransaction_data()
{
    QTest::addColumn<bool>("sameTransaction"); // else read in a transaction committed since
    QTest::addColumn<bool>("otherStation");    // who writes between the reading and the update
    QTest::addColumn<QString>("between");      // empty: nothing
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("stored"); // TSTK_QTE/TSTK_EMPL after

    const QString empl = "UPDATE TSTK SET TSTK_EMPL = 'e3' WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    const QString qte = "UPDATE TSTK SET TSTK_QTE = 9 WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    QTest::newRow("same, nothing between") << true << false << "" << 0 << "8.0/E3";
    QTest::newRow("same, this program wrote another field") << true << false << empl << 0 << "8.0/e3";
    // The intervening write is to TSTK_QTE, the field the update writes too. Going ahead would
    // silently replace the 9 by 8, so the update is refused and 9 stays.
    QTest::newRow("same, this program wrote the field") << true << false << qte << int(err::RecordChanged) << "9.0/E3";
    QTest::newRow("earlier, nothing between") << false << false << "" << 0 << "8.0/E3";
    QTest::newRow("earlier, another station wrote another field")
        << false << true << empl << int(err::RecordChanged) << "7.0/e3";
    // The same write to another field passes inside one transaction and is refused here: after a
    // commit the whole row is compared, whoever wrote it.
    QTest::newRow("earlier, this program wrote another field")
        << false << false << empl << int(err::RecordChanged) << "7.0/e3";
}

void tst_tablecursor::changedSinceReadInTransaction()
{
    QFETCH(bool, sameTransaction);
    QFETCH(bool, otherStation);
    QFETCH(QString, between);
    QFETCH(int, number);
    QFETCH(QString, stored);
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    Database other = Database::open(file());
    // An optional, because the transaction begins at one of two moments: before the reading, or
    // after the write in between. Declared out here, it stays open until the commit at the end in
    // both cases.
    std::optional<Transaction> work;
    if (sameTransaction)
        work.emplace(m_base);
    {
        // When the outer transaction is already open, this one is nested and its commit leaves the
        // outer one running. Otherwise the commit really ends the transaction in which the record
        // was read.
        Transaction reading(m_base);
        c.seek("=", {"C", 1});
        reading.commit();
    }
    // In the rows with one transaction the writer is m_base itself, since SQLite lets no second
    // connection write while the first one holds the write lock.
    if (!between.isEmpty())
        (otherStation ? other : m_base).execute(between);
    if (!work)
        work.emplace(m_base);
    c.edit();
    c.setField("TSTK_QTE", 8.0);
    // errorOf() gives 0 when nothing is raised, which is how the rows with number 0 expect
    // success.
    QCOMPARE(errorOf([&] { c.update(); }), number);
    // Committed even after a refused update, so that the other connection sees what the
    // transaction wrote before it. A Transaction that ends without commit() is undone, and the 9.0
    // expected in one row would be lost.
    work->commit();
    QCOMPARE(other.scalar("SELECT TSTK_QTE || '/' || TSTK_EMPL FROM TSTK WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1").toString(),
             stored);
}

// A cursor reading only some fields: another is read when asked for or written, as the
// row stands then; an update compares every field held, so that another station's change
// of one read is caught, while a change of one nobody here read or wrote is not a conflict.
void tst_tablecursor::narrowRead_data()
{
    QTest::addColumn<QString>("before");   // asked for before the other station writes ("": none)
    QTest::addColumn<QString>("between");  // what the other station writes ("": nothing)
    QTest::addColumn<QString>("after");    // asked for after it
    QTest::addColumn<QString>("written");  // the field given 8 (TSTK_QTE) or "E5" (TSTK_EMPL)
    QTest::addColumn<QString>("afterSet"); // what the other station writes once it is set
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("stored"); // TSTK_QTE/TSTK_EMPL after

    const QString empl = "UPDATE TSTK SET TSTK_EMPL = 'e3' WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    const QString qte = "UPDATE TSTK SET TSTK_QTE = 9 WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    const QString niv = "UPDATE TSTK SET TSTK_NIV = 4 WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    const int changed = err::RecordChanged;
    QTest::newRow("nothing between") << "" << "" << "" << "TSTK_QTE" << "" << 0 << "8.0/E3";
    QTest::newRow("a field read changed") << "" << qte << "" << "TSTK_QTE" << "" << changed << "9.0/E3";
    // The conflict is on a field read, not on the one written: TSTK_QTE was read as 7 and is now
    // 9, so writing TSTK_EMPL is refused too.
    QTest::newRow("a field read changed, another written") << "" << qte << "" << "TSTK_EMPL" << "" << changed << "9.0/E3";
    // TSTK_EMPL was neither read nor written here, so its change goes unnoticed and survives
    // beside the new quantity: 8.0/e3.
    QTest::newRow("a field not read changed") << "" << empl << "" << "TSTK_QTE" << "" << 0 << "8.0/e3";
    // The same change as above becomes a conflict once the field has been asked for, because its
    // value E3 is now among those compared.
    QTest::newRow("a field asked for changed since") << "TSTK_EMPL" << empl << "" << "TSTK_QTE" << "" << changed << "7.0/e3";
    QTest::newRow("another field asked for changed since") << "TSTK_NIV" << niv << "" << "TSTK_QTE" << "" << changed << "7.0/E3";
    // Asked for after the change, the field is read as e3, which is what the row still holds at
    // the update: no conflict.
    QTest::newRow("a field asked for after the change") << "" << empl << "TSTK_EMPL" << "TSTK_QTE" << "" << 0 << "8.0/e3";
    // Setting a field not yet read first takes its present value, e3, for the comparison. The row
    // still holds it at the update, so E5 is written.
    QTest::newRow("a field set after the change") << "" << empl << "" << "TSTK_EMPL" << "" << 0 << "7.0/E5";
    // Here TSTK_EMPL is taken as E3 when it is set and changed to e3 afterwards, so the update
    // finds a difference and is refused.
    QTest::newRow("a field set changed since") << "" << "" << "" << "TSTK_EMPL" << empl << changed << "7.0/e3";
}

void tst_tablecursor::narrowRead()
{
    QFETCH(QString, before);
    QFETCH(QString, between);
    QFETCH(QString, after);
    QFETCH(QString, written);
    QFETCH(QString, afterSet);
    QFETCH(int, number);
    QFETCH(QString, stored);
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    // The second name is no field of the table: setReadFields() passes over it without an error.
    c.setReadFields({"TSTK_QTE", "TSTK_NOSUCH"});
    c.seek("=", {"C", 1});
    QCOMPARE(c.field("TSTK_QTE").toDouble(), 7.0);
    Database other = Database::open(file());
    // A field read on demand is the row's as it stands, whatever was read before.
    const auto asked = [&](const QString &name) {
        if (name.isEmpty())
            return;
        // A new cursor on the other connection each time, so the reference is the row as it stands
        // at that moment. A failed QCOMPARE leaves just this lambda.
        TableCursor fresh(other, "TSTK");
        fresh.setIndex("PrimaryKey");
        fresh.seek("=", {"C", 1});
        QCOMPARE(c.field(name), fresh.field(name));
    };
    asked(before);
    if (!between.isEmpty())
        other.execute(between);
    asked(after);
    c.edit();
    c.setField(written, written == "TSTK_QTE" ? Value(8.0) : Value("E5"));
    if (!afterSet.isEmpty())
        other.execute(afterSet);
    QCOMPARE(errorOf([&] { c.update(); }), number);
    QCOMPARE(other.scalar("SELECT TSTK_QTE || '/' || TSTK_EMPL FROM TSTK WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1").toString(),
             stored);
    if (number != 0)
        return;
    // The record written stays current, every field as the file holds it.
    TableCursor fresh(other, "TSTK");
    fresh.setIndex("PrimaryKey");
    fresh.seek("=", {"C", 1});
    // Among these are fields the cursor never read before the update. They too must now match what
    // a full cursor finds in the file.
    for (const char *name : {"TSTK_CODE", "TSTK_LOT", "TSTK_QTE", "TSTK_DATE", "TSTK_EMPL", "TSTK_NIV"})
        QCOMPARE(c.field(name), fresh.field(name));
}

// After an update the record written is current, its fields as the data base gives them,
// whether or not it had to be read back.
void tst_tablecursor::writtenRecordStaysCurrent_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Value>("given");
    QTest::addColumn<bool>("inTransaction");

    QTest::newRow("number") << "TSTK_QTE" << Value(2.5) << false;
    QTest::newRow("number, in a transaction") << "TSTK_QTE" << Value(2.5) << true;
    QTest::newRow("text") << "TSTK_EMPL" << Value("e9") << true;
    // The values given in these rows are not of the field's own type. The number 12 in a text
    // field must read back as text, and the text "7" below as a number, just as a cursor reading
    // the row anew gives them.
    QTest::newRow("number in a text field") << "TSTK_EMPL" << Value(12) << true;
    QTest::newRow("text in a number field") << "TSTK_NIV" << Value("7") << true;
    QTest::newRow("text in a decimal field") << "TSTK_QTE" << Value("7") << false;
    QTest::newRow("day") << "TSTK_DATE" << Value(QDate(2024, 6, 1)) << true;
    QTest::newRow("Null") << "TSTK_QTE" << Value() << true;
}

void tst_tablecursor::writtenRecordStaysCurrent()
{
    QFETCH(QString, field);
    QFETCH(Value, given);
    QFETCH(bool, inTransaction);
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    std::optional<Transaction> work;
    if (inTransaction)
        work.emplace(m_base);
    c.seek("=", {"A", 2});
    c.edit();
    c.setField(field, given);
    c.update();
    // On the same connection, so that it sees the update even in the rows whose transaction is
    // still open. That transaction is never committed and is undone when the test ends.
    TableCursor fresh(m_base, "TSTK");
    fresh.setIndex("PrimaryKey");
    fresh.seek("=", {"A", 2});
    for (const char *name : {"TSTK_CODE", "TSTK_LOT", "TSTK_QTE", "TSTK_DATE", "TSTK_EMPL", "TSTK_NIV"}) {
        // Kinds are compared before values: a cursor that kept the value as it was given,
        // unconverted, would differ here.
        QCOMPARE(int(c.field(name).kind()), int(fresh.field(name).kind()));
        QCOMPARE(c.field(name), fresh.field(name));
    }
    // The next write compares with the record as it now is.
    c.edit();
    // A key field is changed in this second update. The record must move from A-2 to A-4: the
    // count stays 5 and the new key is found.
    c.setField("TSTK_LOT", 4);
    c.update();
    QCOMPARE(fresh.recordCount(), 5);
    fresh.seek("=", {"A", 4});
    QVERIFY(!fresh.noMatch());
}

// A field given the value the record holds is not written again (an indexed one would
// have its index entries written anew), and a record given back only its own values is not
// written at all; those fields are still compared with what was read, so that another
// station's change in between is still refused.
void tst_tablecursor::ownValuesNotWritten_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<QString>("between"); // run by another station after the reading; empty: nothing
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("written"); // the file changed
    QTest::addColumn<QString>("stored"); // TSTK_QTE/TSTK_EMPL/TSTK_NIV/TSTK_DATE after

    const QStringList qte{"TSTK_QTE"}, empl{"TSTK_EMPL"};
    const QString otherQte = "UPDATE TSTK SET TSTK_QTE = 9 WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1";
    QTest::newRow("own number") << qte << Values{7.0} << false << "" << 0 << false << "7.0/E3/0/-";
    QTest::newRow("own number, in a transaction") << qte << Values{7.0} << true << "" << 0 << false << "7.0/E3/0/-";
    // A whole 7 given to a field holding 7.0 is its own value, though the two differ in type.
    QTest::newRow("own whole number") << qte << Values{7} << false << "" << 0 << false << "7.0/E3/0/-";
    QTest::newRow("own text") << empl << Values{"E3"} << false << "" << 0 << false << "7.0/E3/0/-";
    QTest::newRow("own key") << QStringList{"TSTK_CODE", "TSTK_LOT"} << Values{"C", 1} << true << "" << 0 << false
                             << "7.0/E3/0/-";
    QTest::newRow("own Null") << QStringList{"TSTK_DATE"} << Values{Value()} << false << "" << 0 << false
                              << "7.0/E3/0/-";
    // A change of case alone is a new value and gets written, even though keys and seeks treat the
    // two texts as equal.
    QTest::newRow("text of another case") << empl << Values{"e3"} << false << "" << 0 << true << "7.0/e3/0/-";
    QTest::newRow("own value and a new one") << QStringList{"TSTK_QTE", "TSTK_EMPL"} << Values{7.0, "E9"} << true << ""
                                             << 0 << true << "7.0/E9/0/-";
    QTest::newRow("new value and an own one") << QStringList{"TSTK_QTE", "TSTK_EMPL"} << Values{6.5, "E3"} << false
                                              << "" << 0 << true << "6.5/E3/0/-";
    // The text "5" is a new value here because the record holds 0.
    QTest::newRow("text in a number field") << QStringList{"TSTK_NIV"} << Values{"5"} << false << "" << 0 << true
                                            << "7.0/E3/5/-";
    // Nothing would be written, since 7 is what was read, yet the row now holds 9: the update is
    // refused instead of being passed over as having nothing to do.
    QTest::newRow("own number, changed in between")
        << qte << Values{7.0} << false << otherQte << int(err::RecordChanged) << false << "9.0/E3/0/-";
    QTest::newRow("own text, another field changed in between")
        << empl << Values{"E3"} << false << otherQte << int(err::RecordChanged) << false << "9.0/E3/0/-";
}

// Each mix of fields given their own value and fields given a new one is a statement of
// its own; past those the cursor keeps, a mix not met yet still writes what was given.
void tst_tablecursor::everyMixOfOwnAndNewValues()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"C", 1});
    // The bookmark serves as the rowid. The record has to be followed by it because the loop also
    // changes both key fields.
    const Value id(c.bookmark().toInt());
    const QStringList fields{"TSTK_QTE", "TSTK_EMPL", "TSTK_NIV", "TSTK_DATE", "TSTK_LOT", "TSTK_CODE"};
    // Six fields give 64 mixes, taken from 63 (all new) down to 0 (all own), three times over: 192
    // updates of one record.
    for (int round = 0; round < 3; ++round)
        for (int mix = (1 << fields.size()) - 1; mix >= 0; --mix) { // the last mixes past the kept ones
            const Values before{c.field("TSTK_QTE"), c.field("TSTK_EMPL"), c.field("TSTK_NIV"), c.field("TSTK_DATE"),
                                c.field("TSTK_LOT"), c.field("TSTK_CODE")};
            // A mix is at most 63, so adding 100 a round keeps n different in every update: mix 5
            // gives 5, 105 and 205. A field marked as new thus doesn't meet the value it already
            // holds.
            const int n = round * 100 + mix;
            // Bit i of mix stands for fields[i]: mix 5 is 1 + 4, so TSTK_QTE and TSTK_NIV get new
            // values and the other four their own. This order, that of before and that of fields
            // must stay the same. The remainder by 100 keeps the "E" texts within the 5 characters
            // of TSTK_EMPL.
            const Values given{mix & 1 ? Value(double(n)) : before[0], mix & 2 ? Value(QString("E%1").arg(n % 100)) : before[1],
                               mix & 4 ? Value(n) : before[2],
                               mix & 8 ? Value(QDate(2024, 1, 1).addDays(n)) : before[3],
                               mix & 16 ? Value(10 + n) : before[4],
                               mix & 32 ? Value(QString("K%1").arg(n)) : before[5]};
            c.edit();
            for (int i = 0; i < fields.size(); ++i)
                c.setField(fields[i], given[i]);
            c.update();
            // Each field is read by SQL and compared as text, so that a difference in number type
            // doesn't matter. This also catches a field given its own value that a wrongly chosen
            // statement would have overwritten.
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(m_base.scalar(QString("SELECT %1 FROM TSTK WHERE rowid = ?").arg(fields[i]), {id})
                             .toVariant()
                             .toString(),
                         given[i].toVariant().toString());
        }
}

void tst_tablecursor::ownValuesNotWritten()
{
    QFETCH(QStringList, fields);
    QFETCH(Values, values);
    QFETCH(bool, inTransaction);
    QFETCH(QString, between);
    QFETCH(int, number);
    QFETCH(bool, written);
    QFETCH(QString, stored);
    Database other = Database::open(file());
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"C", 1});
    if (!between.isEmpty())
        other.execute(between);
    // Counted from the other connection, for which a commit of m_base is one by others. It is
    // taken after the write in between, which therefore can't be mistaken for the update.
    const qint64 commits = other.commitsByOthers();
    {
        std::optional<Transaction> work;
        if (inTransaction) {
            work.emplace(m_base);
            // The record is read again inside the transaction, so that the update meets a row read
            // in the transaction still open.
            c.seek("=", {"C", 1});
        }
        c.edit();
        for (qsizetype i = 0; i < fields.size(); ++i)
            c.setField(fields[i], values[i]);
        QCOMPARE(errorOf([&] { c.update(); }), number);
        if (work)
            work->commit();
    }
    // The transaction has ended with the block above. Opening and committing one in which nothing
    // was written must not count as a change to the file.
    QCOMPARE(other.commitsByOthers() != commits, written);
    // A Null makes a whole SQL concatenation Null, so the date, which is Null in this record, is
    // replaced by "-".
    QCOMPARE(other.scalar("SELECT TSTK_QTE || '/' || TSTK_EMPL || '/' || TSTK_NIV || '/' || IFNULL(TSTK_DATE, '-') "
                          "FROM TSTK WHERE TSTK_CODE = 'C' AND TSTK_LOT = 1")
                 .toString(),
             stored);
    if (number != 0)
        return;
    // The record stays current, as the file holds it.
    TableCursor fresh(m_base, "TSTK");
    fresh.setIndex("PrimaryKey");
    fresh.seek("=", {"C", 1});
    for (const char *name : {"TSTK_CODE", "TSTK_LOT", "TSTK_QTE", "TSTK_DATE", "TSTK_EMPL", "TSTK_NIV"}) {
        QCOMPARE(int(c.field(name).kind()), int(fresh.field(name).kind()));
        QCOMPARE(c.field(name), fresh.field(name));
    }
}

void tst_tablecursor::seesOtherUsersWrites()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"A", 1});
    Database other = Database::open(file());
    other.execute("UPDATE TSTK SET TSTK_QTE = 42 WHERE TSTK_CODE = 'A' AND TSTK_LOT = 1");
    other.execute("INSERT INTO TSTK VALUES ('A', 0, 0, NULL, 'E1', 0)");
    // The new seek reads the row afresh: the cursor is already on A-1, but with the 5.0 it read
    // before the other user wrote.
    c.seek("=", {"A", 1});
    QCOMPARE(c.field("TSTK_QTE").toDouble(), 42.0);
    // Moves see the other user's records too: the new A-0 comes just before A-1 in the index,
    // where there was nothing at the start.
    c.movePrevious();
    QCOMPARE(here(c), QString("A-0"));
}

void tst_tablecursor::updateInsideTransaction()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    {
        // No commit() is called, so leaving the block undoes both the update and the removal: A-1
        // is there again with its 5.0. The cursor was opened outside the block and goes on working
        // afterwards.
        Transaction work(m_base);
        c.seek("=", {"A", 1});
        c.edit();
        c.setField("TSTK_QTE", 0.0);
        c.update();
        c.remove();
    }
    c.seek("=", {"A", 1});
    QCOMPARE(c.field("TSTK_QTE").toDouble(), 5.0);
}

void tst_tablecursor::dateFields()
{
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"A", 1});
    QCOMPARE(c.field("TSTK_DATE").kind(), Value::Kind::Date);
    c.edit();
    // There is no 31 February. The refusal comes when the value is given, and the edit stays open,
    // so the next line can give a correct one.
    QCOMPARE(errorOf([&] { c.setField("TSTK_DATE", "31/02/2024"); }), err::ConversionError);
    c.setField("TSTK_DATE", QDateTime(QDate(2024, 6, 1), QTime(8, 30)));
    c.update();
    QCOMPARE(c.field("TSTK_DATE").toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(8, 30)));
    // The moment is stored as text, with a space between day and time and with seconds.
    QCOMPARE(m_base.scalar("SELECT TSTK_DATE FROM TSTK WHERE TSTK_CODE = 'A' AND TSTK_LOT = 1").toString(),
             QString("2024-06-01 08:30:00"));
}

// Keys with accented letters, in either case: seeks and moves in the index's order, where
// "É" sorts with "e" (before "f"), after "e" when the letters are the same, and equals "é"
// but not "e".
void tst_tablecursor::accentedKeys_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found"); // "-": no match

    QTest::newRow("= other case") << "=" << "ÉCROU" << "Écrou";
    QTest::newRow("= œ") << "=" << "œillet" << "Œillet";
    QTest::newRow("= accents count") << "=" << "ETAU" << "-";
    QTest::newRow("= no accent") << "=" << "ECROU" << "ecrou";
    QTest::newRow(">= e") << ">=" << "e" << "ecrou";
    // Accents count only between equal letters. "é" is a beginning of "ecrou" as far as letters
    // go, so it sorts before it despite the accent.
    QTest::newRow(">= é") << ">=" << "é" << "ecrou";
    // Écrou has the same letters as the key and differs by its accent, so it is the next one after
    // it.
    QTest::newRow("> e, no accent") << ">" << "ECROU" << "Écrou";
    QTest::newRow(">= between") << ">=" << "ÉT" << "Étau";
    QTest::newRow("> equal") << ">" << "ÉTAU" << "évent";
    QTest::newRow(">= f") << ">=" << "f" << "fer";
    QTest::newRow("< f") << "<" << "F" << "évent";
    QTest::newRow("< accented") << "<" << "écrou" << "ecrou";
    QTest::newRow("<= between") << "<=" << "ÉZ" << "évent";
    QTest::newRow("< Œ") << "<" << "œ" << "fer";
    // "Œ" sorts as the two letters "oe", so Œillet comes after the key "OE" and after "fer".
    QTest::newRow(">= oe") << ">=" << "OE" << "Œillet";
    QTest::newRow(">= past Œ") << ">=" << "Œillets" << "zinc";
    QTest::newRow(">= past the end") << ">=" << "zz" << "-";
}

void tst_tablecursor::accentedKeys()
{
    QFETCH(QString, op);
    QFETCH(QString, key);
    QFETCH(QString, found);
    m_base.createTable({"TLIB", {text("TLIB_NOM", 20)}, {primaryKey({"TLIB_NOM"})}});
    // Added out of order and in mixed case, so that the order checked below can't be that of the
    // insertion.
    for (const char *name : {"évent", "Œillet", "ecrou", "fer", "Étau", "zinc", "Écrou"})
        m_base.execute("INSERT INTO TLIB VALUES (?)", {QString::fromUtf8(name)});
    TableCursor c(m_base, "TLIB");
    c.setIndex("PrimaryKey");
    QStringList order;
    for (c.moveFirst(); !c.eof(); c.moveNext())
        order << c.field("TLIB_NOM").toString();
    // By letters alone these are ecrou, ecrou, etau, event, fer, oeillet, zinc; the accent decides
    // only between the first two.
    QCOMPARE(order, (QStringList{"ecrou", "Écrou", "Étau", "évent", "fer", "Œillet", "zinc"}));
    QStringList backwards;
    for (c.moveLast(); !c.bof(); c.movePrevious())
        backwards.prepend(c.field("TLIB_NOM").toString());
    QCOMPARE(backwards, order);
    c.seek(op, {key});
    QCOMPARE(c.noMatch(), found == "-");
    // The field is read only when there is a match, as reading without a current record raises an
    // error.
    QCOMPARE(c.noMatch() ? QString("-") : c.field("TLIB_NOM").toString(), found);
}

// A text longer than its field is refused when it is given, and the record keeps what
// it had; the same on a table whose file holds no width check of its own.
void tst_tablecursor::overLongText_data()
{
    QTest::addColumn<bool>("checkedByFile");
    QTest::newRow("file with width checks") << true;
    QTest::newRow("file without") << false;
}

void tst_tablecursor::overLongText()
{
    QFETCH(bool, checkedByFile);
    if (!checkedByFile) {
        m_base.execute("DROP TABLE TSTK");
        // SQLite doesn't enforce the width in VARCHAR(5), so on this table a text too long is
        // stopped by the cursor or not at all.
        m_base.execute("CREATE TABLE TSTK (TSTK_CODE VARCHAR(10) COLLATE NOCASE, TSTK_LOT SMALLINT, "
                       "TSTK_EMPL VARCHAR(5) COLLATE NOCASE)");
        m_base.execute("INSERT INTO TSTK VALUES ('A', 1, 'E1')");
        // The name is the table's, two underscores, then the index's; under it the cursor finds
        // this index as "PrimaryKey".
        m_base.execute("CREATE UNIQUE INDEX \"TSTK__PrimaryKey\" ON TSTK (TSTK_CODE, TSTK_LOT)");
    }
    TableCursor c(m_base, "TSTK");
    c.setIndex("PrimaryKey");
    c.seek("=", {"A", 1});
    c.edit();
    try {
        // Eleven characters for a field of ten. The exception is caught by hand because its
        // description, which must name the field, is checked as well as its number.
        c.setField("TSTK_CODE", QString(11, u'é'));
        QFAIL("not refused");
    } catch (const Error &e) {
        QCOMPARE(e.number(), err::FieldTooSmall);
        QVERIFY(e.description().contains("'TSTK_CODE'"));
    }
    // Five characters but seven UTF-16 units, as each of the two music signs takes a pair.
    // Counting units would refuse it for a width of 5.
    c.setField("TSTK_EMPL", QString("É𝄞É𝄞É")); // at the width: a surrogate pair is one character
    c.update();
    // The edit went on after the refusal, and its update wrote TSTK_EMPL while the code stayed
    // "A".
    QCOMPARE(c.field("TSTK_CODE").toString(), QString("A"));
    QCOMPARE(c.field("TSTK_EMPL").toString(), QString("É𝄞É𝄞É"));
    c.addNew();
    c.setField("TSTK_CODE", "N");
    // Six characters for a width of 5, this time in a record being added. Once that is cancelled,
    // no record "N" may exist.
    QCOMPARE(errorOf([&] { c.setField("TSTK_EMPL", "E12345"); }), err::FieldTooSmall);
    c.cancelUpdate();
    QCOMPARE(m_base.scalar("SELECT COUNT(*) FROM TSTK WHERE TSTK_CODE = 'N'").toLong(), 0);
}

QTEST_GUILESS_MAIN(tst_tablecursor)
#include "tst_tablecursor.moc"
