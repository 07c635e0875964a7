#include "platform/sqlitedialect.h"

#include "platform/database.h"
#include "platform/fixed4.h"
#include "platform/sqlspelling.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <cstring>

namespace db::sqlite {

QString quoteId(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

int textSize(int declared)
{
    return declared > 0 ? declared : 255;
}

void checkWidth(const QString &field, FieldType type, int size, const QVariant &stored)
{
    if (type != FieldType::Text || size <= 0 || stored.typeId() != QMetaType::QString)
        return;
    // Counted as the engine's length() counts: characters, a surrogate pair being one.
    const QString &text = *static_cast<const QString *>(stored.constData());
    if (text.size() <= size)
        return;
    const auto pairs = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
    if (text.size() - pairs > size)
        throw fieldTooSmall(field, size);
}

QString columnType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(textSize(size));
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
    // The engine keeps any length in any text column: the width is a named check, which
    // errorFrom turns back into the field's name and width.
    if (field.type == FieldType::Text)
        def += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                   .arg(quoteId(QStringLiteral("size:%1:%2").arg(field.name).arg(textSize(field.size))), quoteId(field.name))
                   .arg(textSize(field.size));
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

namespace {

struct ParsedType {
    FieldType type = FieldType::Text;
    int size = 0;
    bool known = true;
};

ParsedType parseType(const QString &declared)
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
    if (const auto m = varchar.match(name); m.hasMatch())
        return {FieldType::Text, m.captured(1).toInt(), true};
    if (auto it = names.constFind(name); it != names.constEnd())
        return {*it, 0, true};
    // A name from elsewhere: by its SQLite affinity.
    if (name.contains(QLatin1String("INT")))
        return {FieldType::Long, 0, false};
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) || name.contains(QLatin1String("DOUB")))
        return {FieldType::Double, 0, false};
    return {FieldType::Text, 0, false};
}

} // namespace

FieldType typeOf(const QString &declared, int *size, bool *known)
{
    // Read for every value of every row and every field described, the files' few
    // declared types are parsed once each.
    thread_local QHash<QString, ParsedType> parsed;
    auto it = parsed.constFind(declared);
    if (it == parsed.cend())
        it = parsed.insert(declared, parseType(declared));
    if (size)
        *size = it->size;
    if (known)
        *known = it->known;
    return it->type;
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
    // File names given as URIs are understood (readOnlyUri); the family's files are
    // always named by absolute paths, which stay plain names.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return options;
}

QString readOnlyUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
}

namespace {

// Text is UTF-8 in the data bases. ASCII, the usual case, is handled byte by byte; any
// other character is decoded and compared by its Unicode case folding ("É" is "é", "Œ"
// is "œ"), so that sorts, seeks and LIKE agree with each other and with the indexes.

// A byte that starts no valid sequence stands for itself, beyond the Unicode range: every
// text still has one reading, and two different texts never read the same.
constexpr char32_t InvalidByte = 0x110000;

char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return InvalidByte + lead;
    }
    if (end - p < extra)
        return InvalidByte + lead;
    for (int k = 0; k < extra; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return InvalidByte + lead;
        c = (c << 6) | (p[k] & 0x3F);
    }
    if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
        return InvalidByte + lead; // over-long form, surrogate, beyond the range
    p += extra;
    return c;
}

inline char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return c < InvalidByte ? QChar::toCaseFolded(c) : c;
}

// Text sorts as a French dictionary does: first by its letters without accents or case
// ("ecrou", "Écrou" and "écrou" all come before "f"), then, between texts with the same
// letters, by the letters themselves ignoring case ("ecrou" before "écrou"). Equality is
// the second level's alone: accents still count, so that seeks never merge two codes.

// The first-level key of one folded character: its letter without accents, as one or two
// characters ("œ" is "oe"); none (first == 0) for a combining mark, which only accents
// the letter before it.
struct BaseLetter {
    char32_t first = 0;
    char32_t second = 0;
};

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

BaseLetter computeBaseLetter(char32_t c)
{
    if (isMark(c))
        return {};
    // A Hangul syllable decomposes into its sounds, not into a letter and its accents.
    const bool hangul = c >= 0xAC00 && c <= 0xD7A3;
    while (!hangul && QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        const char32_t first = parts.size() > 1 && parts.at(0).isHighSurrogate()
                                   ? QChar::surrogateToUcs4(parts.at(0), parts.at(1))
                                   : parts.at(0).unicode();
        if (first == c)
            break;
        c = first;
    }
    c = fold(c);
    switch (c) {
    case 0xDF: // ß
        return {'s', 's'};
    case 0xE6: // æ
        return {'a', 'e'};
    case 0x153: // œ
        return {'o', 'e'};
    default:
        return isMark(c) ? BaseLetter{} : BaseLetter{c, 0};
    }
}

// Latin letters and the combining accents come from a table made once; others are rare.
constexpr char32_t TabledLetters = 0x370;

BaseLetter baseLetter(char32_t folded)
{
    static const auto table = [] {
        std::array<BaseLetter, TabledLetters> t{};
        for (char32_t c = 0; c < TabledLetters; ++c)
            t[c] = computeBaseLetter(fold(c));
        return t;
    }();
    return folded < TabledLetters ? table[folded] : computeBaseLetter(folded);
}

// Reads a text's first-level keys one after the other.
class BaseLetters {
public:
    BaseLetters(const unsigned char *text, const unsigned char *end) : m_p(text), m_end(end) {}
    bool next(char32_t &key)
    {
        if (m_pending) {
            key = std::exchange(m_pending, 0);
            return true;
        }
        while (m_p < m_end) {
            const char32_t c = fold(decode(m_p, m_end));
            if (c < 0x80 || c >= InvalidByte) {
                key = c;
                return true;
            }
            const BaseLetter base = baseLetter(c);
            if (base.first == 0)
                continue;
            key = base.first;
            m_pending = base.second;
            return true;
        }
        return false;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
    char32_t m_pending = 0;
};

int compareBaseLetters(const unsigned char *a, const unsigned char *endA, const unsigned char *b,
                       const unsigned char *endB)
{
    BaseLetters x(a, endA), y(b, endB);
    for (;;) {
        char32_t kx = 0, ky = 0;
        const bool hasX = x.next(kx), hasY = y.next(ky);
        if (!hasX || !hasY)
            return hasX ? 1 : hasY ? -1 : 0;
        if (kx != ky)
            return kx < ky ? -1 : 1;
    }
}

// How many of the leading bytes two texts share while those are ASCII, eight at a time: an
// index compares codes that mostly share their first characters.
std::ptrdiff_t sameAsciiPrefix(const unsigned char *a, const unsigned char *endA, const unsigned char *b,
                               const unsigned char *endB)
{
    constexpr quint64 HighBits = 0x8080808080808080ull;
    std::ptrdiff_t n = 0;
    while (endA - a - n >= 8 && endB - b - n >= 8) {
        quint64 x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if ((x | y) & HighBits)
            break;
        if (x != y) {
            const quint64 differ = x ^ y;
            if constexpr (std::endian::native == std::endian::little)
                return n + std::countr_zero(differ) / 8;
            else
                return n + std::countl_zero(differ) / 8;
        }
        n += 8;
    }
    return n;
}

// Both levels in one pass: the texts are read together while their letters are the same
// ignoring case (then their first-level keys are the same too). At the first difference,
// between two ASCII characters the first level differs there as well; otherwise the rest
// of each text is compared at the first level, and the difference found decides a tie.
// From a character that is not ASCII on; out of line, as codes seldom hold one.
[[gnu::noinline]] int compareUtf8From(const unsigned char *a, const unsigned char *endA, const unsigned char *b,
                                      const unsigned char *endB)
{
    while (a < endA && b < endB) {
        if (((*a | *b) & 0x80) == 0) {
            if (*a == *b) { // codes compared in an index mostly share their first characters
                ++a;
                ++b;
                continue;
            }
            const char32_t x = fold(*a++), y = fold(*b++);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const unsigned char *fromA = a, *fromB = b;
        const char32_t x = fold(decode(a, endA)), y = fold(decode(b, endB));
        if (x != y) {
            const int first = compareBaseLetters(fromA, endA, fromB, endB);
            return first != 0 ? first : x < y ? -1 : 1;
        }
    }
    // A text that begins another comes first at both levels.
    return a < endA ? 1 : b < endB ? -1 : 0;
}

// The same, read here while both texts are ASCII: the engine compares codes through it at
// every step of an index search, and they mostly are.
inline int compareUtf8(const unsigned char *a, const unsigned char *endA, const unsigned char *b,
                       const unsigned char *endB)
{
    const std::ptrdiff_t same = sameAsciiPrefix(a, endA, b, endB);
    a += same;
    b += same;
    for (; a < endA && b < endB; ++a, ++b) {
        if (((*a | *b) & 0x80) != 0)
            return compareUtf8From(a, endA, b, endB);
        if (*a != *b) {
            const char32_t x = fold(*a), y = fold(*b);
            if (x != y)
                return x < y ? -1 : 1;
        }
    }
    return a < endA ? 1 : b < endB ? -1 : 0;
}

int compareIgnoringCase(void *, int length1, const void *text1, int length2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    return compareUtf8(a, a + length1, b, b + length2);
}

bool isAscii(const unsigned char *text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] & 0x80)
            return false;
    return true;
}

// LIKE over already decoded characters: '%' any run, '_' one character, the escape
// character (when hasEscape) makes the next one literal; letters compare folded.
template <typename Char>
bool likeMatch(const Char *pattern, qsizetype patternLength, const Char *text, qsizetype textLength, char32_t escape,
               bool hasEscape)
{
    constexpr qsizetype None = -1;
    qsizetype p = 0, t = 0, starP = None, starT = 0;
    while (t < textLength) {
        if (p < patternLength) {
            const char32_t c = pattern[p];
            if (c == u'%') {
                starP = ++p;
                starT = t;
                continue;
            }
            if (hasEscape && c == escape) {
                if (p + 1 < patternLength && fold(pattern[p + 1]) == fold(text[t])) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == u'_' || fold(c) == fold(text[t])) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP == None)
            return false;
        p = starP; // the last '%' takes one more character
        t = ++starT;
    }
    while (p < patternLength && pattern[p] == u'%')
        ++p;
    return p == patternLength;
}

void decodeAll(const unsigned char *text, int length, QVarLengthArray<char32_t, 256> &out)
{
    const unsigned char *end = text + length;
    while (text < end)
        out.append(decode(text, end));
}

// like(pattern, text [, escape]): what "text LIKE pattern [ESCAPE escape]" calls.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *pattern = sqlite3_value_text(argv[0]);
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const auto *text = sqlite3_value_text(argv[1]);
    const int textLength = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        if (!e)
            return; // Null
        const unsigned char *end = e + sqlite3_value_bytes(argv[2]);
        if (e < end)
            escape = decode(e, end);
        if (e != end || escape == 0) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (!pattern || !text)
        return;
    bool match = false;
    if (isAscii(pattern, patternLength) && isAscii(text, textLength)) {
        match = likeMatch(pattern, patternLength, text, textLength, escape, argc == 3);
    } else {
        QVarLengthArray<char32_t, 256> p, t;
        decodeAll(pattern, patternLength, p);
        decodeAll(text, textLength, t);
        match = likeMatch(p.constData(), p.size(), t.constData(), t.size(), escape, argc == 3);
    }
    sqlite3_result_int(context, match ? 1 : 0);
}

// round_decimal(number, decimals): the number's decimal value at that many decimals, as
// num::roundDecimal gives it; an integer, Null or a text stays as it is.
void roundDecimalFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    sqlite3_result_double(context, num::roundDecimal(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1]),
                                                     num::Rounding::HalfAwayFromZero));
}

template <bool Upper>
void changeCase(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = sqlite3_value_text(argv[0]);
    if (!text)
        return; // Null
    const int length = sqlite3_value_bytes(argv[0]);
    if (isAscii(text, length)) {
        auto *out = static_cast<char *>(sqlite3_malloc(length + 1));
        if (!out) {
            sqlite3_result_error_nomem(context);
            return;
        }
        for (int i = 0; i < length; ++i) {
            const char c = char(text[i]);
            out[i] = Upper ? (c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c)
                           : (c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
        }
        out[length] = 0;
        sqlite3_result_text(context, out, length, sqlite3_free);
        return;
    }
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(text), length);
    const QByteArray changed = (Upper ? source.toUpper() : source.toLower()).toUtf8();
    sqlite3_result_text(context, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    // ASCII, as codes usually are, reads the same in both encodings: compared in place,
    // without converting either text for each comparison.
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData(), *pb = b.constData();
    qsizetype i = 0;
    for (; i < n && ((pa[i].unicode() | pb[i].unicode()) & 0xFF80) == 0; ++i) {
        const char32_t x = fold(pa[i].unicode()), y = fold(pb[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i == n)
        return a.size() > n ? 1 : b.size() > n ? -1 : 0;
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const auto *p = reinterpret_cast<const unsigned char *>(x.constData());
    const auto *q = reinterpret_cast<const unsigned char *>(y.constData());
    return compareUtf8(p, p + x.size(), q, q + y.size());
}

// The text order's version takes the high byte of the engine's user version, which
// nothing else in a file uses; the rest is left as it is.
QString userVersionQuery(const QString &schema)
{
    return QStringLiteral("PRAGMA %1user_version").arg(schema.isEmpty() ? QString() : quoteId(schema) + u'.');
}

int textOrderOf(qint64 userVersion)
{
    return int((userVersion >> 24) & 0x7F);
}

QString recordTextOrder(qint64 userVersion, const QString &schema)
{
    const qint64 kept = userVersion & 0xFFFFFF;
    return QStringLiteral("PRAGMA %1user_version = %2")
        .arg(schema.isEmpty() ? QString() : quoteId(schema) + u'.')
        .arg(kept | (qint64(TextOrderVersion) << 24));
}

QString reindexText()
{
    return QStringLiteral("REINDEX NOCASE");
}

sqlite3 *engineConnection(const QSqlDatabase &base)
{
    const QVariant handle = base.driver() ? base.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool engineInTransaction(sqlite3 *connection)
{
    return connection && sqlite3_get_autocommit(connection) == 0;
}

void registerTextRules(const QSqlDatabase &base)
{
    const QVariant handle = base.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    registerTextRules(*static_cast<sqlite3 *const *>(handle.constData()));
}

void registerTextRules(sqlite3 *connection)
{
    if (!connection)
        return;
    // Innocuous: usable from the schema (indexes, checks) whatever the trust settings.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr, compareIgnoringCase, nullptr);
    sqlite3_create_function_v2(connection, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "upper", 1, flags, nullptr, changeCase<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "lower", 1, flags, nullptr, changeCase<false>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "round_decimal", 2, flags, nullptr, roundDecimalFunction, nullptr, nullptr,
                               nullptr);
    registerQueryFunctions(connection);
}

QStringList openingPragmas(const QString &schema)
{
    const QString prefix = schema.isEmpty() ? QString() : quoteId(schema) + u'.';
    return {QStringLiteral("PRAGMA %1journal_mode=DELETE").arg(prefix),
            QStringLiteral("PRAGMA %1synchronous=FULL").arg(prefix)};
}

QStringList scratchPragmas(const QString &schema)
{
    const QString prefix = schema.isEmpty() ? QString() : quoteId(schema) + u'.';
    return {QStringLiteral("PRAGMA %1journal_mode=MEMORY").arg(prefix),
            QStringLiteral("PRAGMA %1synchronous=OFF").arg(prefix)};
}

QStringList cachePragmas(const QString &schema)
{
    if (schema.isEmpty())
        return {QStringLiteral("PRAGMA temp_store=MEMORY"), QStringLiteral("PRAGMA cache_size=-65536")};
    return {QStringLiteral("PRAGMA %1.cache_size=-65536").arg(quoteId(schema))};
}

namespace {

void setCacheSize(sqlite3 *connection, const QByteArray &schema, qint64 size)
{
    const QByteArray sql = "PRAGMA \"" + schema + "\".cache_size=" + QByteArray::number(size);
    sqlite3_exec(connection, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

PageCacheBound::PageCacheBound(const QSqlDatabase &base, int kib)
{
    sqlite3 *connection = engineConnection(base);
    if (!connection)
        return;
    m_connection = connection;
    QList<QByteArray> schemas;
    sqlite3_stmt *list = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            schemas << reinterpret_cast<const char *>(sqlite3_column_text(list, 1));
    sqlite3_finalize(list);
    for (const QByteArray &schema : std::as_const(schemas)) {
        if (schema.contains('"'))
            continue;
        sqlite3_stmt *size = nullptr;
        const QByteArray sql = "PRAGMA \"" + schema + "\".cache_size";
        if (sqlite3_prepare_v2(connection, sql.constData(), -1, &size, nullptr) == SQLITE_OK
            && sqlite3_step(size) == SQLITE_ROW)
            m_bounds.append({schema, sqlite3_column_int64(size, 0)});
        sqlite3_finalize(size);
    }
    for (const auto &[schema, before] : std::as_const(m_bounds))
        setCacheSize(connection, schema, -qint64(kib));
}

PageCacheBound::~PageCacheBound()
{
    for (const auto &[schema, before] : std::as_const(m_bounds))
        setCacheSize(static_cast<sqlite3 *>(m_connection), schema, before);
}

Error errorFrom(const QSqlError &error, const QString &context)
{
    static const QRegularExpression widthCheck(QStringLiteral("CHECK constraint failed: size:(.+):(\\d+)$"));
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    const QString description = context.isEmpty() ? text : context + QStringLiteral(" : ") + text;
    const QString lower = text.toLower();
    int number = err::General;
    switch (code) {
    case SQLITE_CONSTRAINT:
        if (const auto m = widthCheck.match(text); m.hasMatch())
            return fieldTooSmall(m.captured(1), m.captured(2).toInt());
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
    case SQLITE_FULL:
        number = err::DiskFull;
        break;
    case SQLITE_IOERR:
        number = err::DiskIo;
        break;
    case SQLITE_CORRUPT:
        number = err::Corrupt;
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

namespace {

// The driver renames every plain "?" after its position (":0", ":1"...) and so reads "?2"
// as ":0" followed by "2", losing the number. A statement that numbers its marks has them
// renamed here to names of ours, which the driver leaves alone and binds by name; a plain
// "?" among them is numbered as the engine numbers it, one more than the highest so far.
const QString NumberedMark = QStringLiteral(":vestramo_");
constexpr int HighestMark = 32766; // the engine's own limit

QString withNumberedMarks(const QString &sql)
{
    if (!sql.contains(u'?'))
        return sql;
    QString out;
    out.reserve(sql.size() + 32);
    bool numbered = false;
    int highest = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < size ? sql.at(i + 1) : QChar();
        // A literal, quoted name or comment is kept as it is, up to its last character.
        qsizetype end = -1;
        bool kept = true;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            end = sql.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
        } else if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i);
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end >= 0)
                ++end;
        } else {
            kept = false;
        }
        if (kept) {
            if (end < 0)
                end = size - 1;
            out += QStringView(sql).mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < size && sql.at(j) >= u'0' && sql.at(j) <= u'9')
            ++j;
        int number = highest + 1;
        if (j > i + 1) {
            bool ok = false;
            number = QStringView(sql).mid(i + 1, j - i - 1).toInt(&ok);
            if (!ok || number < 1 || number > HighestMark)
                throw Error(err::Syntax, QStringLiteral("Les paramètres numérotés vont de ?1 à ?%1 : %2")
                                             .arg(HighestMark)
                                             .arg(sql.mid(i, j - i)));
            numbered = true;
        }
        highest = std::max(highest, number);
        out += NumberedMark + QString::number(number);
        i = j - 1;
    }
    return numbered ? out : sql;
}

} // namespace

sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

Error parameterCount(qsizetype expected, qsizetype given)
{
    if (given < expected)
        return Error(err::ParameterCount, QStringLiteral("Trop peu de paramètres. %1 attendu(s).").arg(expected));
    return Error(err::ParameterCount,
                 QStringLiteral("Trop de paramètres : l'instruction en prend %1, %2 ont été donnés.").arg(expected).arg(given));
}

Marks marksOf(sqlite3_stmt *statement)
{
    Marks marks;
    const int count = sqlite3_bind_parameter_count(statement);
    bool named = false; // a name of the caller's own
    const QByteArray numberedMark = NumberedMark.toLatin1();
    int highest = 0;
    marks.positions.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(statement, i);
        const qsizetype length = name ? qsizetype(std::strlen(name)) : 0;
        const QByteArrayView mark(name, length);
        if (mark.startsWith(numberedMark)) {
            const int number = std::atoi(name + numberedMark.size());
            marks.numbered = true;
            marks.positions.append(number - 1);
            highest = std::max(highest, number);
            continue;
        }
        marks.positions.append(i - 1);
        if (length < 2 || name[0] != ':' || !std::all_of(name + 1, name + length, [](char c) { return c >= '0' && c <= '9'; }))
            named = true; // not a plain "?" as the driver renamed it
    }
    marks.values = marks.numbered ? highest : named ? -1 : count;
    return marks;
}

namespace {

// Binds the values to the statement's marks: by number for numbered marks, else in order.
// The count is checked first, since the driver may misread surplus values; statements
// with names of the caller's own (":name") are left to the driver, which matches repeats.
void bindAll(QSqlQuery &query, const QVariantList &params)
{
    sqlite3_stmt *statement = statementOf(query);
    const Marks marks = statement ? marksOf(statement) : Marks{};
    if (marks.values >= 0 && params.size() != marks.values)
        throw parameterCount(marks.values, params.size());
    if (marks.numbered) {
        for (int i = 0; i < marks.positions.size(); ++i)
            query.bindValue(QString::fromUtf8(sqlite3_bind_parameter_name(statement, i + 1)),
                            params.at(marks.positions.at(i)));
        return;
    }
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), params.at(i));
}

} // namespace

bool changesSchema(const QString &sql)
{
    static const QLatin1StringView verbs[] = {QLatin1StringView("CREATE"), QLatin1StringView("DROP"),
                                              QLatin1StringView("ALTER"), QLatin1StringView("ATTACH"),
                                              QLatin1StringView("DETACH")};
    qsizetype start = 0;
    while (start < sql.size() && sql.at(start).isSpace())
        ++start;
    const QStringView text = QStringView(sql).mid(start);
    // Every write of a row runs through here: its first three letters settle nearly all of
    // them (a deletion is told from a detachment by its third).
    static constexpr char16_t heads[][3] = {{u'C', u'R', u'E'}, {u'D', u'R', u'O'}, {u'A', u'L', u'T'},
                                            {u'A', u'T', u'T'}, {u'D', u'E', u'T'}};
    if (text.size() < 3)
        return false;
    const auto upper = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    };
    const char16_t head[3] = {upper(text[0]), upper(text[1]), upper(text[2])};
    if (std::none_of(std::begin(heads), std::end(heads),
                     [&](const char16_t(&h)[3]) { return std::equal(h, h + 3, head); }))
        return false;
    for (const QLatin1StringView verb : verbs) {
        if (!text.startsWith(verb, Qt::CaseInsensitive))
            continue;
        const QChar after = text.size() > verb.size() ? text.at(verb.size()) : QChar(u' ');
        if (!after.isLetterOrNumber() && after != u'_')
            return true;
    }
    return false;
}

