#pragma once
// A family data base file: opened shared for the run, statements with bound values,
// schema creation, attached files and copies of tables into another file.
// Everything that depends on the SQL engine stays behind this class and the cursors.

#include "platform/dberror.h"
#include "platform/dbschema.h"
#include "platform/dbvalue.h"
#include "platform/statementcache.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QCryptographicHash;

namespace db {

struct FieldInfo {
    QString name;
    FieldType type;
    int size = 0;
    QString defaultLiteral; // the SQL literal a new row gets when given nothing; empty: none
};

// How a file is written. Durable: a family data base, shared and kept (roll-back journal,
// synchronised at every commit; the files attached to one connection commit as a set).
// Scratch: a private work file rebuilt at every start, whose loss in a crash costs
// nothing: its journal stays in memory (transactions still roll back) and nothing waits
// for the disk.
enum class Durability { Durable, Scratch };

// How statements on a connection reach the tables of a file attached to it. Bare: by their
// names alone, so no other file on the connection may hold a table of the same name.
// Qualified: the file may hold tables named as another file's (the purchasing TPAR beside
// the planning one, the work tables beside the planning file's templates of them): the
// statements run through its handle name its tables with table(), and a statement through
// that handle that reaches a table of that name in another file is refused.
enum class Naming { Bare, Qualified };

// What a file must hold to be opened. Tables: a file that holds no table at all (an empty
// file, another program's new data base) is refused with NotADatabase, on the connection
// that opens it and before anything is written into it; it is told before ReadOnly.
enum class Content { Any, Tables };

class Database;

// What a set of rows held when it was read ("changed since read"): a digest of every
// value of every row, in the order the statement gives them, with the statement itself.
// Taken with the rows (Database::versionedQuery), checked inside the write transaction
// that replaces them: that transaction keeps every other station from writing until it
// ends, so rows found unchanged stay so until the write is done. A station thus never
// writes over what another one stored after it read. The statement must order its rows.
class RowVersion {
public:
    RowVersion() = default; // none taken: isNull(), and check() has nothing to compare
    bool isNull() const { return m_digest.isEmpty(); }

    // Reads the statement's rows and gives their version.
    static RowVersion of(const Database &base, const QString &sql, const Values &params = {});
    // Throws Error RecordChanged when the statement's rows are no longer those read
    // (a row changed, added or removed). Nothing is checked for a null version.
    void check(const Database &base) const;

    // The same statement and the same rows.
    bool operator==(const RowVersion &other) const = default;

private:
    friend class Database;
    friend class Query;
    QString m_sql;
    Values m_params;
    QByteArray m_digest;
};

// A forward-only reader over the rows of one statement. It keeps its connection open
// while it lives, even when the Database handle it came from is gone.
class Query {
public:
    bool next();
    Value value(const QString &field) const; // name ignoring case; throws NoSuchField
    Value value(int column) const;
    // Whether the column of the current row is stored as that very text: a reader that
    // keeps its values from row to row need not read the column again.
    bool holdsText(int column, const QString &text) const;
    // The same for Null.
    bool holdsNull(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    // The field type the column's declared type names: a column of a table (or of a view
    // over one) has it; none for an expression or a type that is none of ours.
    std::optional<FieldType> columnType(int column) const;
    // The current row's values under their column names in capitals.
    QHash<QString, Value> fieldsByName() const;
    // The version of the rows read, for a query opened by versionedQuery once next() has
    // returned false; throws Error otherwise.
    RowVersion version() const;

private:
    friend class Database;
    Query(StatementCache::Lease statement, std::shared_ptr<const void> connection);
    std::shared_ptr<const void> m_connection; // declared first: the statement ends before it
    StatementCache::Lease m_statement;        // given back to the connection's cache at the end
    // Per column, the field type its declared type names, to read values back as that type;
    // none for a column without a type of ours. Read once per run, not once per value.
    QList<std::optional<FieldType>> m_types;
    std::shared_ptr<QCryptographicHash> m_digest; // versioned queries: the rows read so far
    std::shared_ptr<RowVersion> m_version;        // ... and, once all are read, their version
};

class Database {
public:
    Database() = default; // empty handle: "not opened"

