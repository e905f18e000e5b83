/*
 * Rounds a double to n decimal places using its exact decimal expansion, with exact halves going
 * to the even digit, so the result follows the digits the binary value really holds.
 */
#include "core/amounts.h"

#include <cmath>
#include <cstdio>
#include <string>

double RoundDec(double v, int n)
{
    // Infinities, NaN and places outside 0..15 come back unchanged.
    if (!std::isfinite(v) || n < 0 || n > 15)
        return v;
    // glibc prints the exact binary value; 1100 digits cover any double.
    static thread_local char buf[1500];
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    std::string s(buf);
    const size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    // Digits up to the nth place, without the dot: 9.99 at n=1 keeps "99".
    std::string keep = intPart + frac.substr(0, size_t(n));
    const std::string rest = frac.substr(size_t(n));
    bool up = false;
    if (!rest.empty()) {
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] == '5') {
            const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
            // A 5 followed only by zeros is a tie and goes to the even digit: 0.125 at n=2 gives
            // 0.12.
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
        // A carry out of every digit, as 99 to 00, needs a leading 1: 9.99 becomes 10.0.
        if (i < 0)
            keep.insert(keep.begin(), '1');
    }
    std::string out = keep.substr(0, keep.size() - size_t(n));
    if (n > 0)
        out += "." + keep.substr(keep.size() - size_t(n));
    const double r = std::strtod(out.c_str(), nullptr);
    // The magnitude was rounded, so a negative value rounds the same as its positive.
    return v < 0 ? -r : r;
}
