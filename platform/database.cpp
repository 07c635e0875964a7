#include "platform/database.h"

#include "platform/fileatfault.h"
#include "platform/journalbuffer.h"
#include "platform/nameguard.h"
#include "platform/sqlitedialect.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <atomic>

namespace db {

namespace {

Error notOpen()
{
    return Error(err::General, QStringLiteral("La base de données n'est pas ouverte."));
}

// Throws what opening the file would meet: FileNotFound, CannotOpen, ReadOnly.
void checkOpenable(const QString &path, bool readOnly)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw Error(err::FileNotFound, QStringLiteral("Fichier « %1 » introuvable.").arg(path)).setFile(path);
    if (!file.isFile())
        throw Error(err::CannotOpen, QStringLiteral("« %1 » n'est pas un fichier.").arg(path)).setFile(path);
    // The engine would quietly open such a file for reading only; a write would then fail
    // half-way through a procedure, so it is refused now.
    if (!readOnly && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()))
        throw Error(err::ReadOnly, QStringLiteral("Le fichier « %1 » ou son dossier est en lecture seule.").arg(path)).setFile(path);
}

// Runs work; an Error it throws leaves naming the file, for the user's message.
template <typename Work>
auto onFile(const QString &path, Work &&work)
{
    try {
        return work();
    } catch (Error &e) {
        if (e.file().isEmpty())
            e.setFile(path);
        throw;
    }
}

// The same on a connection, which also learns whether the error ended its transaction.
template <typename Connection, typename Work>
auto onFile(const QString &path, const Connection &connection, Work &&work)
{
    try {
        return work();
    } catch (Error &e) {
        if (e.file().isEmpty())
            e.setFile(path);
        if (connection)
            connection->noteLoss(e);
        throw;
    }
}

void runStatement(const QSqlDatabase &base, const QString &sql)
{
    QSqlQuery q = sqlite::prepare(base, sql);
    sqlite::exec(q);
    q.finish();
}

// The read of the count of the commits other connections made to the file of that alias.
QString dataVersionQuery(const QString &alias)
{
    return QStringLiteral("PRAGMA %1.data_version").arg(sqlite::quoteId(alias));
}

qint64 userVersionOf(const QSqlDatabase &base)
{
    QSqlQuery q = sqlite::prepare(base, sqlite::userVersionQuery());
    sqlite::exec(q);
    const qint64 version = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return version;
}

// Indexes on text keep the order they were built in: a file whose indexes were built by
// an older text order has them rebuilt once, so that seeks and moves follow today's order.
// A new file only records the version. Everything or nothing: one transaction, re-checked
// inside it since a sibling program may have done it meanwhile.
void bringTextOrderUpToDate(const QSqlDatabase &base)
{
    if (sqlite::textOrderOf(userVersionOf(base)) >= sqlite::TextOrderVersion)
        return;
    runStatement(base, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const qint64 version = userVersionOf(base);
        if (sqlite::textOrderOf(version) < sqlite::TextOrderVersion) {
            runStatement(base, sqlite::reindexText());
            runStatement(base, sqlite::recordTextOrder(version));
        }
        runStatement(base, QStringLiteral("COMMIT"));
    } catch (const Error &) {
        try {
            runStatement(base, QStringLiteral("ROLLBACK"));
        } catch (const Error &) {
            // The engine has already ended the transaction.
        }
        throw;
    }
}

// Whether the file of the schema holds a table of its own (the engine's are not counted).
bool holdsTables(const QSqlDatabase &base, const QString &schema)
{
    QSqlQuery q = sqlite::prepare(base, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' "
                                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1")
                                            .arg(sqlite::quoteId(schema)));
    sqlite::exec(q);
    const bool any = q.next();
    q.finish();
    return any;
}

// A file that must hold tables and holds none is refused; only then is it checked for
// writing, so that a spoilt family file is told as such even when it is also protected.
void checkContent(const QSqlDatabase &base, const QString &schema, const QString &path, Content content, bool readOnly)
{
    if (content == Content::Any)
        return;
    if (!holdsTables(base, schema))
        throw Error(err::NotADatabase, QStringLiteral("le fichier ne contient aucune table"))
            .setFile(QFileInfo(path).absoluteFilePath());
    if (!readOnly)
        checkOpenable(path, false);
}

std::atomic<quint64> connectionCount{0};

// A writer stopped in the middle of its commit (a killed program, a power cut) leaves its
// journal beside the file, and the engine undoes it at the next reading of the file, but
// only on a connection that may write: one that may only read is refused (ReadOnly). The
// first read of a file on such a connection then has the file put back as its last commit
// left it, by a connection opened for that alone, and reads again. A journal whose writer
// still runs is not undone by it. A file that cannot be written stays refused.
template <typename Read>
void firstRead(const QString &path, bool readOnly, Read &&read)
{
    try {
        read();
        return;
    } catch (const Error &e) {
        if (!readOnly || e.number() != err::ReadOnly)
            throw;
    }
    const QString name = QStringLiteral("vestramo-db-%1").arg(++connectionCount);
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        b.setDatabaseName(path);
        b.setConnectOptions(sqlite::connectOptions(false));
        try {
            if (b.open())
                runStatement(b, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        } catch (const Error &) {
            // The read again tells why.
        }
        b.close();
    }
    QSqlDatabase::removeDatabase(name);
    read();
}

} // namespace

// The write transactions that this thread holds open on shared (durable) files.
static thread_local int sharedWriteTransactions = 0;

// One connection per opened file, shared by every copy of the handle; the last copy
// (or close()) removes it.
struct Database::Impl {
    QString name;
    QString path;
    Durability durability = Durability::Durable;
    bool readOnly = false;
    int transactionDepth = 0;
    int readDepth = 0; // read transactions open on the connection (only the outermost began one)
    quint64 transactionsBegun = 0; // outermost transactions begun on the connection
    QStringList sharedSchemas;    // aliases of the files attached through attachedFile, bare names
    QStringList qualifiedSchemas; // ... and of those whose tables are named with their alias
    std::shared_ptr<StatementCache> statements = std::make_shared<StatementCache>();