QSqlQuery prepare(const QSqlDatabase &base, const QString &sql)
{
    QSqlQuery query(base);
    query.setForwardOnly(true);
    if (!query.prepare(withNumberedMarks(translateQuery(sql))))
        throw errorFrom(query.lastError());
    return query;
}

void exec(QSqlQuery &query, const QVariantList &params)
{
    bindAll(query, params);
    if (!query.exec())
        throw errorFrom(query.lastError());
}

QList<int> runMany(QSqlQuery &prepared, const QList<Values> &rows)
{
    Binder binder(prepared);
    QList<int> changed;
    changed.reserve(rows.size());
    const int marks = binder.marks();
    for (const Values &row : rows) {
        if (row.size() != marks)
            throw parameterCount(marks, row.size());
        for (qsizetype i = 0; i < row.size(); ++i)
            binder.bind(int(i + 1), row.at(i));
        changed.append(binder.run());
    }
    return changed;
}

Binder::Binder(QSqlQuery &prepared) : m_statement(statementOf(prepared))
{
    if (!m_statement)
        throw Error(err::General, QStringLiteral("La base de données n'est pas ouverte."));
    m_texts.resize(sqlite3_bind_parameter_count(m_statement));
}

Binder::~Binder()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int Binder::marks() const
{
    return int(m_texts.size());
}

void Binder::check(int rc) const
{
    if (rc != SQLITE_OK) {
        sqlite3 *connection = sqlite3_db_handle(m_statement);
        throw errorFrom(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::StatementError,
                                  QString::number(rc)));
    }
}

void Binder::bindNull(int mark)
{
    check(sqlite3_bind_null(m_statement, mark));
}

void Binder::bind(int mark, qint64 number)
{
    check(sqlite3_bind_int64(m_statement, mark, number));
}

void Binder::bind(int mark, double number)
{
    check(sqlite3_bind_double(m_statement, mark, number));
}

namespace {

// A text given with its length is taken as not ended: the first function or check that
// reads it as text (a column's length check on every write) then copies it to end it.
// The buffer always ends with a zero, so a text without one inside is given as ended.
int bindUtf8(sqlite3_stmt *statement, int mark, const QByteArray &buffer, bool zeroInside)
{
    return sqlite3_bind_text(statement, mark, buffer.constData(), zeroInside ? int(buffer.size()) : -1,
                             SQLITE_STATIC);
}

} // namespace

void Binder::bind(int mark, const QDate &day)
{
    if (!day.isValid())
        return bindNull(mark);
    // Written here as ISO text: through QDate::toString, dates would cost more than the
    // insertion itself.
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    QByteArray &t = m_texts[mark - 1];
    t.resize(10);
    char *iso = t.data();
    const char chiffres[10] = {char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                               char('0' + y % 10), '-', char('0' + m / 10), char('0' + m % 10), '-',
                               char('0' + d / 10), char('0' + d % 10)};
    std::memcpy(iso, chiffres, 10);
    check(bindUtf8(m_statement, mark, t, false));
}

int bindText(sqlite3_stmt *statement, int mark, QStringView text, QByteArray &buffer)
{
    // ASCII, the usual case, is copied into the buffer without a new one.
    buffer.resize(text.size());
    char *out = buffer.data();
    const char16_t *in = text.utf16();
    bool zero = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (in[k] >= 0x80) {
            buffer = text.toUtf8();
            zero = std::memchr(buffer.constData(), 0, size_t(buffer.size())) != nullptr;
            break;
        }
        zero |= in[k] == 0;
        out[k] = char(in[k]);
    }
    return bindUtf8(statement, mark, buffer, zero);
}

