// The dynaset: rows of a query, finds on a condition, moves, and edits through a query
// that reads one table.

#include "platform/dynaset.h"
#include "support/tempfolder.h"

#include <QTest>

using namespace db;
using fixture::errorOf;

// Runs finds, moves and edits on a dynaset over a small database that init() rebuilds before each
// test function and each data row, so no test sees another's changes. Tests that use the articles
// open family(), a four-row set in code order, while others open a query of their own on the same
// base. Edits go through edit() or addNew(), then setField(), then update(), and are read back
// both from the set and by a separate query on m_base. Calls that must be refused go through
// errorOf(), whose result is compared with an error number.
class tst_dynaset : public QObject {
    Q_OBJECT

private slots:
    void init();
    void find_data();
    void find();
    void movesAndPositions();
    void editThroughDynaset();
    void addNewAndRemove();
    void changedByAnotherUser();
    void readOnlyQueries_data();
    void readOnlyQueries();
    void requery();
    void repeatedColumnName();
    void findIgnoresCaseOfAccents_data();
    void findIgnoresCaseOfAccents();
    void overLongText();

private:
    fixture::TempFolder m_folder;
    Database m_base;
    // Articles of family F1 in code order: A1 (3), b2 (Null), C3 (5), D4 (3).
    Dynaset family() const
    {
        // The results rest on two case rules: "f1" has to match the stored F1, and the sort has to
        // place b2 between A1 and C3, where an order by character code would put it after D4.
        return Dynaset(m_base, "SELECT TART_CODE, TART_QTE, TART_DATE FROM TART WHERE TART_FAM = ? ORDER BY TART_CODE",
                       {"f1"});
    }
};

void tst_dynaset::init()
{
    QVERIFY(m_folder.renew());
    // Rows go in out of code order so that the order seen by the tests comes from ORDER BY. X9
    // belongs to F2 and must stay out of family().
    m_base = m_folder.create("base.db",
                             {"TART",
                              {text("TART_CODE", 10), text("TART_FAM", 5), longField("TART_QTE"), date("TART_DATE")},
                              {primaryKey({"TART_CODE"})}},
                             {{"D4", "F1", 3, "2024-04-01"},
                              {"A1", "F1", 3, "2024-01-01"},
                              {"X9", "F2", 1, Value()},
                              {"C3", "F1", 5, Value()},
                              {"b2", "F1", Value(), "2024-02-01"}});
    m_base.createTable({"TFAM", {text("TFAM_CODE", 5), text("TFAM_LIB", 20)}, {primaryKey({"TFAM_CODE"})}});
    m_base.execute("INSERT INTO TFAM VALUES ('F1', 'Visserie'), ('F2', 'Tôlerie')");
}

void tst_dynaset::find_data()
{
    QTest::addColumn<QString>("how"); // first, next, previous, last (next/previous from C3)
    QTest::addColumn<QString>("condition");
    QTest::addColumn<Values>("params");
    QTest::addColumn<QString>("found"); // "-": no match, the current record stays

    QTest::newRow("first") << "first" << "TART_QTE = ?" << Values{3} << "A1";
    QTest::newRow("last") << "last" << "TART_QTE = ?" << Values{3} << "D4";
    QTest::newRow("next") << "next" << "TART_QTE = ?" << Values{3} << "D4";
    // Going back from C3, b2 is passed over because its quantity is Null, so A1 is the match.
    QTest::newRow("previous") << "previous" << "TART_QTE = ?" << Values{3} << "A1";
    QTest::newRow("text ignores case") << "first" << "TART_CODE = ?" << Values{"B2"} << "b2";
    QTest::newRow("LIKE") << "last" << "TART_CODE LIKE 'c%'" << Values{} << "C3";
    // A1 holds 3 and b2 holds Null. Null <> 3 is not true, so the find goes on to C3 with 5.
    QTest::newRow("Null compares false") << "first" << "TART_QTE <> 3" << Values{} << "C3";
    QTest::newRow("IS NULL") << "first" << "TART_QTE IS NULL" << Values{} << "b2";
    QTest::newRow("date") << "first" << "TART_DATE > ?" << Values{QDate(2024, 1, 15)} << "b2";
    // C3 itself holds 5, but a find for the next match starts after the current record, and D4
    // holds 3.
    QTest::newRow("no next") << "next" << "TART_QTE = 5" << Values{} << "-";
    QTest::newRow("none at all") << "first" << "TART_QTE > 100" << Values{} << "-";
}

