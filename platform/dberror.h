#pragma once
// The one error of the data-access layer: a number and a description, like the
// engine errors the procedures report ("Err. n° " + number + description). What users
// are told of it is userMessage(): French, saying what happened and what to do.

#include <QString>
#include <stdexcept>

namespace db {

namespace err {
// Numbers kept close to the ones users of the family's programs know.
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int CannotOpen = 3051;     // refused, read-only, locked for good
constexpr int NotADatabase = 3343;   // unrecognised file format
constexpr int RecordChanged = 3197;  // changed by another user since it was read
constexpr int RecordLocked = 3260;   // locked by another user: retry
constexpr int NoSuchTable = 3078;
constexpr int NoSuchField = 3265;
constexpr int NoSuchIndex = 3800;
constexpr int Syntax = 3075;
constexpr int ReadOnly = 3027;      // a read-only file, folder or opening
constexpr int DiskFull = 3026;      // not enough space on the disk
constexpr int DiskIo = 3040;        // the disk (or the share) failed a read or a write
constexpr int Corrupt = 3049;       // a damaged data base file
constexpr int NullInRequired = 3314;
constexpr int NotUpdatable = 3073;
constexpr int NotEditing = 3020;      // update or field write without AddNew or Edit
constexpr int DatabaseExists = 3204;
constexpr int ConversionError = 3421; // a value that the field's type cannot hold
constexpr int FieldTooSmall = 3163;   // a text longer than its field's declared width
constexpr int ParameterCount = 3061;  // a statement's marks and the values given disagree
constexpr int TableNameTaken = 3012;  // two files sharing a connection have a table of one name
constexpr int General = 3000;
} // namespace err

class Error : public std::runtime_error {
public:
    Error(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    QString description() const { return m_description; }
    // Another user changed or locks the record: re-read and retry.
    bool isConflict() const { return m_number == err::RecordChanged || m_number == err::RecordLocked; }

    // The data base file concerned, when the layer knows it; empty otherwise.
    QString file() const { return m_file; }
    Error &setFile(const QString &path)
    {
        m_file = path;
        return *this;
    }
    // For FieldTooSmall: the field and its width.
    QString field() const { return m_field; }
    int width() const { return m_width; }

    // What the user is told: for the engine's conditions (busy or locked, disk full, a
    // failed read or write, read-only, damaged or foreign file, missing table or field, duplicate key, text too
    // long, changed since read, missing or refused file) a French message that says what happened and what
    // to do, followed by the engine's text as a detail line; the description alone for
    // any other error, which the program words itself. The message says that nothing
    // was saved, as the unit of work that failed left it; a long run stopped halfway,
    // whose earlier units stay, tells what it saved itself and asks for the rest alone.
    enum class Saved { Nothing, ToldApart };
    QString userMessage(Saved saved = Saved::Nothing) const;

private:
    friend Error fieldTooSmall(const QString &field, int size);
    int m_number;
    QString m_description;
    QString m_file;
    QString m_field;
    int m_width = 0;
};

// A text longer than the field's width is refused, never cut.
inline Error fieldTooSmall(const QString &field, int size)
{
    Error e(err::FieldTooSmall, QStringLiteral("The field '%1' is too small to accept the amount of data you attempted "
                                               "to add (%2 characters at most).")
                                    .arg(field)
                                    .arg(size));
    e.m_field = field;
    e.m_width = size;
    return e;
}

// A table the file does not have, worded as the engine words it (userMessage adds the
// French message).
inline Error noSuchTable(const QString &table)
{
    return Error(err::NoSuchTable, QStringLiteral("no such table: ") + table);
}

} // namespace db