    QSqlDatabase base() const { return QSqlDatabase::database(name, false); }
    // The driver and the engine's connection under it, taken when it opens (it is opened
    // and closed here only): whether the engine still holds the transaction is asked at
    // every save point, and finding the connection by its name costs more than the question.
    QPointer<QSqlDriver> driver;
    sqlite3 *engine = nullptr;

    bool sharedTransaction = false; // the outermost transaction holds shared files
    // The error after which the engine ended the open transaction by itself; kept until
    // the program's outermost transaction ends too.
    mutable std::optional<Error> lostBy;

    bool engineInTransaction() const { return driver && driver->isOpen() && sqlite::engineInTransaction(engine); }
    bool transactionLost() const { return transactionDepth > 0 && !engineInTransaction(); }
    // After an error under a transaction: was it the one that ended it?
    void noteLoss(const Error &e) const
    {
        if (!lostBy && transactionLost())
            lostBy = e;
    }

    // The outermost transaction begins or ends.
    void transactionOpened(bool shared)
    {
        sharedTransaction = shared;
        if (shared)
            ++sharedWriteTransactions;
    }
    void transactionClosed()
    {
        lostBy.reset();
        if (sharedTransaction)
            --sharedWriteTransactions;
        sharedTransaction = false;
    }

    void close()
    {
        if (name.isEmpty())
            return;
        if (transactionDepth > 0) // closing the connection ends its transaction
            transactionClosed();
        transactionDepth = 0;
        readDepth = 0;
        statements->clear();
        driver.clear();
        engine = nullptr;
        {
            QSqlDatabase b = base();
            b.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    ~Impl() { close(); }
};

// A file attached through attachedFile, detached when its last handle goes (unless the
// connection has gone first, or a transaction is open: it then stays until the end).
struct Database::Attachment {
    std::shared_ptr<Impl> connection;
    QString alias;
    QString path;
    Naming naming = Naming::Bare;
    Durability durability = Durability::Durable;
    QString dataVersion; // commitsByOthers()'s statement, made once

    ~Attachment()
    {
        connection->sharedSchemas.removeAll(alias);
        connection->qualifiedSchemas.removeAll(alias);
        if (connection->name.isEmpty() || connection->transactionDepth > 0)
            return;
        try {
            connection->statements->clear(); // kept statements may name its tables
            runStatement(connection->base(), QStringLiteral("DETACH DATABASE ") + sqlite::quoteId(alias));
        } catch (const Error &) {
            // A statement still reads it: the file stays attached until the connection ends.
        }
    }
};

// ---------------------------------------------------------------- Query

Query::Query(StatementCache::Lease statement, std::shared_ptr<const void> connection)
    : m_connection(std::move(connection)), m_statement(std::move(statement)),
      m_types(m_statement.statement().columnTypes())
{
}

bool Query::next()
{
    sqlite::Statement &statement = m_statement.statement();
    if (statement.next()) {
        if (m_digest)
            statement.addRowTo(*m_digest);
        return true;
    }
    // The read has ended, so that the connection sees later writes.
    if (m_digest && m_version && m_version->m_digest.isEmpty())
        m_version->m_digest = m_digest->result();
    return false;
}

RowVersion Query::version() const
{
    if (!m_version || m_version->m_digest.isEmpty())
        throw Error(err::General, QStringLiteral("Erreur interne : la version des lignes n'est connue qu'une fois "
                                                 "toutes les lignes de la requête lues."));
    return *m_version;
}

Value Query::value(int column) const
{
    if (column < 0 || column >= columnCount())
        throw Error(err::NoSuchField, QStringLiteral("Élément introuvable dans cette collection : %1").arg(column));
    const std::optional<FieldType> type = m_types.at(column);
    // One value, returned itself: read per field of every row, a move and a destruction
    // more each time would cost as much as the reading.
    Value v;
    if (!type || !m_statement.statement().storedValue(column, *type, v)) {
        const QVariant stored = m_statement.statement().value(column);
        v = type ? sqlite::fromStored(stored, *type) : Value::fromVariant(stored);
    }
    return v;
}

bool Query::holdsText(int column, const QString &text) const
{
    return column >= 0 && column < columnCount() && m_statement.statement().holdsText(column, text);
}

bool Query::holdsNull(int column) const
{
    return column >= 0 && column < columnCount() && m_statement.statement().holdsNull(column);
}

Value Query::value(const QString &field) const
{
    const int column = m_statement.statement().indexOf(field);
    if (column < 0)
        throw Error(err::NoSuchField, QStringLiteral("Élément introuvable dans cette collection : ") + field);
    return value(column);
}

int Query::columnCount() const
{
    return int(m_types.size());
}

QString Query::columnName(int column) const
{
    return m_statement.statement().columnName(column);
}

std::optional<FieldType> Query::columnType(int column) const
{
    return column >= 0 && column < m_types.size() ? m_types.at(column) : std::nullopt;
}

QHash<QString, Value> Query::fieldsByName() const
{
    const QStringList &names = m_statement.statement().columnNamesInCapitals();
    QHash<QString, Value> champs;
    champs.reserve(columnCount());
    for (int c = 0; c < columnCount() && c < names.size(); ++c)
        champs.insert(names.at(c), value(c));
    return champs;
}

// ---------------------------------------------------------------- Database

Database Database::open(const QString &path, bool readOnly)
{
    checkOpenable(path, readOnly);
    return connect(path, readOnly, Durability::Durable);
}

Database Database::open(const QString &path, Durability durability, Content content)
{
    checkOpenable(path, content == Content::Tables); // such a file's writing is checked once it is read
    return connect(path, false, durability, content);
}

Database Database::create(const QString &path, Durability durability)
{
    const QFileInfo file(path);
    if (file.exists())
        throw Error(err::DatabaseExists, QStringLiteral("La base de données « %1 » existe déjà.").arg(path));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw Error(err::CannotOpen, QStringLiteral("Impossible de créer « %1 » : le dossier manque ou est en lecture seule.").arg(path));
    return connect(path, false, durability);
}

Database Database::connect(const QString &path, bool readOnly, Durability durability, Content content)
{
    sqlite::bufferJournals();
    auto impl = std::make_shared<Database::Impl>();
    impl->durability = durability;
    impl->readOnly = readOnly;
    impl->name = QStringLiteral("vestramo-db-%1").arg(++connectionCount);
    impl->path = QFileInfo(path).absoluteFilePath();
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->name);
        b.setDatabaseName(impl->path);
        b.setConnectOptions(sqlite::connectOptions(readOnly));
        if (!b.open()) {
            const Error e = sqlite::errorFrom(b.lastError(), path);
            throw Error(e.number() == err::General ? err::CannotOpen : e.number(), e.description()).setFile(path);
        }
        sqlite::registerTextRules(b);
        impl->driver = b.driver();
        impl->engine = sqlite::engineConnection(b);
        const auto opening = [&](const Error &e) {
            const int number = e.number() == err::General ? err::CannotOpen : e.number();
            return Error(number, path + QStringLiteral(" : ") + e.description()).setFile(path);
        };
        try {
            // Opening reads nothing; this read of the tables' descriptions tells a data
            // base from any other file, and a damaged one from both.
            firstRead(path, readOnly, [&] { runStatement(b, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); });
        } catch (const Error &e) {
            throw opening(e);
        }
        checkContent(b, QStringLiteral("main"), path, content, readOnly);
        try {
            for (const QString &pragma : sqlite::cachePragmas())
                runStatement(b, pragma);
            if (!readOnly) {
                for (const QString &pragma : durability == Durability::Scratch ? sqlite::scratchPragmas()
                                                                                : sqlite::openingPragmas())
                    runStatement(b, pragma);
                bringTextOrderUpToDate(b);
            }
        } catch (const Error &e) {
            throw opening(e);
        }
    }
    Database base;
    base.d = std::move(impl);
    return base;
}

bool Database::isOpen() const
{
    return d && !d->name.isEmpty();
}

bool Database::sharesConnection(const Database &other) const
{
    return d && d == other.d;
}

bool Database::inTransaction() const
{
    return isOpen() && d->transactionDepth > 0;
}

quint64 Database::writeTransaction() const
{
    return inTransaction() ? d->transactionsBegun : 0;
}

void Database::refuseIfLost() const
{
    if (d && d->lostBy)
        throw *d->lostBy;
}

bool Database::transactionLost() const
{
    return isOpen() && d->transactionLost();
}

Error Database::lostTransaction() const
{
    if (d && d->lostBy)
        return *d->lostBy;
    return Error(err::General, QStringLiteral("Le travail en cours sur la base de données %1 a été annulé par une erreur : "
                                              "rien n'en a été enregistré.")
                                   .arg(path()))
        .setFile(path());
}

QString Database::path() const
{
    if (m_attachment)
        return m_attachment->path;
    return d ? d->path : QString();
}

void Database::close()
{
    if (d && !m_attachment)
        d->close();
    m_attachment.reset();
    d.reset();
}

Database Database::attachedFile(const QString &path, const QString &alias, Content content) const
{
    if (!isOpen())
        throw notOpen();
    return attachedFile(path, alias, Naming::Bare, d->durability, content);
}

Database Database::attachedFile(const QString &path, const QString &alias, Naming naming, Durability durability,
                                Content content) const
{
    if (!isOpen())
        throw notOpen();
    checkOpenable(path, d->readOnly || content == Content::Tables);
    const QString file = QFileInfo(path).absoluteFilePath();
    return onFile(file, [&] {
        // Attaching reads the file's description of its tables: a file that is no data
        // base, or a damaged one, is told here as open() tells it.
        try {
            d->statements->clear(); // the names reached unqualified may change
            firstRead(file, d->readOnly, [&] {
                QSqlQuery attach =
                    sqlite::prepare(connection(), QStringLiteral("ATTACH DATABASE ? AS ") + sqlite::quoteId(alias));
                sqlite::exec(attach, {file});
                attach.finish();
            });
        } catch (const Error &e) {
            const int number = e.number() == err::General ? err::CannotOpen : e.number();
            throw Error(number, file + QStringLiteral(" : ") + e.description()).setFile(file);
        }
        Database shared;
        shared.d = d;
        auto attachment = std::make_shared<Attachment>();
        attachment->connection = d;
        attachment->alias = alias;
        attachment->path = file;
        attachment->naming = naming;
        attachment->durability = durability;
        attachment->dataVersion = dataVersionQuery(alias);
        shared.m_attachment = std::move(attachment);
        // From here on, a failure lets shared go, which detaches the file.
        checkContent(connection(), alias, path, content, d->readOnly);
        if (naming == Naming::Bare)
            refuseTakenNames({}, alias);
        for (const QString &pragma : sqlite::cachePragmas(alias))
            runStatement(connection(), pragma);
        if (!d->readOnly) {
            for (const QString &pragma : durability == Durability::Scratch ? sqlite::scratchPragmas(alias)
                                                                            : sqlite::openingPragmas(alias))
                runStatement(connection(), pragma);
            // Indexes built in an older text order are rebuilt by an opening of the file
            // on its own, which does that upkeep once; that is rare. A new file has none:
            // it only records the order.
            const qint64 version = scalar(sqlite::userVersionQuery(alias)).toLong();
            if (sqlite::textOrderOf(version) < sqlite::TextOrderVersion) {
                if (shared.tableNames().isEmpty())
                    runStatement(connection(), sqlite::recordTextOrder(version, alias));
                else
                    open(file, durability).close();
            }
        }
        (naming == Naming::Bare ? d->sharedSchemas : d->qualifiedSchemas).append(alias);
        return shared;
    });
}

QString Database::schema() const
{
    return m_attachment ? m_attachment->alias : QStringLiteral("main");
}

QString Database::qualified(const QString &table) const
{
    return sqlite::quoteId(schema()) + u'.' + sqlite::quoteId(table);
}

QString Database::table(const QString &name) const
{
    return qualified(name);
}