void tst_dynaset::find()
{
    QFETCH(QString, how);
    QFETCH(QString, condition);
    QFETCH(Values, params);
    QFETCH(QString, found);
    Dynaset set = family();
    // Starting in the middle separates the four finds: first and last must ignore this position,
    // next and previous must start from it.
    set.setPosition(2); // C3
    if (how == "first")
        set.findFirst(condition, params);
    else if (how == "next")
        set.findNext(condition, params);
    else if (how == "previous")
        set.findPrevious(condition, params);
    else
        set.findLast(condition, params);
    QCOMPARE(set.noMatch(), found == "-");
    // After a failed find the set must still stand on C3, so the caller can go on reading without
    // restoring the position.
    QCOMPARE(set.field("TART_CODE").toString(), found == "-" ? QString("C3") : found);
}

void tst_dynaset::movesAndPositions()
{
    Dynaset set = family();
    QCOMPARE(set.recordCount(), 4);
    QStringList codes;
    // Each entry joins the code and the zero-based position, so "b21" is b2 at position 1. The
    // field is asked for in lower case, which shows that names ignore case.
    for (set.moveFirst(); !set.eof(); set.moveNext())
        codes << set.field("tart_code").toString() + QString::number(set.position());
    QCOMPARE(codes, (QStringList{"A10", "b21", "C32", "D43"}));
    QCOMPARE(set.position(), -1);
    QCOMPARE(errorOf([&] { set.field("TART_CODE"); }), err::NoCurrentRecord);
    QCOMPARE(errorOf([&] { set.moveNext(); }), err::NoCurrentRecord);
    // Past the end there is no current record, yet one step back lands on the last one, D4.
    set.movePrevious();
    QCOMPARE(set.field("TART_CODE").toString(), QString("D4"));
    QCOMPARE(set.field("TART_DATE").kind(), Value::Kind::Date);
    QCOMPARE(errorOf([&] { set.field("NONE"); }), err::NoSuchField);
    // Four records have positions 0 to 3, so 4 is the first one out of range.
    QCOMPARE(errorOf([&] { set.setPosition(4); }), err::NoCurrentRecord);
    set.moveFirst();
    set.movePrevious();
    QVERIFY(set.bof());

    // WHERE 0 holds for no row, and an empty set is at its beginning and its end at once.
    Dynaset empty(m_base, "SELECT * FROM TART WHERE 0");
    QVERIFY(empty.eof() && empty.bof());
    QCOMPARE(empty.recordCount(), 0);
}

void tst_dynaset::editThroughDynaset()
{
    Dynaset set = family();
    set.findFirst("TART_CODE = ?", {"c3"});
    set.edit();
    set.setField("TART_QTE", 8);
    set.setField("TART_DATE", QDate(2024, 9, 1));
    set.update();
    QCOMPARE(set.field("TART_QTE").toLong(), 8);
    QCOMPARE(set.position(), 2);
    // Reading through m_base shows that update() wrote to the table and did not merely change the
    // row held by the set. It also shows the date stored as year-month-day text.
    QCOMPARE(m_base.scalar("SELECT TART_QTE || ' ' || TART_DATE FROM TART WHERE TART_CODE = 'C3'").toString(),
             QString("8 2024-09-01"));
    set.findFirst("TART_QTE = 8");
    QVERIFY(!set.noMatch()); // finds see the edited values
}

