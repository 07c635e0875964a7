#include "platform/fixed4.h"

#include "platform/runerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace num {

namespace {

using Wide = __int128;

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
Wide divideRounded(Wide a, Wide b)
{
    const Wide q = a / b;
    const Wide r = a % b;
    if ((r < 0 ? -r : r) * 2 >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

qint64 narrow(Wide v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        rt::overflow();
    return qint64(v);
}

} // namespace

double roundDecimal(double value, int decimals, Rounding rounding)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // A whole number has no decimals to drop; most quantities are whole.
    if (decimals >= 0 && value == std::trunc(value))
        return value;
    // Nor has a value that a decimal of at most that many decimals reads back as: its
    // shortest text has no more decimals than that one (it has the fewest digits), so it
    // stays, and no text need be written. Most amounts are such. Up to nine decimals: the
    // stock compares every quantity at nine.
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals > 0 && decimals < int(std::size(powers))) {
        const double scaled = value * powers[decimals];
        const double magnitude = std::fabs(scaled);
        if (magnitude < 9.0e15) {
            if (std::nearbyint(scaled) / powers[decimals] == value)
                return value; // the whole number and the power are exact, their quotient rounded once
            // The shortest text and the product lie within two units of the product's last
            // place (some 4e-16 of it): far from a half between two whole numbers, they round
            // alike, halves being the only place where the rules and the text matter.
            const double below = std::floor(magnitude), fraction = magnitude - below;
            if (std::fabs(fraction - 0.5) > magnitude * 1e-14) {
                const double rounded = (fraction > 0.5 ? below + 1 : below) / powers[decimals];
                return rounded == 0.0 ? 0.0 : value < 0 ? -rounded : rounded; // no negative zero
            }
        }
    }
    // Shortest text that reads back as the value: "d.ddde±x". Fixed buffers: this runs for
    // every quantity and price written.
    char text[64];
    char *const end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific).ptr;
    *end = '\0'; // for the exponent's reading
    const bool negative = text[0] == '-';
    const char *const e = std::find(text, end, 'e');
    char digits[32];
    long n = 0;
    for (const char *c = text + (negative ? 1 : 0); c < e; ++c)
        if (*c != '.')
            digits[n++] = *c;
    // value = 0.digits x 10^point
    const long point = std::strtol(e + 1, nullptr, 10) + 1;
    const long keep = point + decimals; // digits that stay
    if (keep >= n)
        return value;
    bool up = false;
    if (keep >= 0) {
        const char next = digits[keep];
        const bool moreAfter = keep + 1 < n; // the text has no trailing zeros
        if (rounding == Rounding::HalfAwayFromZero || !negative)
            up = next >= '5';
        else
            up = next > '5' || (next == '5' && moreAfter);
    }
    // The result's text: sign, the digits kept (one more when a carry runs through them), "e-decimals".
    char result[64];
    char *r = result;
    if (negative)
        *r++ = '-';
    char *const kept = r;
    if (keep > 0) {
        std::copy(digits, digits + keep, kept);
        r += keep;
    } else {
        *r++ = '0';
    }
    if (up) {
        char *i = r - 1;
        while (i >= kept && *i == '9')
            *i-- = '0';
        if (i < kept) {
            std::copy_backward(kept, r, r + 1);
            *kept = '1';
            ++r;
        } else {
            ++*i;
        }
    }
    *r++ = 'e';
    r = std::to_chars(r, result + sizeof result, -decimals).ptr;
    double out = 0;
    std::from_chars(result, r, out);
    return out == 0.0 ? 0.0 : out; // no negative zero
}

Fixed4 Fixed4::fromDouble(double value)
{
    const double rounded = roundDecimal(value, 4, Rounding::HalfAwayFromZero);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.0e14)
        rt::overflow();
    return fromUnits(std::llround(rounded * double(Scale)));
}

double Fixed4::toDouble() const
{
    // The quotient of two exact values, rounded once: the double nearest the decimal.
    return double(m_units) / double(Scale);
}

QString Fixed4::toString() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString text = QString::number(magnitude / Scale);
    if (const qint64 fraction = magnitude % Scale) {
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return m_units < 0 ? QLatin1Char('-') + text : text;
}

Fixed4 Fixed4::rounded(int decimals, Rounding rounding) const
{
    if (decimals >= 4)
        return *this;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    Wide whole;
    if (rounding == Rounding::HalfAwayFromZero) {
        whole = divideRounded(m_units, step);
    } else {
        const Wide shifted = Wide(m_units) + step / 2;
        whole = shifted / step;
        if (shifted % step != 0 && shifted < 0)
            --whole;
    }
    return fromUnits(narrow(whole * step));
}

Fixed4 Fixed4::floor() const
{
    qint64 whole = m_units / Scale;
    if (m_units % Scale != 0 && m_units < 0)
        --whole;
    return fromUnits(narrow(Wide(whole) * Scale));
}

Fixed4 Fixed4::operator-() const
{
    return fromUnits(narrow(-Wide(m_units)));
}

Fixed4 Fixed4::operator+(Fixed4 other) const
{
    return fromUnits(narrow(Wide(m_units) + other.m_units));
}

Fixed4 Fixed4::operator-(Fixed4 other) const
{
    return fromUnits(narrow(Wide(m_units) - other.m_units));
}

Fixed4 Fixed4::operator*(Fixed4 other) const
{
    return fromUnits(narrow(divideRounded(Wide(m_units) * other.m_units, Scale)));
}

Fixed4 Fixed4::operator/(Fixed4 other) const
{
    if (other.m_units == 0)
        rt::divisionByZero();
    Wide numerator = Wide(m_units) * Scale;
    Wide denominator = other.m_units;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return fromUnits(narrow(divideRounded(numerator, denominator)));
}

} // namespace num