void Binder::bind(int mark, QStringView text)
{
    check(bindText(m_statement, mark, text, m_texts[mark - 1]));
}

void Binder::bind(int mark, const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return bindNull(mark);
    case Value::Kind::Text:
        return bind(mark, QStringView(value.toString()));
    case Value::Kind::Long:
        return bind(mark, value.toLong());
    case Value::Kind::Boolean:
        return bind(mark, qint64(value.toBool() ? 1 : 0)); // toLong() would give -1
    case Value::Kind::Double:
    case Value::Kind::Currency:
        return bind(mark, value.toDouble());
    case Value::Kind::Date:
        return bind(mark, value.toDate());
    case Value::Kind::DateTime:
        return bind(mark, QStringView(value.toVariant().toString())); // a midnight as its day
    }
}

int Binder::run()
{
    const auto reset = qScopeGuard([this] { sqlite3_reset(m_statement); });
    const int rc = sqlite3_step(m_statement);
    check(rc == SQLITE_DONE ? SQLITE_OK : rc);
    return sqlite3_changes(sqlite3_db_handle(m_statement));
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
        const QDateTime moment = value.wallClockTime();
        if (!moment.isValid())
            throw Error(err::ConversionError, QStringLiteral("Erreur de conversion de type de données : ") + value.toString());
        return Value(moment).toVariant();
    }
    }
    return value.toVariant();
}

namespace {

// A day written "yyyy-MM-dd", read digit by digit: the format parser costs more than the
// rest of a row. Invalid when the text is not exactly that.
template <typename Char>
QDate isoDay(const Char *c)
{
    int n[3] = {0, 0, 0};
    for (int i = 0, part = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            if (c[i] != Char('-'))
                return {};
            ++part;
        } else if (c[i] >= Char('0') && c[i] <= Char('9')) {
            n[part] = n[part] * 10 + int(c[i] - Char('0'));
        } else {
            return {};
        }
    }
    return QDate(n[0], n[1], n[2]);
}

QDate isoDay(const QString &text)
{
    return isoDay(text.utf16());
}

} // namespace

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
            const QDate day = isoDay(text);
            if (day.isValid())
                return Value(day);
        }
        const QDateTime moment = Value(text).wallClockTime();
        return moment.isValid() ? Value(moment) : Value(text);
    }
    }
    return Value::fromVariant(stored);
}

