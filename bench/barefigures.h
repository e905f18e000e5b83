#pragma once
// Figures as a program on the bare API would work them out, by its own
// arithmetic and not the program's: a number rounded to a decimal place,
// ties to even, decided on the exact binary value (the rule the books keep
// amounts by), and the text of a key without ASCII case, as the database
// compares codes.
#include <cmath>
#include <string>
#include <string_view>

// x rounded to `places` decimals (0 to 15), half to even on the exact
// value of x: the double nearest to the decimal chosen.
inline double bareRound(double x, int places)
{
    static constexpr double scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double s = scale[places];
    const double a = std::fabs(x);
    if (!std::isfinite(x) || a * s >= 0x1p52)
        return x;  // no decimals below that
    // k = floor(a × s) of the exact product: fma gives the sign of the
    // exact a × s − k, and k ± 1 corrects a product rounded across a whole.
    double k = std::floor(a * s);
    if (std::fma(a, s, -k) < 0)
        k -= 1;
    else if (std::fma(a, s, -(k + 1)) >= 0)
        k += 1;
    const double rest = std::fma(a, s, -(k + 0.5));  // exact sign of a × s − (k + ½)
    if (rest > 0 || (rest == 0 && std::fmod(k, 2) != 0))
        k += 1;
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
