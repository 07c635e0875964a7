#pragma once
// Internal to the data-access layer: everything that is particular to SQLite (type names,
// identifiers, error codes, connection options, statement handles). Database, TableCursor
// and Dynaset build their SQL through these functions only, so that another engine means
// another file like this one.
//
// Field types are stored under declared type names that give the right SQLite affinity and
// read back as the same FieldType:
//   Text     VARCHAR(n) COLLATE NOCASE   text affinity, comparisons ignore case, at most n
//                                        characters (a check named "size:<field>:<n>")
//   Memo     MEMOTEXT COLLATE NOCASE     text affinity
//   Byte     TINYINT    Integer SMALLINT    Long INT      integer affinity
//   Counter  INTEGER PRIMARY KEY AUTOINCREMENT (the row id: numbered on insertion, never reused)
//   Single   FLOAT      Double DOUBLE                     real affinity
//   Currency CURRENCY                                     numeric affinity
//   Date     DATETEXT                                     text affinity, ISO text
//   Boolean  BOOLEAN                                      numeric affinity, 1 or 0
// Text columns compare with NOCASE, which each connection replaces by a Unicode-aware
// version (registerTextRules): accented letters sort with their base letters; on ASCII
// text both give the same order.
// Index names are per table in the family's data bases but global in SQLite: an index is
// stored as "<TABLE>__<name>".

#include "platform/dberror.h"
#include "platform/dbschema.h"
#include "platform/dbvalue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

QString quoteId(const QString &name);
// The most SELECTs one compound statement may join (UNION ALL ...).
constexpr qsizetype MaxCompoundTerms = 500;
// The width of a text field: its declared size, 255 when it declares none.
int textSize(int declared);
// Throws FieldTooSmall when a value as stored (toStored) is a text longer than the width
// of a Text field of that size (as read back by typeOf: 0 for a column without a width);
// other types and Null pass.
void checkWidth(const QString &field, FieldType type, int size, const QVariant &stored);
QString columnType(FieldType type, int size);
// The column's definition for CREATE TABLE / ADD COLUMN; defaultLiteral, when not empty,
// is an SQL literal that replaces field.defaultValue.
QString columnDef(const FieldDef &field, const QString &defaultLiteral = {});
// Reads a declared type name back; known is false for a name this layer did not write.
FieldType typeOf(const QString &declared, int *size = nullptr, bool *known = nullptr);
QString literal(const QVariant &value);

QString storedIndexName(const QString &table, const QString &index);
// The table-level name of a stored index, empty when it is none of ours.
QString indexNameOf(const QString &table, const QString &stored);

QString engineVersion();
QString connectOptions(bool readOnly);
// The name under which ATTACH opens an existing file for reading only.
QString readOnlyUri(const QString &path);
// Gives the connection a NOCASE collation, LIKE (with its ESCAPE), upper() and lower()
// that know the case of every letter (the engine's own know only A-Z), as the family's
// engine did: "É" equals "é", "Œ" equals "œ"; "é" sorts with "e" (compareText). A file
// stays readable elsewhere: there the engine's own NOCASE and functions apply.
void registerTextRules(const QSqlDatabase &base);
void registerTextRules(sqlite3 *connection);

// Whether the engine holds a transaction open on the connection. It ends one by itself on
// some errors (a full disk, an I/O error, no memory), whatever the program believes open.
bool engineInTransaction(sqlite3 *connection); // none: no transaction
// The engine's connection under the driver's; none when the driver is not this engine's
// or has none open.
sqlite3 *engineConnection(const QSqlDatabase &base);
// The family's query dialect, which the stored lists and the grid tools write, read by
// this engine. translateQuery rewrites a statement: #mm/dd/yyyy# (or #m/d/yy#, two-digit
// years in 1930-2029) becomes the ISO text of that day, "&" joins texts as "||" does, and
// left(...) compares ignoring case as a text column does; literals and quoted names are
// kept; Null joined with "&" counts as an empty text. registerQueryFunctions (part of
// registerTextRules) gives the connection left(text, n) (under the name left_chars, LEFT
// being a keyword of the engine) and InStr(start, text, sought), which ignores case;
// iif(condition, a, b) and the two-argument instr are the engine's own.
QString translateQuery(const QString &sql);
void registerQueryFunctions(sqlite3 *connection);
// The order of NOCASE text, as the collation gives it: letters without accents or case
// first ("écrou" before "f"), then letters ignoring case ("ecrou" before "écrou"); equal
// only when equal ignoring case.
int compareText(const QString &a, const QString &b);
// The NOCASE order has changed between versions of this layer, and an index keeps the
// order it was built in: a file records the version of its indexes' order in its user
// version (userVersionQuery reads it, recordTextOrder gives the statement that records
// this version); one written with an older version is reindexed (reindexText) once.
// Version 1 sorts accented letters with their base letters; before it, after z.
constexpr int TextOrderVersion = 1;
QString userVersionQuery(const QString &schema = {}); // of the attached schema when given
int textOrderOf(qint64 userVersion);
QString recordTextOrder(qint64 userVersion, const QString &schema = {});
QString reindexText();
// Statements run once at opening (of the attached schema when given): a roll-back journal,
// deleted at the end of each transaction, and full synchronisation. Not the write-ahead
// log: with it, a transaction over attached files commits file by file, and a writer
// killed between two of them leaves one file written and the other not; a roll-back
// journal commits them as a set (through a journal that names the others). It also works
// on a folder shared by several stations, which the write-ahead log's shared memory
// cannot.
QStringList openingPragmas(const QString &schema = {});
// The same for a private scratch file: the journal in
// memory, so that a transaction still rolls back, and no forced write to the disk.
QStringList scratchPragmas(const QString &schema = {});
// Statements run at every opening, also for reading only, and for every attached file:
// pages kept in memory up to 64 MB per file (taken only as they are read), so that a long
// unit of work reads a page from the disk once; and, for the connection (when no schema is
// given), its temporary files in memory: the statement and savepoint journals of a unit
// that writes many rows, which would otherwise write and read them back through the disk.
QStringList cachePragmas(const QString &schema = {});