    // Opens an existing file shared, read and write (read only when asked). Throws Error:
    // FileNotFound, NotADatabase, CannotOpen. Opened for writing, a file whose indexes were
    // built in an older text order has them rebuilt first, once.
    static Database open(const QString &path, bool readOnly = false);
    // Opens an existing file read and write, written as durability asks.
    static Database open(const QString &path, Durability durability, Content content = Content::Any);
    // Creates a new empty data base file (an existing file is an error).
    static Database create(const QString &path, Durability durability = Durability::Durable);

    bool isOpen() const;
    // Whether both handles run their statements on one connection (the same file, or files
    // attached to one another): one transaction then covers both.
    bool sharesConnection(const Database &other) const;
    // Whether a transaction is open on this handle's connection (through any handle on it):
    // no other station can then change what it reads until the transaction ends.
    bool inTransaction() const;
    // The outermost write transaction open on the connection, a number no other transaction
    // on it has had; 0 when none is open. What is read while the same number stays current
    // cannot have been changed by another station since.
    quint64 writeTransaction() const;
    // A transaction is open on the connection, yet the engine has ended it by itself after
    // an error (a full disk, an I/O error): everything written under it is undone, and
    // nothing more may be written in it. Every Transaction still open then refuses to
    // begin a save point or to commit (throwing lostTransaction()).
    bool transactionLost() const;
    // What ended it: the error that the engine returned then, else an error saying it
    // ended. For a connection whose transaction is not lost, that last.
    Error lostTransaction() const;
    QString path() const;
    // Closes the connection for every handle on it; a handle on an attached file only lets
    // go of it (the file is detached once no handle holds it).
    void close();

    // A handle on another file attached to this handle's connection under alias, so that
    // one Transaction covers writes to both (all of them or none). Statements run on the
    // shared connection, where an unqualified table is found in whichever file holds it;
    // path() and the schema calls (tableNames ... createTable) are the attached file's.
    // The file meets the same checks and upkeep as open() gives (FileNotFound,
    // NotADatabase, text order ...), made on the attached file, and is written as this
    // handle's file is (read only, durable or scratch). Throws TableNameTaken when
    // a table of the file has the name of one in a file already on the connection: an
    // unqualified statement could then reach the wrong file.
    Database attachedFile(const QString &path, const QString &alias, Content content = Content::Any) const;
    // The same with the names and the writing chosen: a Qualified file is not checked for
    // names taken (statements name its tables through table()); a Scratch file on a
    // durable connection waits for no disk, though one Transaction still covers it with
    // the others. An empty file is a new data base.
    Database attachedFile(const QString &path, const QString &alias, Naming naming, Durability durability,
                          Content content = Content::Any) const;

    // The table as a statement on this handle's connection names it to reach this handle's
    // file whatever the other files attached to the connection hold: "alias"."TABLE".
    QString table(const QString &name) const;

    // Runs a statement with values bound to its "?" marks in order ("?2" is the second
    // value), returns the rows affected. Throws ParameterCount when the values given are
    // not as many as the marks, FieldTooSmall when a text exceeds its field's width.
    int execute(const QString &sql, const Values &params = {}) const;
    Query query(const QString &sql, const Values &params = {}) const;
    // The same with the values written in the call ({code, quantity}): they are bound from
    // where they stand, with no list made for them at every call.
    int execute(const QString &sql, std::initializer_list<Value> params) const;
    Query query(const QString &sql, std::initializer_list<Value> params) const;
    // The same, and the rows' version (Query::version) once every row has been read: the
    // rows and their version come from one reading of the file.
    Query versionedQuery(const QString &sql, const Values &params = {}) const;
    // Runs a statement whose lowest-numbered free "%N" stands for a list of "?" marks once
    // per slice of `values`, handing each result to `read`: a long list of codes in a few
    // statements, within the engine's limit on bound values.
    void queryInSlices(const QString &sql, const QStringList &values, const std::function<void(Query &)> &read) const;
    // First column of the first row, Null when there is no row.
    Value scalar(const QString &sql, const Values &params = {}) const;
    Value scalar(const QString &sql, std::initializer_list<Value> params) const;
    // The count of commits that other connections made to the handle's file (an attached
    // file's own): the same at two reads, nobody else wrote the file between them (this
    // connection's own writes do not count). Read inside a transaction, it holds until the
    // transaction ends.
    qint64 commitsByOthers() const;
    // Adds many rows to one table through one statement prepared once (a calendar period,
    // an import): values per row in the order of fields. All rows or none: it runs in the
    // caller's transaction, else in its own. Throws Error (DuplicateKey ...).
    void insertRows(const QString &table, const QStringList &fields, const QList<Values> &rows) const;
    // The same for count rows handed one at a time by row(i), i from 0, converted a batch
    // at a time: a large insertion holds neither every row's values at once nor a
    // savepoint per batch, under which the pages written would be saved again each time.
    void insertRows(const QString &table, const QStringList &fields, qsizetype count,
                    const std::function<Values(qsizetype)> &row) const;
    // Runs one statement (an update, a deletion), prepared once, for each row of values in
    // turn, and gives the rows each one changed. All rows or none: it runs in the caller's
    // transaction, else in its own. Throws Error (ParameterCount ...).
    QList<int> executeRows(const QString &sql, const QList<Values> &rows) const;