namespace {

// The bytes of a text value as stored (the files hold UTF-8), which the engine gives as
// they are when asked for them as a blob: as a text, it would first copy them to end them
// with a zero. An empty text gives no bytes: it is "", not Null.
QByteArrayView storedText(sqlite3_value *value)
{
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
    const int size = sqlite3_value_bytes(value); // after the bytes, as the engine asks
    return bytes ? QByteArrayView(bytes, size) : QByteArrayView("", 0);
}

// A column of the statement's current row, each part read only when asked for. Through
// the column's value, found once, rather than by column: each call by column finds it
// again and checks the statement.
struct ColumnReader {
    sqlite3_value *value;
    ColumnReader(sqlite3_stmt *statement, int column) : value(sqlite3_column_value(statement, column)) {}
    int kind() const { return sqlite3_value_type(value); }
    qint64 integer() const { return sqlite3_value_int64(value); }
    double real() const { return sqlite3_value_double(value); }
    QByteArrayView text() const { return storedText(value); }
};

struct CellReader {
    const StoredCell &cell;
    int kind() const { return cell.kind; }
    qint64 integer() const { return cell.integer; }
    double real() const { return cell.real; }
    QByteArrayView text() const { return QByteArrayView(cell.bytes, cell.size); }
};

// Puts the value read in place of the one given: made there, not made apart and moved in,
// which costs as much again for a field read on every row. What it is made from is made
// first; a value of these kinds is then made without allocating, and cannot fail.
template <typename Made>
void put(Value &value, Made &&made)
{
    std::destroy_at(&value);
    std::construct_at(&value, std::forward<Made>(made));
}

template <typename Reader>
bool fromStoredValue(const Reader &stored, FieldType type, Value &value)
{
    const int kind = stored.kind();
    if (kind == SQLITE_NULL) {
        put(value, Value());
        return true;
    }
    const auto number = [&] { return kind == SQLITE_FLOAT ? stored.real() : double(stored.integer()); };
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (kind != SQLITE_TEXT)
            return false;
        put(value, QString::fromUtf8(stored.text()));
        return true;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        if (kind != SQLITE_INTEGER)
            return false;
        put(value, qint64(stored.integer()));
        return true;
    case FieldType::Single:
    case FieldType::Double:
        if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT)
            return false;
        put(value, number());
        return true;
    case FieldType::Currency:
        if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT)
            return false;
        put(value, Value::currency(number()));
        return true;
    case FieldType::Boolean:
        if (kind != SQLITE_INTEGER)
            return false;
        put(value, stored.integer() != 0);
        return true;
    case FieldType::Date: {
        if (kind != SQLITE_TEXT)
            return false;
        const QByteArrayView text = stored.text();
        if (text.size() != 10)
            return false;
        const QDate day = isoDay(text.data());
        if (!day.isValid())
            return false;
        put(value, day);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

StoredCell storedCell(sqlite3_stmt *statement, int column)
{
    const ColumnReader stored(statement, column);
    StoredCell cell;
    cell.kind = stored.kind();
    switch (cell.kind) {
    case SQLITE_INTEGER:
        cell.integer = stored.integer();
        break;
    case SQLITE_FLOAT:
        cell.real = stored.real();
        break;
    case SQLITE_BLOB:
        cell.bytes = static_cast<const char *>(sqlite3_value_blob(stored.value));
        cell.size = sqlite3_value_bytes(stored.value);
        break;
    case SQLITE_TEXT: {
        const QByteArrayView text = stored.text();
        cell.bytes = text.data();
        cell.size = int(text.size());
        break;
    }
    default:
        break;
    }
    return cell;
}

QVariant toVariant(const StoredCell &cell)
{
    switch (cell.kind) {
    case SQLITE_BLOB:
        return QByteArray(cell.bytes, cell.size);
    case SQLITE_INTEGER:
        return cell.integer;
    case SQLITE_FLOAT:
        return cell.real;
    case SQLITE_NULL: {
        static const QVariant nullText{QMetaType::fromType<QString>()};
        return nullText;
    }
    default:
        return QString::fromUtf8(cell.bytes, cell.size);
    }
}

bool fromStoredCell(const StoredCell &cell, FieldType type, Value &value)
{
    return fromStoredValue(CellReader{cell}, type, value);
}

bool fromStoredColumn(sqlite3_stmt *statement, int column, FieldType type, Value &value)
{
    return fromStoredValue(ColumnReader(statement, column), type, value);
}

Value fromColumn(const QVariant &stored, const QString &declared)
{
    if (declared.isEmpty())
        return Value::fromVariant(stored);
    bool known = false;
    const FieldType type = typeOf(declared, nullptr, &known);
    return known ? fromStored(stored, type) : Value::fromVariant(stored);
}

QStringList declaredTypes(const QSqlQuery &query)
{
    sqlite3_stmt *stmt = statementOf(query);
    if (!stmt)
        return QStringList(query.record().count());
    QStringList types;
    const int n = sqlite3_column_count(stmt);
    types.reserve(n);
    for (int i = 0; i < n; ++i)
        types.append(QString::fromUtf8(sqlite3_column_decltype(stmt, i)));
    return types;
}

QList<ColumnOrigin> columnOrigins(const QSqlQuery &query)
{
    QList<ColumnOrigin> origins;
    sqlite3_stmt *stmt = statementOf(query);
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

namespace db::sql {

QString rowId(const QString &alias)
{
    return alias.isEmpty() ? QStringLiteral("rowid") : alias + QStringLiteral(".rowid");
}

qint64 lastInsertedRow(const Database &base)
{
    return base.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLong();
}

QString julianDay(const QString &isoDate)
{
    // julianday() counts from noon: a day's midnight is its number less a half.
    return QStringLiteral("CAST(julianday(%1) + 0.5 AS INTEGER)").arg(isoDate);
}

QString frenchDate(const QString &isoDate)
{
    return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(isoDate);
}

QString ignoringCase(const QString &operand)
{
    // The connection's NOCASE, which knows the case of every letter (registerTextRules).
    return operand + QStringLiteral(" COLLATE NOCASE");
}

QString larger(const QString &a, const QString &b)
{
    return QStringLiteral("max(%1, %2)").arg(a, b);
}

QString decimalValue(const QString &number, int decimals)
{
    // The connection's round_decimal (registerTextRules): the engine's round() writes the
    // value as text with too few digits for a quantity near a milliard with nine decimals.
    return QStringLiteral("round_decimal(%1, %2)").arg(number, QString::number(decimals));
}

QString offIndex(const QString &column)
{
    // A unary "+" keeps the column's value and its collation, but no index matches it.
    return u'+' + column;
}

QString exactText(const QString &operand)
{
    return operand + QStringLiteral(" COLLATE BINARY");
}

} // namespace db::sql
