#include "platform/codepage.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace codepage {

namespace {

const iconv_t NoIconv = reinterpret_cast<iconv_t>(-1);

// Characters that windows-1252 gives to the bytes 0x80-0x9F (0 where it gives none:
// those bytes read as the Latin-1 control character of the same code).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The stored bytes of a text read one byte per character (byte i is character i);
// nothing when a character cannot come from a single byte.
std::optional<QByteArray> storedBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0xFF) {
            bytes.append(char(u));
            continue;
        }
        const auto *at = std::find(std::begin(Cp1252High), std::end(Cp1252High), u);
        if (at == std::end(Cp1252High))
            return std::nullopt;
        bytes.append(char(0x80 + (at - std::begin(Cp1252High))));
    }
    return bytes;
}

bool isUtf8(const QString &charset)
{
    const QString c = charset.toUpper();
    return c == QLatin1String("UTF-8") || c == QLatin1String("UTF8");
}

// Streams `in` through `cd`. At a byte that cannot be converted, `onError` is called with
// its position and the text converted so far is handed to `onOutput`; the byte is then
// skipped. Returns false on any other failure.
template <typename Out, typename Err>
bool stream(iconv_t cd, const QByteArray &in, Out onOutput, Err onError)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray buf(in.size() * 4 + 16, Qt::Uninitialized);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = buf.data();
    size_t dstLeft = size_t(buf.size());
    auto flush = [&] {
        if (dst != buf.data() && !onOutput(QByteArray(buf.constData(), dst - buf.data())))
            return false;
        dst = buf.data();
        dstLeft = size_t(buf.size());
        return true;
    };
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            if (!flush())
                return false;
        } else if (errno == EILSEQ || errno == EINVAL) {
            iconv(cd, nullptr, nullptr, &dst, &dstLeft);
            if (!flush())
                return false;
            onError(src - in.constData());
            ++src;
            --srcLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            return false;
        }
    }
    iconv(cd, nullptr, nullptr, &dst, &dstLeft); // closing shift sequence, if any
    return flush();
}

} // namespace

struct Converter::Route {
    iconv_t toCharset = NoIconv; // code page -> character set
    iconv_t toUtf8 = NoIconv;    // character set -> UTF-8; unused when the set is UTF-8
    bool utf8 = true;
    bool asciiSame = false;      // ASCII comes through unchanged: a pure ASCII text needs no work

    ~Route()
    {
        if (toCharset != NoIconv)
            iconv_close(toCharset);
        if (toUtf8 != NoIconv)
            iconv_close(toUtf8);
    }
    bool valid() const { return toCharset != NoIconv && (utf8 || toUtf8 != NoIconv); }

    // Converted bytes of the character set as text; nothing when they do not read back.
    std::optional<QString> decode(const QByteArray &chunk) const
    {
        if (utf8)
            return QString::fromUtf8(chunk);
        QString out;
        bool refused = false;
        const bool ok = stream(
            toUtf8, chunk, [&](const QByteArray &b) { out += QString::fromUtf8(b); return true; },
            [&](qsizetype) { refused = true; });
        if (!ok || refused)
            return std::nullopt;
        return out;
    }

    // The whole conversion; nothing when the character set does not read back.
    std::optional<QString> convert(const QString &text, const QByteArray &bytes) const
    {
        QString result;
        result.reserve(text.size());
        bool ok = stream(
            toCharset, bytes,
            [&](const QByteArray &chunk) {
                const auto part = decode(chunk);
                if (part)
                    result += *part;
                return part.has_value();
            },
            [&](qsizetype at) { result += text.at(at); });
        if (!ok)
            return std::nullopt;
        return result;
    }
};

Converter::Converter() : m_charset(QStringLiteral("utf-8")) {}

Converter::~Converter()
{
    qDeleteAll(m_routes);
}

void Converter::setCharset(const QString &name)
{
    m_charset = name.trimmed();
    m_lastRoute = nullptr;
}

Converter::Route *Converter::route(const QString &codePage)
{
    if (m_lastRoute && codePage == m_lastCodePage)
        return m_lastRoute;
    m_lastCodePage = codePage;
    m_lastRoute = routeFor(codePage);
    return m_lastRoute;
}

Converter::Route *Converter::routeFor(const QString &codePage)
{
    const QString key = codePage.toUpper() + QLatin1Char('\n') + m_charset.toUpper();
    if (Route *r = m_routes.value(key))
        return r;
    auto *r = new Route;
    r->utf8 = isUtf8(m_charset);
    r->toCharset = iconv_open(m_charset.toLatin1().constData(), codePage.toLatin1().constData());
    if (!r->utf8)
        r->toUtf8 = iconv_open("UTF-8", m_charset.toLatin1().constData());
    if (r->valid()) {
        QByteArray ascii;
        for (int c = 1; c < 0x80; ++c)
            ascii.append(char(c));
        const QString asText = QString::fromLatin1(ascii);
        r->asciiSame = r->convert(asText, ascii) == asText;
    }
    m_routes.insert(key, r); // an unknown pair is remembered too, not tried again at every text
    return r;
}

QString Converter::convert(const QString &text, const QString &codePage)
{
    const Route *r = route(codePage);
    if (!r->valid())
        return text;
    if (r->asciiSame && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    const std::optional<QByteArray> bytes = storedBytes(text);
    if (!bytes)
        return text;
    return r->convert(text, *bytes).value_or(text);
}

} // namespace codepage