StatementCache::Lease Database::statement(const QString &sql) const
{
    if (!isOpen())
        throw notOpen();
    const auto handle = [this] { return d->base(); };
    if (!m_attachment || m_attachment->naming == Naming::Bare)
        return d->statements->take(handle, sql);
    if (std::optional<StatementCache::Lease> kept = d->statements->lend(sql))
        return std::move(*kept);
    const QSqlDatabase base = handle();
    // This file's tables whose names another file on the connection also has. Its own
    // list is read from it; the others' are not read, so that a unit begun on this file
    // holds no other file until it writes one.
    QStringList others;
    for (const QString &other : QStringList{QStringLiteral("main")} + d->sharedSchemas + d->qualifiedSchemas)
        if (other != schema())
            others << other;
    QStringList tables;
    QSqlQuery own = sqlite::prepare(base, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'")
                                              .arg(sqlite::quoteId(schema())));
    sqlite::exec(own);
    while (own.next())
        tables << own.value(0).toString();
    own.finish();
    const QSet<QString> shared = sqlite::NameGuard::sharedNames(base, tables, others);
    sqlite::NameGuard guard(base, schema(), shared);
    try {
        return d->statements->take(handle, sql);
    } catch (const Error &e) {
        if (guard.refused().isEmpty())
            throw;
        throw Error(err::TableNameTaken, QStringLiteral("La table %1 est aussi dans %2 : l'instruction doit la nommer "
                                                        "avec sa base (%3).")
                                             .arg(guard.refused(), path(), qualified(guard.refused())));
    }
}

QStringList Database::tablesOfSchema(const QString &schema) const
{
    QStringList names;
    Query q = query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                        .arg(sqlite::quoteId(schema)));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

// Throws TableNameTaken when one of the tables, which belong to ownSchema (all of that
// file's tables when none is given), has the name of a table of another file that
// statements on the connection reach unqualified. The files' tables are read at once.
void Database::refuseTakenNames(const QStringList &tables, const QString &ownSchema) const
{
    if (d->qualifiedSchemas.contains(ownSchema))
        return; // its statements name its tables with their file
    // A bare statement finds a table in the first file attached that holds it: a file
    // attached after a qualified one must not share its names, the planning file may.
    QStringList schemas = QStringList{QStringLiteral("main")} + d->sharedSchemas;
    if (ownSchema != QLatin1String("main"))
        schemas += d->qualifiedSchemas;
    if (tables.isEmpty())
        schemas.append(ownSchema);
    QStringList selects;
    for (const QString &schema : std::as_const(schemas))
        selects << QStringLiteral("SELECT name, %1 FROM %2.sqlite_master WHERE type = 'table' "
                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                       .arg(sqlite::literal(schema), sqlite::quoteId(schema));
    QStringList own = tables;
    QList<std::pair<QString, QString>> others; // table, schema
    Query q = query(selects.join(QStringLiteral(" UNION ALL ")));
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString schema = q.value(1).toString();
        if (schema != ownSchema)
            others.append({name, schema});
        else if (tables.isEmpty())
            own.append(name);
    }
    for (const auto &[name, other] : std::as_const(others))
        if (own.contains(name, Qt::CaseInsensitive)) {
            const QString otherFile =
                scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"), {other}).toString();
            throw Error(err::TableNameTaken, QStringLiteral("La table %1 est aussi dans %2 : les deux bases "
                                                            "ne peuvent pas partager une connexion.")
                                                 .arg(name, otherFile));
        }
}

QSqlDatabase Database::connection() const
{
    if (!isOpen())
        throw notOpen();
    return d->base();
}

int Database::execute(const QString &sql, const Values &params) const
{
    return executeValues(sql, params.constData(), params.size());
}

int Database::execute(const QString &sql, std::initializer_list<Value> params) const
{
    return executeValues(sql, params.begin(), qsizetype(params.size()));
}

int Database::executeValues(const QString &sql, const Value *params, qsizetype count) const
{
    return onFile(path(), d, [&] {
        refuseIfLost();
        // A statement that changes the schema lets the kept ones go, before (they may name
        // what it drops) and after (a table made again must be prepared anew).
        const bool schema = sqlite::changesSchema(sql);
        if (schema && isOpen())
            d->statements->clear();
        StatementCache::Lease lease = statement(sql); // throws when not open
        const auto cleared = qScopeGuard([&] {
            if (schema)
                d->statements->clear();
        });
        lease.statement().run(params, count);
        return lease.statement().rowsAffected();
    });
}

Query Database::query(const QString &sql, const Values &params) const
{
    return queryValues(sql, params.constData(), params.size());
}

Query Database::query(const QString &sql, std::initializer_list<Value> params) const
{
    return queryValues(sql, params.begin(), qsizetype(params.size()));
}

Query Database::queryValues(const QString &sql, const Value *params, qsizetype count) const
{
    return onFile(path(), d, [&] {
        refuseIfLost();
        StatementCache::Lease lease = statement(sql); // throws when not open
        lease.statement().run(params, count);
        return Query(std::move(lease), d);
    });
}

Query Database::versionedQuery(const QString &sql, const Values &params) const
{
    Query q = query(sql, params);
    q.m_version = std::make_shared<RowVersion>();
    q.m_version->m_sql = sql;
    q.m_version->m_params = params;
    q.m_digest = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha1);
    return q;
}

void Database::queryInSlices(const QString &sql, const QStringList &values,
                             const std::function<void(Query &)> &read) const
{
    constexpr qsizetype Slice = 500;
    for (qsizetype first = 0; first < values.size(); first += Slice) {
        const QStringList slice = values.mid(first, Slice);
        Values bound;
        bound.reserve(slice.size());
        for (const QString &v : slice)
            bound.append(v);
        Query q = query(sql.arg(QStringList(slice.size(), QStringLiteral("?")).join(u',')), bound);
        read(q);
    }
}

Value Database::scalar(const QString &sql, const Values &params) const
{
    return scalarValues(sql, params.constData(), params.size());
}

Value Database::scalar(const QString &sql, std::initializer_list<Value> params) const
{
    return scalarValues(sql, params.begin(), qsizetype(params.size()));
}

Value Database::scalarValues(const QString &sql, const Value *params, qsizetype count) const
{
    Query q = queryValues(sql, params, count);
    Value v = q.next() ? q.value(0) : Value();
    q.m_statement.statement().finish();
    return v;
}

qint64 Database::commitsByOthers() const
{
    // Read at every order of a batch: its text is made once, and the kept statement is
    // found by that text's address.
    static const QString principal = dataVersionQuery(QStringLiteral("main"));
    return scalar(m_attachment ? m_attachment->dataVersion : principal).toLong();
}

