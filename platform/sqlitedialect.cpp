#include "platform/sqlitedialect.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db::sqlite {

QString quoteId(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString columnType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::Memo:
        return QStringLiteral("MEMOTEXT");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INT");
    case FieldType::Counter:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
        return QStringLiteral("FLOAT");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Date:
        return QStringLiteral("DATETEXT");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    }
    return QStringLiteral("VARCHAR(255)");
}

QString columnDef(const FieldDef &field, const QString &defaultLiteral)
{
    QString def = quoteId(field.name) + u' ' + columnType(field.type, field.size);
    if (field.type == FieldType::Text || field.type == FieldType::Memo)
        def += QStringLiteral(" COLLATE NOCASE");
    if (field.type == FieldType::Counter)
        def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (field.required)
        def += QStringLiteral(" NOT NULL");
    const QString dflt = !defaultLiteral.isEmpty() ? defaultLiteral
                         : field.defaultValue.isValid()
                             ? literal(toStored(Value::fromVariant(field.defaultValue), field.type))
                             : QString();
    if (!dflt.isEmpty())
        def += QStringLiteral(" DEFAULT ") + dflt;
    return def;
}

FieldType typeOf(const QString &declared, int *size, bool *known)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QHash<QString, FieldType> names{
        {QStringLiteral("MEMOTEXT"), FieldType::Memo},    {QStringLiteral("TINYINT"), FieldType::Byte},
        {QStringLiteral("SMALLINT"), FieldType::Integer}, {QStringLiteral("INT"), FieldType::Long},
        {QStringLiteral("INTEGER"), FieldType::Counter},  {QStringLiteral("FLOAT"), FieldType::Single},
        {QStringLiteral("DOUBLE"), FieldType::Double},    {QStringLiteral("CURRENCY"), FieldType::Currency},
        {QStringLiteral("DATETEXT"), FieldType::Date},    {QStringLiteral("BOOLEAN"), FieldType::Boolean},
    };
    const QString name = declared.trimmed().toUpper();
    if (size)
        *size = 0;
    if (known)
        *known = true;
    if (const auto m = varchar.match(name); m.hasMatch()) {
        if (size)
            *size = m.captured(1).toInt();
        return FieldType::Text;
    }
    if (auto it = names.constFind(name); it != names.constEnd())
        return *it;
    if (known)
        *known = false;
    // A name from elsewhere: by its SQLite affinity.
    if (name.contains(QLatin1String("INT")))
        return FieldType::Long;
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) || name.contains(QLatin1String("DOUB")))
        return FieldType::Double;
    return FieldType::Text;
}

QString literal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: {
        QString text = value.toString();
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    }
}

QString storedIndexName(const QString &table, const QString &index)
{
    return table.toUpper() + QStringLiteral("__") + index;
}

QString indexNameOf(const QString &table, const QString &stored)
{
    const QString prefix = table.toUpper() + QStringLiteral("__");
    return stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size()) : QString();
}

QString engineVersion()
{
    return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
}

QString connectOptions(bool readOnly)
{
    // A write by a sibling program is waited for instead of failing at once.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return options;
}

namespace {

// Text is UTF-8 in the data bases. ASCII, the usual case, is compared here byte by byte
// (as the engine's own NOCASE does); any other letter by its Unicode case folding.
int compareIgnoringCase(void *, int length1, const void *text1, int length2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    const int common = std::min(length1, length2);
    for (int i = 0; i < common; ++i) {
        unsigned char x = a[i], y = b[i];
        if ((x | y) & 0x80) {
            const QString u = QString::fromUtf8(reinterpret_cast<const char *>(a + i), length1 - i);
            const QString v = QString::fromUtf8(reinterpret_cast<const char *>(b + i), length2 - i);
            return u.compare(v, Qt::CaseInsensitive);
        }
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return length1 == length2 ? 0 : length1 < length2 ? -1 : 1;
}

} // namespace

void registerCollations(const QSqlDatabase &base)
{
    const QVariant handle = base.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (connection)
        sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr, compareIgnoringCase, nullptr);
}

