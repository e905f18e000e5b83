#pragma once
// Figures as a program on the bare API would work them out, by its own
// arithmetic and not the program's: a number rounded to a decimal place,
// ties to even, decided on the decimal value the number stands for (the
// rule the books keep amounts by), and the text of a key without ASCII case, as the database
// compares codes.
#include <cmath>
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