namespace {

// The insert of one row of the fields into the table, its values bound in order.
QString insertStatement(const QString &qualifiedTable, const QStringList &fields)
{
    QStringList columns;
    QStringList marks;
    for (const QString &f : fields) {
        columns << sqlite::quoteId(f);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(qualifiedTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

void Database::insertRows(const QString &table, const QStringList &fields, const QList<Values> &rows) const
{
    if (rows.isEmpty())
        return;
    Transaction work(*this);
    onFile(path(), [&] {
        StatementCache::Lease lease = statement(insertStatement(qualified(table), fields));
        sqlite::runMany(lease.query(), rows);
    });
    work.commit();
}

void Database::insertRows(const QString &table, const QStringList &fields, qsizetype count,
                          const std::function<Values(qsizetype)> &row) const
{
    if (count == 0)
        return;
    constexpr qsizetype Batch = 1000;
    Transaction work(*this);
    onFile(path(), [&] {
        StatementCache::Lease lease = statement(insertStatement(qualified(table), fields));
        QList<Values> batch;
        batch.reserve(std::min(Batch, count));
        for (qsizetype first = 0; first < count; first += Batch) {
            batch.clear();
            for (qsizetype i = first; i < std::min(first + Batch, count); ++i)
                batch.append(row(i));
            sqlite::runMany(lease.query(), batch);
        }
    });
    work.commit();
}

QList<int> Database::executeRows(const QString &sql, const QList<Values> &rows) const
{
    if (rows.isEmpty())
        return {};
    Transaction work(*this);
    const QList<int> changed = onFile(path(), [&] {
        StatementCache::Lease lease = statement(sql); // kept: a run calls it again for each of its records
        return sqlite::runMany(lease.query(), rows);
    });
    work.commit();
    return changed;
}

struct PreparedStatement::Impl {
    QString path;
    std::shared_ptr<const void> connection; // declared first: the statement ends before it
    StatementCache::Lease statement;        // given back to the connection's cache at the end
    sqlite::Binder binder;

    Impl(const Database &base, const QString &sql)
        : path(base.path()), connection(base.d), statement(base.statement(sql)), binder(statement.query())
    {
    }
};

PreparedStatement::PreparedStatement(const Database &base, const QString &sql)
{
    onFile(base.path(), [&] {
        if (!base.inTransaction())
            throw Error(err::General, QStringLiteral("Écriture hors de toute transaction : ") + sql);
        d = std::make_unique<Impl>(base, sql);
    });
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::bind(int mark, qint64 number)
{
    onFile(d->path, [&] { d->binder.bind(mark, number); });
}

void PreparedStatement::bind(int mark, double number)
{
    onFile(d->path, [&] { d->binder.bind(mark, number); });
}

void PreparedStatement::bind(int mark, const QDate &day)
{
    onFile(d->path, [&] { d->binder.bind(mark, day); });
}

void PreparedStatement::bind(int mark, QStringView text)
{
    onFile(d->path, [&] { d->binder.bind(mark, text); });
}

int PreparedStatement::run()
{
    const auto *connection = static_cast<const Database::Impl *>(d->connection.get());
    return onFile(d->path, connection, [&] {
        if (connection->lostBy)
            throw *connection->lostBy;
        return d->binder.run();
    });
}

QStringList Database::tableNames() const
{
    return tablesOfSchema(schema());
}

QString Database::tableName(const QString &table) const
{
    return scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                      .arg(sqlite::quoteId(schema())),
                  {table})
        .toString();
}

bool Database::hasTable(const QString &table) const
{
    return !tableName(table).isEmpty();
}

bool Database::hasField(const QString &table, const QString &field) const
{
    const QList<FieldInfo> list = fields(table);
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const FieldInfo &f) { return f.name.compare(field, Qt::CaseInsensitive) == 0; });
}

QList<FieldInfo> Database::fields(const QString &table) const
{
    QList<FieldInfo> list;
    Query q = query(QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?, ?) ORDER BY cid"),
                    {table, schema()});
    while (q.next()) {
        FieldInfo info;
        info.name = q.value(0).toString();
        info.type = sqlite::typeOf(q.value(1).toString(), &info.size);
        info.defaultLiteral = q.value(2).toString();
        list.append(info);
    }
    if (list.isEmpty())
        throw noSuchTable(table);
    return list;
}

QHash<QString, QStringList> Database::indexNames() const
{
    QHash<QString, QStringList> result;
    Query names = query(QStringLiteral("SELECT tbl_name, name FROM %1.sqlite_master WHERE type = 'index' "
                                       "AND sql IS NOT NULL ORDER BY rowid")
                            .arg(sqlite::quoteId(schema())));
    while (names.next()) {
        const QString table = names.value(0).toString();
        if (const QString name = sqlite::indexNameOf(table, names.value(1).toString()); !name.isEmpty())
            result[table.toUpper()].append(name);
    }
    return result;
}

QStringList Database::readPlan(const QString &sql, const Values &params) const
{
    static const QRegularExpression step(
        QStringLiteral("^(?:SCAN|SEARCH)(?: TABLE)? (\\S+)(?: USING (?:COVERING )?INDEX (\\S+))?"));
    QStringList reads;
    Query plan = query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    while (plan.next()) {
        const QRegularExpressionMatch read = step.match(plan.value(3).toString());
        if (!read.hasMatch())
            continue; // a sort, a subquery's heading
        const QString table = read.captured(1);
        const QString index = sqlite::indexNameOf(table, read.captured(2));
        reads.append(index.isEmpty() ? table : table + u'.' + index);
    }
    return reads;
}

QList<IndexDef> Database::indexes(const QString &table) const
{
    if (!hasTable(table))
        throw noSuchTable(table);
    QHash<QString, bool> unique;
    Query list = query(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?, ?)"), {table, schema()});
    while (list.next())
        unique.insert(list.value(0).toString(), list.value(1).toLong() != 0);

    QList<IndexDef> result;
    Query names = query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' "
                                       "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid")
                            .arg(sqlite::quoteId(schema())),
                        {table});
    while (names.next()) {
        const QString stored = names.value(0).toString();
        IndexDef index;
        index.name = sqlite::indexNameOf(table, stored);
        if (index.name.isEmpty())
            continue;
        index.unique = unique.value(stored);
        index.primary = index.name == QLatin1String("PrimaryKey");
        Query keys = query(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?, ?) WHERE key = 1 "
                                          "ORDER BY seqno"),
                           {stored, schema()});
        while (keys.next())
            index.fields.append(keys.value(0).toString() + (keys.value(1).toLong() ? QStringLiteral(" DESC") : QString()));
        result.append(index);
    }
    return result;
}

