#pragma once
// Declarations of tables, fields and indexes, from which a data base file is created.
// Each family data base has one module that lists its tables with these types.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// The field types of the family's data bases. Integer is 16-bit, Long 32-bit;
// Currency keeps four decimals; Date holds a date or a date and time (ISO text);
// Counter is a Long numbered by the data base on insertion.
enum class FieldType { Text, Memo, Byte, Integer, Long, Single, Double, Currency, Date, Boolean, Counter };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;          // characters, for Text only
    bool required = false; // refuses Null
    QVariant defaultValue = {}; // given to a new row that names no value; invalid: none
};

// An index: "PrimaryKey", or a name starting with NDX_ or NTX_. A field name followed by
// " DESC" sorts that key downwards.
struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// Shorthands for the declarations.
inline FieldDef text(const QString &name, int size) { return {name, FieldType::Text, size}; }
inline FieldDef memo(const QString &name) { return {name, FieldType::Memo}; }
inline FieldDef byteField(const QString &name) { return {name, FieldType::Byte}; }
inline FieldDef integer(const QString &name) { return {name, FieldType::Integer}; }
inline FieldDef longField(const QString &name) { return {name, FieldType::Long}; }
inline FieldDef single(const QString &name) { return {name, FieldType::Single}; }
inline FieldDef dbl(const QString &name) { return {name, FieldType::Double}; }
inline FieldDef currency(const QString &name) { return {name, FieldType::Currency}; }
inline FieldDef date(const QString &name) { return {name, FieldType::Date}; }
inline FieldDef boolean(const QString &name) { return {name, FieldType::Boolean}; }
inline FieldDef counter(const QString &name) { return {name, FieldType::Counter}; }
inline FieldDef withDefault(FieldDef field, const QVariant &value)
{
    field.defaultValue = value;
    return field;
}

inline IndexDef primaryKey(const QStringList &fields) { return {QStringLiteral("PrimaryKey"), fields, true, true}; }
inline IndexDef index(const QString &name, const QStringList &fields, bool unique = false)
{
    return {name, fields, unique, false};
}

} // namespace db