    QStringList tableNames() const; // in creation order
    bool hasTable(const QString &table) const;             // ignoring case
    QString tableName(const QString &table) const;         // as the file spells it; empty: none
    QList<FieldInfo> fields(const QString &table) const;   // in declared order
    bool hasField(const QString &table, const QString &field) const; // ignoring case
    QList<IndexDef> indexes(const QString &table) const;
    // Only the names of the indexes of every table, read at once: table name in capitals ->
    // its indexes' names.
    QHash<QString, QStringList> indexNames() const;
    // How the engine would read the statement's tables, one entry per table read: its
    // name, followed by "." and the declared index's name when read through one (a scan
    // or a read by row id gives the name alone). For the tests that hold a look-up to its
    // index.
    QStringList readPlan(const QString &sql, const Values &params = {}) const;

    void createTable(const TableDef &table) const; // fields and indexes
    void addField(const QString &table, const FieldDef &field) const;
    // Gives a text field another width. The engine cannot change a declared field in
    // place: the table is built again with its rows (in their order of addition), its
    // other fields and its indexes, all of it or nothing. Throws NoSuchTable, NoSuchField
    // (also for a field that is not text), FieldTooSmall when a stored text is wider.
    void setFieldSize(const QString &table, const QString &field, int size) const;
    // Gives a field another type, rebuilding the table as above; the stored values are
    // kept as they are and read back as the new type. Throws NoSuchTable, NoSuchField
    // (also for a counter, which stays the row's key).
    void setFieldType(const QString &table, const QString &field, FieldType type) const;
    void createIndex(const QString &table, const IndexDef &index) const;
    void dropTable(const QString &table) const;
    // A saved query of the file: a view, read by statements and reports as a table is. Its
    // select names the file's tables bare. createView replaces a view of that name.
    void createView(const QString &name, const QString &select) const;
    bool hasView(const QString &name) const; // ignoring case

    // Makes the tables of another file nameable in statements as alias.TABLE.
    void attach(const QString &path, const QString &alias) const;
    void detach(const QString &alias) const;
    // Copies tables (fields and rows, no index, as this file holds them committed) into the
    // file at destPath, which must exist.
    void copyTablesTo(const QStringList &tables, const QString &destPath) const;
    // The same into an open data base, written as its durability asks.
    void copyTablesTo(const QStringList &tables, const Database &dest) const;
    // A stamp of the tables' declarations as this file holds them, with the engine's
    // version and text order: copies (copyTablesTo) of tables with equal stamps are alike.
    // None when one of them holds rows or is missing (names as the file spells them,
    // tableNames). Read at once: call it under a ReadTransaction to pair it with a copy.
    std::optional<QByteArray> emptyTablesStamp(const QStringList &tables) const;

    // The engine's name for this backend and its version (for the start-up module check).
    static QString engineVersion();

    // The order of text fields (and of SQL text, which compares ignoring case): letters
    // without accents or case first, so that "écrou" comes before "f", then the letters
    // ignoring case ("ecrou" before "écrou"); 0 only for texts equal ignoring case. For
    // code that merges or searches rows sorted by the data base.
    static int compareText(const QString &a, const QString &b);