QStringList openingPragmas()
{
    return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")};
}

QStringList scratchPragmas(const QString &schema)
{
    const QString prefix = schema.isEmpty() ? QString() : quoteId(schema) + u'.';
    return {QStringLiteral("PRAGMA %1journal_mode=MEMORY").arg(prefix),
            QStringLiteral("PRAGMA %1synchronous=OFF").arg(prefix)};
}

Error errorFrom(const QSqlError &error, const QString &context)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    const QString description = context.isEmpty() ? text : context + QStringLiteral(" : ") + text;
    const QString lower = text.toLower();
    int number = err::General;
    switch (code) {
    case SQLITE_CONSTRAINT:
        if (lower.contains(QLatin1String("unique")) || lower.contains(QLatin1String("primary key")))
            number = err::DuplicateKey;
        else if (lower.contains(QLatin1String("not null")))
            number = err::NullInRequired;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = err::RecordLocked;
        break;
    case SQLITE_READONLY:
        number = err::ReadOnly;
        break;
    case SQLITE_NOTADB:
        number = err::NotADatabase;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        number = err::CannotOpen;
        break;
    default:
        if (lower.contains(QLatin1String("no such table")))
            number = err::NoSuchTable;
        else if (lower.contains(QLatin1String("no such column")))
            number = err::NoSuchField;
        else if (lower.contains(QLatin1String("syntax error")) || lower.contains(QLatin1String("incomplete input"))
                 || lower.contains(QLatin1String("unrecognized token")))
            number = err::Syntax;
        else if (lower.contains(QLatin1String("no such index")))
            number = err::NoSuchIndex;
        break;
    }
    return Error(number, description);
}

QSqlQuery prepare(const QSqlDatabase &base, const QString &sql)
{
    QSqlQuery query(base);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw errorFrom(query.lastError());
    return query;
}

void exec(QSqlQuery &query, const QVariantList &params)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), params.at(i));
    if (!query.exec())
        throw errorFrom(query.lastError());
}