void Database::createTable(const TableDef &table) const
{
    QStringList columns;
    for (const FieldDef &field : table.fields)
        columns.append(sqlite::columnDef(field));
    if (!d->sharedSchemas.isEmpty() || !d->qualifiedSchemas.isEmpty())
        onFile(path(), [&] { refuseTakenNames({table.name}, schema()); });
    Transaction work(*this);
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(table.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &index : table.indexes)
        createIndex(table.name, index);
    work.commit();
}

void Database::addField(const QString &table, const FieldDef &field) const
{
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualified(table), sqlite::columnDef(field)));
}

void Database::setFieldSize(const QString &table, const QString &field, int size) const
{
    redeclareField(table, field, [size](FieldDef &def) {
        if (def.type != FieldType::Text)
            return false;
        def.size = size;
        return true;
    });
}

void Database::setFieldType(const QString &table, const QString &field, FieldType type) const
{
    redeclareField(table, field, [type](FieldDef &def) {
        if (def.type == FieldType::Counter || type == FieldType::Counter)
            return false;
        def.type = type;
        return true;
    });
}

void Database::redeclareField(const QString &table, const QString &field,
                              const std::function<bool(FieldDef &)> &change) const
{
    const QString stored = tableName(table);
    if (stored.isEmpty())
        throw noSuchTable(table);
    QStringList columns, names;
    bool counter = false, found = false;
    for (auto [def, defaultLiteral] : declaredFields(stored)) {
        if (def.name.compare(field, Qt::CaseInsensitive) == 0 && change(def))
            found = true;
        counter = counter || def.type == FieldType::Counter;
        columns.append(sqlite::columnDef(def, defaultLiteral));
        names.append(sqlite::quoteId(def.name));
    }
    if (!found)
        throw Error(err::NoSuchField, QStringLiteral("no such field of that kind: ") + table + u'.' + field);
    const QList<IndexDef> kept = indexes(stored);
    const QString rebuilt = stored + QStringLiteral("_vestramo_rebuilt");
    // A counter is the row id already; any other table keeps its row ids, so that rows
    // read in their order of addition come in the same order.
    const QString rowid = counter ? QString() : QStringLiteral("rowid, ");
    const QString sequences = sqlite::quoteId(schema()) + QStringLiteral(".sqlite_sequence");
    Transaction work(*this);
    // A counter goes on after the highest number it ever gave, deleted rows included.
    const Value given = counter ? scalar(QStringLiteral("SELECT seq FROM %1 WHERE name = ?").arg(sequences), {stored})
                                : Value();
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(rebuilt), columns.join(QStringLiteral(", "))));
    execute(QStringLiteral("INSERT INTO %1 (%2%3) SELECT %2%3 FROM %4")
                .arg(qualified(rebuilt), rowid, names.join(QStringLiteral(", ")), qualified(stored)));
    dropTable(stored);
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified(rebuilt), sqlite::quoteId(stored)));
    for (const IndexDef &index : kept)
        createIndex(stored, index);
    if (!given.isNull())
        execute(QStringLiteral("UPDATE %1 SET seq = max(seq, ?) WHERE name = ?").arg(sequences), {given, stored});
    work.commit();
}

namespace {

// The field described by a table_info row read from column `first` on: name, type,
// "notnull", default, pk. A whole-number key that is not the row's key is a plain long.
FieldDef fieldOfInfo(const Query &info, int first)
{
    FieldDef field;
    field.name = info.value(first).toString();
    field.type = sqlite::typeOf(info.value(first + 1).toString(), &field.size);
    if (field.type == FieldType::Counter && info.value(first + 4).toLong() == 0)
        field.type = FieldType::Long;
    field.required = info.value(first + 2).toLong() != 0;
    return field;
}

} // namespace

QList<std::pair<FieldDef, QString>> Database::declaredFields(const QString &table) const
{
    QList<std::pair<FieldDef, QString>> list;
    Query info = query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?) "
                                      "ORDER BY cid"),
                       {table, schema()});
    while (info.next()) {
        list.append({fieldOfInfo(info, 0), info.value(3).toString()});
    }
    return list;
}

void Database::createIndex(const QString &table, const IndexDef &index) const
{
    QStringList keys;
    for (const QString &field : index.fields) {
        QString name = field.trimmed();
        const bool descending = name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive);
        if (descending)
            name = name.chopped(5).trimmed();
        keys.append(sqlite::quoteId(name) + (descending ? QStringLiteral(" DESC") : QString()));
    }
    execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                     qualified(sqlite::storedIndexName(table, index.name)), sqlite::quoteId(table),
                     keys.join(QStringLiteral(", "))));
}

void Database::dropTable(const QString &table) const
{
    execute(QStringLiteral("DROP TABLE ") + qualified(table));
}

void Database::createView(const QString &name, const QString &select) const
{
    Transaction work(*this);
    execute(QStringLiteral("DROP VIEW IF EXISTS ") + qualified(name));
    execute(QStringLiteral("CREATE VIEW ") + qualified(name) + QStringLiteral(" AS ") + select);
    work.commit();
}

bool Database::hasView(const QString &name) const
{
    return !scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE")
                       .arg(sqlite::quoteId(schema())),
                   {name})
                .isNull();
}

void Database::attach(const QString &path, const QString &alias) const
{
    if (!QFileInfo::exists(path))
        throw Error(err::FileNotFound, QStringLiteral("Fichier « %1 » introuvable.").arg(path));
    execute(QStringLiteral("ATTACH DATABASE ? AS ") + sqlite::quoteId(alias), {path});
}

void Database::detach(const QString &alias) const
{
    execute(QStringLiteral("DETACH DATABASE ") + sqlite::quoteId(alias));
}