// While it lives, each file on the connection keeps at most `kib` kibibytes of the pages
// read, and lets go of those beyond as it reads on: a reading that goes once through a
// long list (an export) holds no more, where the pages of every row read would stay in
// the cache. Each file's own bound comes back after.
class PageCacheBound {
public:
    PageCacheBound(const QSqlDatabase &base, int kib);
    ~PageCacheBound();
    PageCacheBound(const PageCacheBound &) = delete;
    PageCacheBound &operator=(const PageCacheBound &) = delete;

private:
    void *m_connection = nullptr; // the engine's connection; none when not open
    QList<std::pair<QByteArray, qint64>> m_bounds; // schema, its cache_size before
};

Error errorFrom(const QSqlError &error, const QString &context = {});

// Whether the statement changes the schema of the connection (creates, drops or alters a
// table or an index, attaches or detaches a file): statements prepared before it may no
// longer be what their text says.
bool changesSchema(const QString &sql);
// A forward-only statement prepared once, and its execution with values bound to its "?"
// marks in order ("?NNN" takes the NNN-th value); both throw Error, ParameterCount when
// the values given are not as many as the statement's marks.
QSqlQuery prepare(const QSqlDatabase &base, const QString &sql);
void exec(QSqlQuery &query, const QVariantList &params = {});
// The statement's marks: per mark (from the first), the position of the value it takes, by
// number for numbered marks ("?NNN"), else in order; and how many values a run takes, -1
// when the statement has names of the caller's own (":name"), which the driver matches.
struct Marks {
    QList<int> positions;
    qsizetype values = -1;
    bool numbered = false;
};
Marks marksOf(sqlite3_stmt *statement);
// The engine's statement under a prepared query; none once its connection has closed.
sqlite3_stmt *statementOf(const QSqlQuery &query);
Error parameterCount(qsizetype expected, qsizetype given);
// Runs a statement made by prepare for each row of values (bound as exec binds them, as
// many as the statement's marks: else ParameterCount); returns the rows each changed.
// Stops at the first failure, thrown as Error. The statement is left ready to run again.
QList<int> runMany(QSqlQuery &prepared, const QList<Values> &rows);

// Binds a text in UTF-8 to the statement's mark (from 1), kept in the caller's buffer
// until the statement is run; returns the engine's code.
int bindText(sqlite3_stmt *statement, int mark, QStringView text, QByteArray &buffer);

// The values of a statement made by prepare, bound one by one straight to the engine as
// exec binds them (dates as ISO text, flags as 1 or 0), and its runs. A value stays bound
// for the next runs until bound again; texts stay in the binder's own buffers, so that the
// engine need not copy them. Marks are numbered from 1. Each call throws Error.
class Binder {
public:
    explicit Binder(QSqlQuery &prepared);
    ~Binder(); // the statement left reset, its values let go (they point into the buffers)
    Binder(const Binder &) = delete;
    Binder &operator=(const Binder &) = delete;

    int marks() const;
    void bindNull(int mark);
    void bind(int mark, qint64 number);
    void bind(int mark, double number);
    void bind(int mark, const QDate &day); // Null when invalid
    void bind(int mark, QStringView text);
    void bind(int mark, const Value &value);
    // Runs the statement once with the values bound; returns the rows it changed.
    int run();

private:
    void check(int rc) const;
    sqlite3_stmt *m_statement = nullptr;
    QList<QByteArray> m_texts; // per mark
};

// Values as the data base holds them for a field of the given type, and back.
QVariant toStored(const Value &value, FieldType type);
Value fromStored(const QVariant &stored, FieldType type);
// A value of a row as the engine holds it: its kind (SQLITE_INTEGER ...) and its number,
// or the bytes of its text (UTF-8) or blob, which stay the holder's.
struct StoredCell {
    int kind = 5; // SQLITE_NULL
    qint64 integer = 0;
    double real = 0;
    const char *bytes = nullptr; // none for a blob of no bytes, as the engine gives it
    int size = 0;
};
// The value of a column of the statement's current row.
StoredCell storedCell(sqlite3_stmt *statement, int column);
// A value as the driver reads it: whole numbers as qint64, texts as QString, Null as a
// null QString.
QVariant toVariant(const StoredCell &cell);
// What fromStored gives, read straight from a value as the engine holds it, with no
// QVariant between, for the kinds a field of that type usually holds; false when it holds
// another kind, for fromStored to read it.
bool fromStoredCell(const StoredCell &cell, FieldType type, Value &value);
// The same from a column of the statement's current row.
bool fromStoredColumn(sqlite3_stmt *statement, int column, FieldType type, Value &value);
// A value read from a column of unknown type: by its declared type when there is one.
Value fromColumn(const QVariant &stored, const QString &declared);

// Per result column of an executed statement: the declared type, and the table and column
// it comes from (empty for an expression).
struct ColumnOrigin {
    QString declared;
    QString table;
    QString column;
};
QList<ColumnOrigin> columnOrigins(const QSqlQuery &query);
// The declared type of each column of a prepared statement, "" where it has none.
QStringList declaredTypes(const QSqlQuery &query);

} // namespace db::sqlite
