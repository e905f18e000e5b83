#pragma once
// Figures as a program on the bare API would work them out, by its own
// arithmetic and not the program's: a number rounded to a decimal place,
// ties to even, decided on the decimal value the number stands for (the
// rule the books keep amounts by), as a double or as an exact whole number
// of units of that place (sums in cents add without a binary tail), a
// figure shown in a display format, and the text of a key without ASCII
// case, as the database compares codes.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

// x rounded to `places` decimals (0 to 15), half to even on the decimal
// value x stands for (x to fifteen significant digits: 7.5 × 2.57 is
// 19.275, a half): a product within half a unit of its fifteenth digit of a
// decimal half goes to the even neighbour, any other to the nearer one.
inline double bareRound(double x, int places)
{
    static constexpr double scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double s = scale[places];
    const double a = std::fabs(x);
    if (!std::isfinite(x) || a * s >= 0x1p52 || a == 0)
        return x;  // no decimals below that
    const double y = a * s;
    double k = std::floor(y);
    const double fromHalf = y - (k + 0.5);
    const double halfUnit = 0.5 * std::pow(10.0, std::floor(std::log10(a)) - 14) * s;
    if (std::fabs(fromHalf) <= halfUnit) {
        if (std::fmod(k, 2) != 0)
            k += 1;
    } else if (fromHalf > 0) {
        k += 1;
    }
    const double r = k / s;  // the double nearest to the decimal k / 10^places
    return (x < 0 ? -r : r) + 0.0;
}

// Text folded as the database's NOCASE folds it: ASCII letters to lower case.
inline std::string bareFolded(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return out;
}

// x as a whole number of units of the `places`-th decimal (0 to 15): its
// decimal value (x to fifteen significant digits) rounded there, half to
// even, exactly. A column of such units adds up without a binary tail, and
// a sum of them is what the figures they stand for add up to.
inline __int128 bareUnits(double x, int places)
{
    if (!std::isfinite(x) || x == 0)
        return 0;
    static constexpr double scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Mostly the product with the place's power decides: the decimal value
    // lies within x × 5e-15 of x, so unless the product lies that close to a
    // half, the decimal value rounds to the whole number nearest to it.
    const double p = std::fabs(x) * scale[places];
    if (p < 0x1p52) {
        const double whole = std::floor(p), fraction = p - whole;
        if (std::fabs(fraction - 0.5) > p * 1e-14) {
            const __int128 units = static_cast<long long>(fraction > 0.5 ? whole + 1 : whole);
            return x < 0 ? -units : units;
        }
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(x));
    __int128 digits = 0;  // fifteen significant digits: x = digits × 10^exponent
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            digits = digits * 10 + (*c - '0');
    const int shift = std::atoi(c + 1) - 14 + places;
    if (shift > 20)
        throw std::range_error("a figure too large for the bare side's units");
    __int128 units = digits;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            units *= 10;
    } else if (-shift > 15) {
        units = 0;  // below a tenth of the last place
    } else {
        __int128 unit = 1;
        for (int i = 0; i < -shift; ++i)
            unit *= 10;
        units = digits / unit;
        const __int128 rest = digits % unit, half = unit / 2;
        if (rest > half || (rest == half && units % 2 != 0))
            ++units;
    }
    return x < 0 ? -units : units;
}

// The digits of a whole number of units of the `places`-th decimal as
// decimal text: "-1234.50" for -123450 at two places.
inline std::string bareDecimalText(__int128 units, int places)
{
    const bool negative = units < 0;
    __int128 u = negative ? -units : units;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    if (places > 0) {
        if (int(digits.size()) <= places)
            digits.insert(0, size_t(places + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(places), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

// A display format as a grid shows figures by it: "0.00" always shows two
// decimals, "0.##" up to two (no trailing zeros), "#,##0.00" groups the
// thousands; the empty format shows a figure as stored.
struct BareFormat {
    bool asStored = true;
    int least = 0, most = 0;  // the decimals always shown, and at most
    bool grouped = false;

    explicit BareFormat(const QString& format)
    {
        if (format.isEmpty())
            return;
        asStored = false;
        grouped = format.contains(QLatin1Char(','));
        const qsizetype dot = format.indexOf(QLatin1Char('.'));
        for (qsizetype i = dot < 0 ? format.size() : dot + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0'))
                ++least, ++most;
            else if (format[i] == QLatin1Char('#'))
                ++most;
            else
                break;
        }
    }

    // A whole number of units of the last decimal shown (`most`), as shown.
    QString showUnits(__int128 units) const
    {
        std::string text = bareDecimalText(units < 0 ? -units : units, most);
        if (most > least) {
            size_t keep = text.size();
            const size_t shortest = text.size() - size_t(most - least);
            while (keep > shortest && text[keep - 1] == '0')
                --keep;
            if (text[keep - 1] == '.')
                --keep;
            text.resize(keep);
        }
        if (grouped) {
            const size_t point = std::min(text.find('.'), text.size());
            for (size_t i = point; i > 3; i -= 3)
                text.insert(i - 3, 1, ',');
        }
        // A figure that shows as zero shows no sign.
        const bool sign = units < 0 && text.find_first_of("123456789") != std::string::npos;
        return QString::fromLatin1((sign ? "-" : "") + text);
    }

    // A figure as shown: rounded to the last decimal shown, or as stored to
    // fifteen significant digits (an exponent written E15, E-5).
    QString show(double v) const
    {
        if (!asStored)
            return showUnits(bareUnits(v, most));
        if (v == 0)
            return QStringLiteral("0");
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", v);
        std::string s = text;
        const size_t e = s.find('e');
        if (e != std::string::npos) {
            const bool below = s[e + 1] == '-';
            size_t digit = e + 2;
            while (digit + 1 < s.size() && s[digit] == '0')
                ++digit;
            s = s.substr(0, e) + (below ? "E-" : "E") + s.substr(digit);
        }
        return QString::fromLatin1(s);
    }
};