void Database::copyTablesTo(const QStringList &tables, const QString &destPath) const
{
    copyTablesTo(tables, open(destPath));
}

namespace {

// What a copy of tables needs: per table (upper-case name) its column definitions, and the
// positions in `tables` of those that hold rows. Read by `reader` in the file it knows as
// `schema`, the descriptions at once. Throws NoSuchTable naming `file`.
struct TablesToCopy {
    QHash<QString, QStringList> columns;
    QList<qsizetype> withRows;
};

TablesToCopy describeTables(const Database &reader, const QString &schema, const QStringList &tables, const QString &file)
{
    const QString schemaId = sqlite::quoteId(schema);
    QStringList marks;
    Values names;
    QStringList filled;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        marks << QStringLiteral("?");
        names << tables.at(i);
        filled << QStringLiteral("SELECT %1 WHERE EXISTS (SELECT 1 FROM %2.%3)").arg(i).arg(schemaId, sqlite::quoteId(tables.at(i)));
    }
    TablesToCopy result;
    Query info = reader.query(QStringLiteral("SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk "
                                             "FROM %1.sqlite_master AS m JOIN pragma_table_info(m.name, ?) AS p "
                                             "WHERE m.type = 'table' AND m.name COLLATE NOCASE IN (%2) "
                                             "ORDER BY m.rowid, p.cid")
                                  .arg(schemaId, marks.join(QStringLiteral(", "))),
                              Values{schema} + names);
    while (info.next()) {
        result.columns[info.value(0).toString().toUpper()].append(
            sqlite::columnDef(fieldOfInfo(info, 1), info.value(4).toString()));
    }
    for (const QString &table : tables)
        if (!result.columns.contains(table.toUpper()))
            throw noSuchTable(table).setFile(file);
    for (qsizetype first = 0; first < filled.size(); first += sqlite::MaxCompoundTerms) {
        Query q = reader.query(filled.mid(first, sqlite::MaxCompoundTerms).join(QStringLiteral(" UNION ALL ")));
        while (q.next())
            result.withRows.append(q.value(0).toLong());
    }
    return result;
}

} // namespace

// The destination's connection writes the copy, with this file attached to it for reading
// only: the copy's transaction then holds the destination alone, and commits as a single
// file does (a scratch file without waiting for the disk) whatever other files this
// handle's connection holds; this file is only read, as another station would read it.
// The tables' descriptions are read at once, and only the tables that hold rows are
// filled. The work-table templates are usually all empty: with no write pending on this
// file's connection, which then reads what the file holds committed, their descriptions
// are read there, and the file is attached only when some rows are to be copied.
void Database::copyTablesTo(const QStringList &tables, const Database &dest) const
{
    if (!isOpen() || !dest.isOpen())
        throw notOpen();
    if (tables.isEmpty())
        return;
    // Creates each table in the destination; fill(target, table) copies the rows of those that hold some.
    const auto create = [&](const TablesToCopy &copied, const auto &fill) {
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const QString target = dest.qualified(tables.at(i));
            dest.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(target, copied.columns.value(tables.at(i).toUpper()).join(QStringLiteral(", "))));
            if (copied.withRows.contains(i))
                fill(target, tables.at(i));
        }
    };
    // Rows read through the destination's connection, from the source attached under that name.
    const auto fromSchema = [&](const QString &sourceId) {
        return [&dest, sourceId](const QString &target, const QString &table) {
            dest.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%3").arg(target, sourceId, sqlite::quoteId(table)));
        };
    };
    if (dest.d == d) { // a file attached to this one's connection: read there, as it is now
        Transaction work(dest);
        const TablesToCopy copied = onFile(path(), [&] { return describeTables(*this, schema(), tables, path()); });
        // Through this handle: the source's name is this file's.
        create(copied, [&](const QString &target, const QString &table) {
            execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(target, qualified(table)));
        });
        work.commit();
        return;
    }
    if (!inTransaction()) {
        const TablesToCopy copied = onFile(path(), [&] { return describeTables(*this, schema(), tables, path()); });
        if (copied.withRows.isEmpty()) {
            Transaction work(dest);
            create(copied, fromSchema(QString()));
            work.commit();
            return;
        }
    }
    const QString source = QStringLiteral("vestramo_source");
    const QString sourceId = sqlite::quoteId(source);
    onFile(path(), [&] {
        dest.d->statements->clear();
        QSqlQuery attach = sqlite::prepare(dest.connection(), QStringLiteral("ATTACH DATABASE ? AS ") + sourceId);
        sqlite::exec(attach, {sqlite::readOnlyUri(path())});
        attach.finish();
    });
    try {
        Transaction work(dest);
        create(describeTables(dest, source, tables, path()), fromSchema(sourceId));
        work.commit();
    } catch (...) {
        dest.detach(source);
        throw;
    }
    dest.detach(source);
}

std::optional<QByteArray> Database::emptyTablesStamp(const QStringList &tables) const
{
    const QString schemaId = sqlite::quoteId(schema());
    QStringList marks;
    Values names;
    QStringList filled;
    for (const QString &table : tables) {
        marks << QStringLiteral("?");
        names << table;
        filled << QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM %1.%2)").arg(schemaId, sqlite::quoteId(table));
    }
    // The declarations as the file holds them, read in one statement and digested at once.
    QString declared = QStringLiteral("%1 %2").arg(sqlite::engineVersion()).arg(sqlite::TextOrderVersion);
    qsizetype found = 0;
    Query q = query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND name IN (%2) "
                                   "ORDER BY name")
                        .arg(schemaId, marks.join(QStringLiteral(", "))),
                    names);
    for (; q.next(); ++found)
        declared += u'\n' + q.value(0).toString() + u'\n' + q.value(1).toString();
    if (found != tables.size())
        return std::nullopt;
    for (qsizetype first = 0; first < filled.size(); first += sqlite::MaxCompoundTerms)
        if (query(filled.mid(first, sqlite::MaxCompoundTerms).join(QStringLiteral(" UNION ALL "))).next())
            return std::nullopt;
    return QCryptographicHash::hash(declared.toUtf8(), QCryptographicHash::Md5);
}

