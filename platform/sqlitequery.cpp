// The family's query dialect read by SQLite: the texts that stored lists and the grid
// tools build (#mm/dd/yyyy# dates, "&" joining texts, left(text, n), InStr(start, text,
// sought)) run as they are written, and compare ignoring case as text columns do.

#include "platform/sqlitedialect.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>

#include <sqlite3.h>

namespace db::sqlite {

namespace {

constexpr char LeftFunction[] = "left_chars";

// left(text, n): the first n characters (not bytes) of the text; Null stays Null.
void leftFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    const auto *text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    const sqlite3_int64 wanted = sqlite3_value_int64(argv[1]);
    if (wanted < 0) {
        sqlite3_result_error(context, "left: negative length", -1);
        return;
    }
    int end = 0;
    for (sqlite3_int64 taken = 0; end < bytes; ++end) {
        if ((text[end] & 0xC0) != 0x80 && taken++ == wanted) // a character starts here
            break;
    }
    sqlite3_result_text(context, reinterpret_cast<const char *>(text), end, SQLITE_TRANSIENT);
}

// instr(start, text, sought): the position (from 1, in characters) of the first
// occurrence of sought in text at or after start, ignoring case; 0 when none; Null when
// text or sought is Null.
void instrFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return;
    const sqlite3_int64 start = sqlite3_value_int64(argv[0]);
    if (start < 1) {
        sqlite3_result_error(context, "instr: start below 1", -1);
        return;
    }
    const auto read = [](sqlite3_value *v) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const QString text = read(argv[1]);
    const QString sought = read(argv[2]);
    const qsizetype found = start - 1 > text.size() ? -1 : text.indexOf(sought, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(context, found + 1);
}

// A date literal #m/d/yyyy# (two-digit years in 1930-2029), or an invalid date.
QDate literalDate(QStringView text)
{
    static const QRegularExpression mdy(QStringLiteral("^#\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})\\s*#$"));
    const auto m = mdy.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.capturedView(3).toInt();
    if (m.capturedView(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.capturedView(1).toInt(), m.capturedView(2).toInt());
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The end (exclusive) of the literal or quoted name that starts at i.
qsizetype quotedEnd(const QString &sql, qsizetype i)
{
    const QChar open = sql.at(i);
    const QChar close = open == u'[' ? QChar(u']') : open;
    qsizetype end = i + 1;
    while (end < sql.size()) {
        if (sql.at(end) == close) {
            if (close != u']' && end + 1 < sql.size() && sql.at(end + 1) == close) {
                end += 2; // a doubled quote inside
                continue;
            }
            return end + 1;
        }
        ++end;
    }
    return end;
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'[' || c == u'`';
}

// The end (exclusive) of the parenthesised group that opens at i.
qsizetype groupEnd(const QString &sql, qsizetype i)
{
    int depth = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (isQuote(c)) {
            i = quotedEnd(sql, i);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i + 1;
        ++i;
    }
    return i;
}

// The end (exclusive) of the operand that starts at i: a literal, a name (dotted, or
// called with its arguments), a number or a parenthesised group.
qsizetype operandEnd(const QString &sql, qsizetype i)
{
    if (i >= sql.size())
        return i;
    if (isQuote(sql.at(i)))
        return quotedEnd(sql, i);
    if (sql.at(i) == u'(')
        return groupEnd(sql, i);
    qsizetype end = i;
    while (end < sql.size() && (isWordChar(sql.at(end)) || sql.at(end) == u'.'))
        ++end;
    qsizetype k = end;
    while (k < sql.size() && sql.at(k).isSpace())
        ++k;
    return k < sql.size() && sql.at(k) == u'(' && end > i ? groupEnd(sql, k) : qMax(end, i + 1);
}

} // namespace

QString translateQuery(const QString &sql)
{
    if (!sql.contains(u'#') && !sql.contains(u'&') && !sql.contains(QLatin1String("left"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 32);
    // Where, in out, the operand just written starts (for "&"); -1 after anything else.
    qsizetype operand = -1;
    // Per open parenthesis: where its operand starts in out (the called name's start for
    // a call), and whether it closes a left(...) that compares ignoring case.
    struct Open {
        qsizetype start;
        bool left;
    };
    QList<Open> opens;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        if (isQuote(c)) {
            const qsizetype end = quotedEnd(sql, i);
            operand = out.size();
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == u'#') {
            const qsizetype end = sql.indexOf(u'#', i + 1);
            if (const QDate day = end > i ? literalDate(QStringView(sql).mid(i, end - i + 1)) : QDate(); day.isValid()) {
                operand = out.size();
                out += u'\'' + day.toString(Qt::ISODate) + u'\'';
                i = end;
                continue;
            }
        } else if (c == u'&' && operand >= 0) {
            // Texts joined with "&" treat Null as an empty text.
            qsizetype k = i + 1;
            while (k < size && sql.at(k).isSpace())
                ++k;
            const qsizetype end = operandEnd(sql, k);
            const qsizetype at = operand;
            const QString left = out.mid(at).trimmed();
            out.truncate(at);
            out += QStringLiteral("(ifnull(") + left + QStringLiteral(", '') || ifnull(")
                + translateQuery(sql.mid(k, end - k)) + QStringLiteral(", ''))");
            operand = at;
            i = end - 1;
            continue;
        } else if (c == u'(') {
            qsizetype start = out.size();
            bool left = false;
            if (!out.isEmpty() && isWordChar(out.back()) && operand >= 0) {
                start = operand; // a call: the name is part of the operand
                left = QStringView(out).mid(operand).compare(QLatin1String("left"), Qt::CaseInsensitive) == 0;
                if (left) {
                    // LEFT is a keyword of the engine (LEFT JOIN): the call goes to a
                    // function of another name, compared as a text column is.
                    out.truncate(operand);
                    out += QLatin1String("(") + QLatin1String(LeftFunction);
                }
            }
            opens << Open{start, left};
            out += c;
            operand = -1;
            continue;
        } else if (c == u')') {
            out += c;
            if (!opens.isEmpty()) {
                const Open o = opens.takeLast();
                if (o.left)
                    out += QLatin1String(" COLLATE NOCASE)");
                operand = o.start;
            }
            continue;
        } else if (isWordChar(c) || c == u'.') {
            const bool continues = !out.isEmpty() && (isWordChar(out.back()) || out.back() == u'.') && operand >= 0;
            if (!continues)
                operand = out.size();
            out += c;
            continue;
        } else if (!c.isSpace()) {
            operand = -1;
        }
        out += c;
    }
    return out;
}

void registerQueryFunctions(sqlite3 *connection)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(connection, LeftFunction, 2, flags, nullptr, leftFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "instr", 3, flags, nullptr, instrFunction, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite
