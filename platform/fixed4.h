#pragma once
// Exact amounts with four decimals (currency values): a whole number of ten-thousandths,
// so that sums, comparisons and roundings carry no binary artefacts. Doubles come in and
// go out through their shortest decimal text: 1.005 is read as 1.005, not as the binary
// value just below it.

#include <QString>
#include <QtGlobal>

#include <compare>

namespace num {

enum class Rounding {
    HalfUp,           // halves towards plus infinity: 2.5 -> 3, -2.5 -> -2
    HalfAwayFromZero, // halves away from zero: 2.5 -> 3, -2.5 -> -3
};

// The value rounded to `decimals` decimals (0 or more) as its shortest decimal text
// reads, so 1.005 gives 1.01 at 2 decimals, and read back as the nearest double.
double roundDecimal(double value, int decimals, Rounding rounding);

class Fixed4 {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Fixed4() = default;
    constexpr Fixed4(int whole) : m_units(qint64(whole) * Scale) {}
    static constexpr Fixed4 fromUnits(qint64 tenThousandths)
    {
        Fixed4 f;
        f.m_units = tenThousandths;
        return f;
    }
    // Rounded to four decimals, halves away from zero. Throws rt::Error (overflow) for a
    // value that is not finite or beyond the range.
    static Fixed4 fromDouble(double value);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const;
    QString toString() const; // "-12.3456", "3.5", "0": no useless zeros, "." as point

    // Rounded to 0..4 decimals.
    Fixed4 rounded(int decimals, Rounding rounding) const;
    // The largest whole number not above the value.
    Fixed4 floor() const;

    Fixed4 operator-() const;
    Fixed4 operator+(Fixed4 other) const;
    Fixed4 operator-(Fixed4 other) const;
    // Products and quotients are rounded to four decimals, halves away from zero.
    // Overflow and division by zero throw rt::Error.
    Fixed4 operator*(Fixed4 other) const;
    Fixed4 operator/(Fixed4 other) const;
    Fixed4 &operator+=(Fixed4 other) { return *this = *this + other; }
    Fixed4 &operator-=(Fixed4 other) { return *this = *this - other; }

    constexpr auto operator<=>(const Fixed4 &) const = default;
    constexpr bool operator==(const Fixed4 &) const = default;

private:
    qint64 m_units = 0;
};

} // namespace num