QString Database::engineVersion()
{
    return sqlite::engineVersion();
}

int Database::compareText(const QString &a, const QString &b)
{
    return sqlite::compareText(a, b);
}

// ---------------------------------------------------------------- RowVersion

RowVersion RowVersion::of(const Database &base, const QString &sql, const Values &params)
{
    Query q = base.versionedQuery(sql, params);
    while (q.next()) {
    }
    return q.version();
}

void RowVersion::check(const Database &base) const
{
    if (isNull())
        return;
    if (of(base, m_sql, m_params).m_digest != m_digest)
        throw Error(err::RecordChanged, QStringLiteral("Les lignes ont été modifiées par un autre utilisateur depuis leur lecture."))
            .setFile(base.path());
}

// ---------------------------------------------------------------- Transaction

namespace {

std::function<void(UnitPoint)> unitObserver;

} // namespace

void setUnitObserver(std::function<void(UnitPoint)> observer)
{
    unitObserver = std::move(observer);
}

namespace {

enum class Point { Open, Release, RollBackTo };

// The statement of a save point at a depth. The usual depths' texts are made once: every
// stock call inside a unit of work opens and closes one.
QString savepointSql(Point what, int depth)
{
    constexpr int Kept = 8;
    static const std::array<std::array<QString, Kept>, 3> kept = [] {
        std::array<std::array<QString, Kept>, 3> t;
        for (int d = 0; d < Kept; ++d) {
            t[0][d] = QStringLiteral("SAVEPOINT sp%1").arg(d);
            t[1][d] = QStringLiteral("RELEASE sp%1").arg(d);
            t[2][d] = QStringLiteral("ROLLBACK TO sp%1").arg(d);
        }
        return t;
    }();
    if (depth < Kept)
        return kept[size_t(what)][size_t(depth)];
    QString deeper = kept[size_t(what)][0];
    deeper.chop(1);
    return deeper + QString::number(depth);
}

} // namespace

// Nested transactions become save points of the outer one.
Transaction::Transaction(const Database &base) : m_base(base)
{
    if (!m_base.isOpen())
        throw notOpen();
    const int depth = m_depth = m_base.d->transactionDepth;
    // Begun on a scratch file, it takes the other files of the connection only as it
    // writes them: a private file has no sibling to wait for, and a commit that wrote
    // one file alone neither syncs nor writes a journal naming the others.
    const bool scratch = m_base.m_attachment ? m_base.m_attachment->durability == Durability::Scratch
                                             : m_base.d->durability == Durability::Scratch;
    const bool observed = unitObserver && depth == 0 && !scratch;
    // A save point opened once the engine has ended the transaction would begin a new one,
    // which its release would commit alone.
    if (depth > 0 && m_base.d->transactionLost())
        throw m_base.lostTransaction();
    if (observed)
        unitObserver(UnitPoint::ReadsDone);
    try {
        m_base.execute(depth > 0    ? savepointSql(Point::Open, depth)
                       : scratch    ? QStringLiteral("BEGIN")
                                    : QStringLiteral("BEGIN IMMEDIATE"));
    } catch (Error &e) {
        if (depth == 0)
            nameFileAtFault(m_base, e); // a lock on any file of the connection refuses the begin
        throw;
    }
    if (depth == 0) {
        m_base.d->transactionOpened(!scratch);
        ++m_base.d->transactionsBegun;
    }
    ++m_base.d->transactionDepth;
    if (observed)
        unitObserver(UnitPoint::BeforeWrites);
}

Transaction::~Transaction()
{
    if (m_done || !m_base.isOpen())
        return;
    const int depth = --m_base.d->transactionDepth;
    // The engine may have ended the transaction itself: nothing is left to undo then.
    const bool ended = !m_base.d->engineInTransaction();
    if (depth == 0)
        m_base.d->transactionClosed();
    if (ended)
        return;
    try {
        if (depth == 0)
            m_base.execute(QStringLiteral("ROLLBACK"));
        else {
            m_base.execute(savepointSql(Point::RollBackTo, depth));
            m_base.execute(savepointSql(Point::Release, depth));
        }
    } catch (const Error &) {
        // Nothing more can be done here: the engine ends the transaction itself.
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    const int depth = m_base.d->transactionDepth - 1;
    if (m_base.d->transactionLost())
        throw m_base.lostTransaction();
    if (unitObserver && depth == 0 && m_base.d->sharedTransaction)
        unitObserver(UnitPoint::BeforeCommit);
    try {
        m_base.execute(depth == 0 ? QStringLiteral("COMMIT") : savepointSql(Point::Release, depth));
    } catch (Error &e) {
        if (depth == 0)
            nameFileAtFault(m_base, e); // the commit writes every file of the connection
        throw;
    }
    m_base.d->transactionDepth = depth;
    if (depth == 0)
        m_base.d->transactionClosed();
    m_done = true;
}

bool Transaction::heldOnSharedBase()
{
    return sharedWriteTransactions > 0;
}

// ---------------------------------------------------------------- ReadTransaction

namespace {
thread_local ReadTransaction *openReads = nullptr; // the last one begun on this thread
}

ReadTransaction::ReadTransaction(const Database &base) : m_base(base)
{
    if (!m_base.isOpen())
        throw notOpen();
    // Reads under a transaction of the connection, or under another read transaction (one
    // taken on an attached file's handle), are already under its locks.
    if (m_base.d->transactionDepth > 0 || m_base.d->readDepth > 0)
        return;
    m_base.execute(QStringLiteral("BEGIN"));
    m_begun = true;
    ++m_base.d->readDepth;
    m_outer = openReads;
    openReads = this;
}

ReadTransaction::~ReadTransaction()
{
    end();
}

void ReadTransaction::end()
{
    if (!m_begun)
        return;
    m_begun = false;
    // Ended in the order begun: a question ends them all, innermost first.
    openReads = m_outer;
    if (!m_base.isOpen())
        return;
    --m_base.d->readDepth;
    try {
        m_base.execute(QStringLiteral("COMMIT"));
    } catch (const Error &) {
        // Nothing was written: the engine has ended the transaction itself.
    }
}

void ReadTransaction::letGoBeforeQuestion()
{
    while (openReads)
        openReads->end();
}

} // namespace db
