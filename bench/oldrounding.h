/*
 * Rounds v to n decimals. Values whose scaled magnitude is below 1e9 and not within 1e-6 of a half
 * take a direct floor-and-compare path. All others are printed exactly as decimal digits and
 * rounded half to even on that string. The sign is dropped up front and put back on the result.
 */
#pragma once
// RoundDec as the program had it before, the oracle of the benchmarks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// The rounding as it stood before: a fast path away from ties below 1e9,
// otherwise the exact binary value printed and rounded digit by digit.
inline double OldRoundDec(double v, int n)
{
    if (n < 0)
        n = 0;
    // Non-finite values and n above 15 come back unchanged, which keeps n within the 16 entries of
    // kPowers.
    if (!std::isfinite(v) || n > 15)
        return v;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scaled = std::fabs(v) * kPowers[n];
    if (scaled < 1e9) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        // For v=2.675 and n=2, the fraction is within 1e-6 of 0.5, so the digit path rounds it to
        // 2.67.
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const double r = (fraction > 0.5 ? whole + 1 : whole) / kPowers[n];
            return v < 0 ? -r : r;
        }
    }
    static thread_local char buf[1500];
    // 1100 decimals hold the full expansion of any double, and 1500 bytes also fit a 309-digit
    // integer part.
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    std::string s(buf);
    const size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    std::string keep = intPart + frac.substr(0, size_t(n));
    const std::string rest = frac.substr(size_t(n));
    bool up = false;
    if (!rest.empty()) {
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] == '5') {
            const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
            // A 5 followed only by zeros is an exact tie and goes to the even kept digit.
            up = beyond || ((keep.back() - '0') % 2 == 1);
        }
    }
    if (up) {
        int i = int(keep.size()) - 1;
        while (i >= 0) {
            if (keep[size_t(i)] == '9') {
                keep[size_t(i)] = '0';
                --i;
            } else {
                ++keep[size_t(i)];
                break;
            }
        }
        // A carry past the first digit, such as keep "99" becoming "00", needs a leading 1.
        if (i < 0)
            keep.insert(keep.begin(), '1');
    }
    std::string out = keep.substr(0, keep.size() - size_t(n));
    if (n > 0)
        out += "." + keep.substr(keep.size() - size_t(n));
    const double r = std::strtod(out.c_str(), nullptr);
    return v < 0 ? -r : r;
}