void insertMany(const QSqlDatabase &base, const QString &sql, const QList<Values> &rows)
{
    const QVariant handle = base.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Error(err::General, QStringLiteral("The data base is not open."));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    const auto failure = [connection](int rc) {
        return errorFrom(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::StatementError,
                                   QString::number(rc)));
    };
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (const int rc = sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr);
        rc != SQLITE_OK)
        throw failure(rc);
    // Values are bound as the Qt driver binds them for exec: dates as ISO text, flags as
    // 1 or 0. The common kinds go straight to the engine, without a QVariant in between;
    // texts stay in `textes` until the row is written, so the engine need not copy them.
    QList<QByteArray> textes;
    const auto bindText = [statement, &textes](int i, const QByteArray &utf8) {
        textes[i - 1] = utf8;
        return sqlite3_bind_text(statement, i, textes[i - 1].constData(), int(utf8.size()), SQLITE_STATIC);
    };
    const auto bind = [statement, &bindText, &textes](int i, const Value &value) {
        switch (value.kind()) {
        case Value::Kind::Null:
            return sqlite3_bind_null(statement, i);
        case Value::Kind::Text: {
            // ASCII, the usual case, is copied into the column's buffer without a new one.
            const QString text = value.toString();
            QByteArray &t = textes[i - 1];
            t.resize(text.size());
            char *out = t.data();
            const auto *in = text.utf16();
            for (qsizetype k = 0; k < text.size(); ++k) {
                if (in[k] >= 0x80)
                    return bindText(i, text.toUtf8());
                out[k] = char(in[k]);
            }
            return sqlite3_bind_text(statement, i, t.constData(), int(t.size()), SQLITE_STATIC);
        }
        case Value::Kind::Long:
        case Value::Kind::Boolean:
            return sqlite3_bind_int64(statement, i, value.toLong());
        case Value::Kind::Double:
            return sqlite3_bind_double(statement, i, value.toDouble());
        case Value::Kind::Date: {
            // Written here as ISO text: through QDate::toString and toDate() (which goes by
            // the local time zone), dates would cost more than the insertion itself.
            int y = 0, m = 0, d = 0;
            value.toVariant().toDate().getDate(&y, &m, &d);
            const char iso[10] = {char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                                  char('0' + y % 10), '-', char('0' + m / 10), char('0' + m % 10), '-',
                                  char('0' + d / 10), char('0' + d % 10)};
            QByteArray &t = textes[i - 1];
            t.resize(10);
            std::memcpy(t.data(), iso, 10);
            return sqlite3_bind_text(statement, i, t.constData(), 10, SQLITE_STATIC);
        }
        default:
            break;
        }
        const QVariant v = value.toVariant();
        switch (v.typeId()) {
        case QMetaType::Double:
            return sqlite3_bind_double(statement, i, v.toDouble());
        case QMetaType::LongLong:
            return sqlite3_bind_int64(statement, i, v.toLongLong());
        case QMetaType::QDateTime:
            return bindText(i, v.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
        default:
            return bindText(i, v.toString().toUtf8());
        }
    };
    for (const Values &row : rows) {
        int rc = SQLITE_OK;
        textes.resize(row.size());
        for (qsizetype i = 0; i < row.size() && rc == SQLITE_OK; ++i)
            rc = bind(int(i + 1), row.at(i));
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            const Error e = failure(rc);
            sqlite3_finalize(statement);
            throw e;
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

QVariant toStored(const Value &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return value.kind() == Value::Kind::Text ? value.toVariant() : QVariant(value.toString());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        return value.kind() == Value::Kind::Text ? value.toVariant() : QVariant(value.toLong());
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
        return value.kind() == Value::Kind::Text ? value.toVariant() : QVariant(value.toDouble());
    case FieldType::Boolean:
        return qint64(value.toBool() ? 1 : 0);
    case FieldType::Date: {
        if (value.kind() == Value::Kind::Date || value.kind() == Value::Kind::DateTime)
            return value.toVariant();
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            throw Error(err::ConversionError, QStringLiteral("Data type conversion error: ") + value.toString());
        return Value(moment).toVariant();
    }
    }
    return value.toVariant();
}

Value fromStored(const QVariant &stored, FieldType type)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return Value(stored.toString());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        return stored.typeId() == QMetaType::QString ? Value::fromVariant(stored) : Value(stored.toLongLong());
    case FieldType::Single:
    case FieldType::Double:
        return stored.typeId() == QMetaType::QString ? Value::fromVariant(stored) : Value(stored.toDouble());
    case FieldType::Currency:
        return stored.typeId() == QMetaType::QString ? Value::fromVariant(stored) : Value::currency(stored.toDouble());
    case FieldType::Boolean:
        return Value(stored.toLongLong() != 0);
    case FieldType::Date: {
        const QString text = stored.toString();
        if (text.size() == 10) {
            const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (day.isValid())
                return Value(day);
        }
        const QDateTime moment = Value(text).toDateTime();
        return moment.isValid() ? Value(moment) : Value(text);
    }
    }
    return Value::fromVariant(stored);
}

Value fromColumn(const QVariant &stored, const QString &declared)
{
    if (declared.isEmpty())
        return Value::fromVariant(stored);
    bool known = false;
    const FieldType type = typeOf(declared, nullptr, &known);
    return known ? fromStored(stored, type) : Value::fromVariant(stored);
}

QList<ColumnOrigin> columnOrigins(const QSqlQuery &query)
{
    QList<ColumnOrigin> origins;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return origins;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!stmt)
        return origins;
    const int n = sqlite3_column_count(stmt);
    auto text = [](const char *s) { return s ? QString::fromUtf8(s) : QString(); };
    for (int i = 0; i < n; ++i)
        origins.append({text(sqlite3_column_decltype(stmt, i)), text(sqlite3_column_table_name(stmt, i)),
                        text(sqlite3_column_origin_name(stmt, i))});
    return origins;
}

} // namespace db::sqlite