    QSqlDatabase connection() const;

private:
    static Database connect(const QString &path, bool readOnly, Durability durability, Content content = Content::Any);
    QString schema() const;                          // "main", or the attached file's alias
    QString qualified(const QString &table) const;   // the table in this handle's file
    // The statement, kept or prepared now; prepared through a handle on a Qualified file,
    // it may not reach a table of another file that has the name of one of this file's.
    StatementCache::Lease statement(const QString &sql) const;
    QStringList tablesOfSchema(const QString &schema) const;
    // The table's fields as the file declares them, each with its default's SQL literal.
    QList<std::pair<FieldDef, QString>> declaredFields(const QString &table) const;
    // Rebuilds the table with the field as change() makes it; change() returns false for
    // a field it cannot change (NoSuchField then).
    void redeclareField(const QString &table, const QString &field,
                        const std::function<bool(FieldDef &)> &change) const;
    void refuseTakenNames(const QStringList &tables, const QString &ownSchema) const;
    // Once an error has ended the transaction, nothing more runs on the connection until
    // the program's transaction ends too: a statement would run outside any, alone.
    void refuseIfLost() const;
    // execute, query and scalar on `count` values from `params`.
    int executeValues(const QString &sql, const Value *params, qsizetype count) const;
    Query queryValues(const QString &sql, const Value *params, qsizetype count) const;
    Value scalarValues(const QString &sql, const Value *params, qsizetype count) const;
    struct Impl;
    struct Attachment;
    std::shared_ptr<Impl> d;
    std::shared_ptr<const Attachment> m_attachment; // set on a handle on an attached file
    friend class Transaction;
    friend class ReadTransaction;
    friend class PreparedStatement;
    friend class UnitGroup;
};

// One statement prepared once and run row after row inside the caller's transaction, each
// value bound in place of the one before: a long run of rows written as they are produced,
// with no list of them held and no value object per field. A value stays bound for the
// next runs until bound again; marks are numbered from 1, in the order of the "?" marks.
// Every call throws Error naming the file (FieldTooSmall, DuplicateKey ...).
class PreparedStatement {
public:
    // Also refused (Error) when no transaction is open on the handle's connection: the
    // rows would then belong to no unit of work.
    PreparedStatement(const Database &base, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    void bind(int mark, qint64 number);
    void bind(int mark, double number);
    void bind(int mark, const QDate &day); // ISO text; Null when invalid
    void bind(int mark, QStringView text);
    // Runs the statement with the values bound; returns the rows it changed.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rolled back unless committed. Writing transactions begin at once, so that a writer
// waits for a busy sibling instead of failing half-way; one begun on a scratch file takes
// the other files of its connection only as it writes them (a unit of work that writes
// shared files begins on one of their handles). One opened while its connection
// already has one (through any handle on it) is nested: a save point of the outer one,
// whose commit keeps its writes for the outer one to commit and whose roll-back undoes
// only them. The outer one alone ever waits for other stations.
// The named points of a unit of work on shared files, for a test that steps two stations
// through their units in every order: the reads done, before the transaction begins; begun,
// before its first write; before its commit. Only the outermost transaction of a connection
// passes them; a unit begun on a scratch file has none.
enum class UnitPoint { ReadsDone, BeforeWrites, BeforeCommit };

// The observer told each point as the unit reaches it; none (the program's case) by default.
void setUnitObserver(std::function<void(UnitPoint)> observer);

class Transaction {
public:
    explicit Transaction(const Database &base);
    ~Transaction();
    void commit();
    // Inside somebody else's transaction: a busy base must not be retried here, since the
    // outer transaction holds what the retry would wait for; the error goes up to it.
    bool nested() const { return m_depth > 0; }
    // Whether this thread holds a write transaction open on a shared data base (not a
    // scratch file): no one may then be asked anything, since every other station's
    // writes wait for as long as the question does.
    static bool heldOnSharedBase();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database m_base;
    int m_depth = 0; // transactions already open on the connection when this one began
    bool m_done = false;
};

// Reads under one lock of each file they reach, taken as they reach it, instead of one
// per statement; they see one state of the files. Nothing is written under it, and no
// one may be asked anything while it is open: other stations' writers wait for it. Inside
// a transaction of the connection it adds nothing. A question asked meanwhile lets it go
// first (letGoBeforeQuestion): the reads after it go on one lock per statement.
class ReadTransaction {
public:
    explicit ReadTransaction(const Database &base);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

    // Before a question to the user: every read transaction open on this thread ends.
    static void letGoBeforeQuestion();
    // Whether this one began the reads' locks and still holds them (not let go).
    bool holds() const { return m_begun; }

private:
    void end();

    Database m_base;
    bool m_begun = false;
    ReadTransaction *m_outer = nullptr; // the one open on this thread before this one
};

} // namespace db