void tst_dynaset::addNewAndRemove()
{
    Dynaset set = family();
    set.setPosition(1);
    set.addNew();
    // TART_FAM is neither selected nor set here, and the record still joins the set, so the
    // query's family condition is not applied to added records.
    set.setField("TART_CODE", "E5");
    set.setField("TART_QTE", 1);
    set.update();
    QCOMPARE(set.field("TART_CODE").toString(), QString("b2")); // the current record stays
    QCOMPARE(set.recordCount(), 5);
    set.moveLast();
    QCOMPARE(set.field("TART_CODE").toString(), QString("E5")); // a new record joins the end
    // Five articles from init() plus E5; the set counts one fewer because X9 is outside it.
    QCOMPARE(m_base.scalar("SELECT COUNT(*) FROM TART").toLong(), 6);

    set.setPosition(1);
    set.remove();
    // Removing leaves no current record. The place is remembered, though, so moveNext() goes to
    // C3, which followed b2, and does not skip it.
    QCOMPARE(set.position(), -1);
    set.moveNext();
    QCOMPARE(set.field("TART_CODE").toString(), QString("C3"));
    QCOMPARE(set.recordCount(), 4);
    QVERIFY(m_base.scalar("SELECT TART_CODE FROM TART WHERE TART_CODE = 'b2'").isNull());

    set.addNew();
    // The key ignores case, so "a1" collides with A1. The refused record stays pending until
    // cancelUpdate() drops it, and the count remains 4.
    set.setField("TART_CODE", "a1");
    QCOMPARE(errorOf([&] { set.update(); }), err::DuplicateKey);
    set.cancelUpdate();
    QCOMPARE(set.recordCount(), 4);
}

void tst_dynaset::changedByAnotherUser()
{
    Dynaset set = family();
    set.moveFirst();
    set.edit();
    set.setField("TART_QTE", 4);
    // A second connection changes the row between edit() and update(). The update must then be
    // refused, leaving the other user's 9 in place of this set's 4.
    Database other = Database::open(m_folder.path("base.db"));
    other.execute("UPDATE TART SET TART_QTE = 9 WHERE TART_CODE = 'A1'");
    QCOMPARE(errorOf([&] { set.update(); }), err::RecordChanged);
    QCOMPARE(m_base.scalar("SELECT TART_QTE FROM TART WHERE TART_CODE = 'A1'").toLong(), 9);
}

void tst_dynaset::readOnlyQueries_data()
{
    QTest::addColumn<QString>("sql");
    // In these three queries a row is joined, grouped or merged from several, so it does not stand
    // for one record of one table that could be written back.
    QTest::newRow("join") << "SELECT TART_CODE, TFAM_LIB FROM TART JOIN TFAM ON TFAM_CODE = TART_FAM ORDER BY TART_CODE";
    QTest::newRow("group") << "SELECT TART_FAM, COUNT(*) AS N FROM TART GROUP BY TART_FAM";
    QTest::newRow("distinct") << "SELECT DISTINCT TART_FAM FROM TART";
}

void tst_dynaset::readOnlyQueries()
{
    QFETCH(QString, sql);
    Dynaset set(m_base, sql);
    QVERIFY(set.recordCount() > 0);
    QCOMPARE(errorOf([&] { set.edit(); }), err::NotUpdatable);
    QCOMPARE(errorOf([&] { set.addNew(); }), err::NotUpdatable);
    QCOMPARE(errorOf([&] { set.remove(); }), err::NotUpdatable);
    if (sql.contains("JOIN")) {
        // Being read-only does not stop finds, even on a column of the joined table. X9 is the
        // only article of F2, hence the only match.
        set.findFirst("TFAM_LIB = ?", {"TÔLERIE"});
        QVERIFY(!set.noMatch());
        QCOMPARE(set.field("TART_CODE").toString(), QString("X9"));
    }
}

void tst_dynaset::requery()
{
    Dynaset set = family();
    m_base.execute("INSERT INTO TART VALUES ('A0', 'F1', 0, NULL)");
    // The set keeps the rows it read when opened, so A0 appears only after requery(), which also
    // makes the first row current.
    QCOMPARE(set.recordCount(), 4);
    set.requery();
    QCOMPARE(set.recordCount(), 5);
    QCOMPARE(set.field("TART_CODE").toString(), QString("A0"));
    QVERIFY(set.isOpen());
    QCOMPARE(errorOf([&] { Dynaset(m_base, "SELECT * FROM TNONE"); }), err::NoSuchTable);
}

void tst_dynaset::repeatedColumnName()
{
    // Both columns answer to TART_CODE. For the first row they hold A1 and F1, so the value read
    // tells which one was taken.
    Dynaset set(m_base, "SELECT TART_CODE, TART_FAM AS TART_CODE FROM TART ORDER BY 1");
    QCOMPARE(set.recordCount(), 5);
    QCOMPARE(set.field("TART_CODE").toString(), QString("A1")); // the first column of that name
}

// Finds over the families (F1 "Visserie", F2 "Tôlerie"), from F1 for next.
void tst_dynaset::findIgnoresCaseOfAccents_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<Values>("params");
    QTest::addColumn<QString>("found"); // "-": no match

    QTest::newRow("=") << "first" << "TFAM_LIB = ?" << Values{"TÔLERIE"} << "F2";
    // Case is folded but accents are not: Ô equals ô, while a plain O does not.
    QTest::newRow("accents count") << "first" << "TFAM_LIB = ?" << Values{"TOLERIE"} << "-";
    QTest::newRow("LIKE") << "first" << "TFAM_LIB LIKE ?" << Values{"tÔl%"} << "F2";
    QTest::newRow("UPPER") << "first" << "UPPER(TFAM_LIB) = ?" << Values{"TÔLERIE"} << "F2";
    // One value serves both uses of ?1. It fails on the label and matches the code F2.
    QTest::newRow("numbered marks") << "first" << "TFAM_LIB = ?1 OR TFAM_CODE = ?1" << Values{"f2"} << "F2";
    // "Visserie" also ends in "rie", so reaching F2 shows that the current record F1 is left out
    // of the search.
    QTest::newRow("numbered marks, next") << "next" << "TFAM_LIB LIKE ?1 OR TFAM_LIB LIKE ?2" << Values{"%rie", "x"}
                                          << "F2";
}

void tst_dynaset::findIgnoresCaseOfAccents()
{
    QFETCH(QString, how);
    QFETCH(QString, condition);
    QFETCH(Values, params);
    QFETCH(QString, found);
    Dynaset set(m_base, "SELECT TFAM_CODE, TFAM_LIB FROM TFAM ORDER BY TFAM_CODE");
    if (how == "first")
        set.findFirst(condition, params);
    else
        set.findNext(condition, params);
    QCOMPARE(set.noMatch(), found == "-");
    QCOMPARE(set.field("TFAM_CODE").toString(), found == "-" ? QString("F1") : found);
}

void tst_dynaset::overLongText()
{
    Dynaset set(m_base, "SELECT TFAM_CODE, TFAM_LIB FROM TFAM ORDER BY TFAM_CODE");
    set.edit();
    // TFAM_LIB takes 20 characters. The limit counts characters, not bytes: twenty ç fill 40 bytes
    // in UTF-8 and are accepted. The refused value does not end the edit, so the next setField()
    // needs no new edit().
    QCOMPARE(errorOf([&] { set.setField("TFAM_LIB", QString(21, u'ç')); }), err::FieldTooSmall);
    set.setField("TFAM_LIB", QString(20, u'ç'));
    set.update();
    QCOMPARE(m_base.scalar("SELECT TFAM_LIB FROM TFAM WHERE TFAM_CODE = 'F1'").toString(), QString(20, u'ç'));
    set.addNew();
    // The limit is checked in setField(), before any update(), and for a new record too: six
    // characters against a field of five.
    QCOMPARE(errorOf([&] { set.setField("TFAM_CODE", "F12345"); }), err::FieldTooSmall);
}

QTEST_GUILESS_MAIN(tst_dynaset)
#include "tst_dynaset.moc"
