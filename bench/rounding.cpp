// RoundDec against the same rule worked out the slow way on text: glibc
// prints the value to fifteen significant digits, the digits are cut at the
// n-th decimal with a half going to the even digit, and the text is read
// back. Checks that the two agree, bit for bit, on millions of random values
// (amounts of quantity × price, magnitudes from 1e-3 up to the 1e12 limit
// with 0 to 6 decimals, the doubles nearest to decimal halves, exact binary
// halves, a few places either side of them, both signs), then times a call
// of each on values under 1e7 and of 1e7 or more, and on products that are
// decimal halves, the two taking turns, and prints the median of their
// per-round ratios. A value on which the two disagree ends the benchmark
// with a line saying so. Not a test: run build/bench_rounding by hand
// (ROUNDING_VALUES sets how many values of each kind are checked,
// 1,000,000 by default).
#include "core/rounding.h"
#include "sidesagree.h"

#include <QElapsedTimer>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

double PrintedRoundDec(double v, int n)
{
    if (n < 0)
        n = 0;
    if (!std::isfinite(v) || n > 15)
        return v;
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(v));
    char digits[16];
    int count = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            digits[count++] = *c;
    const int exponent = std::atoi(c + 1);
    // digits[i] stands for 10^(exponent - i); those down to 10^-n are kept.
    const int keep = exponent + n + 1;
    char kept[64];
    int length = 0;
    bool up = false;
    if (keep <= 0) {
        kept[length++] = '0';
        bool rest = false;
        for (int i = 1; i < count; ++i)
            rest = rest || digits[i] != '0';
        up = keep == 0 && (digits[0] > '5' || (digits[0] == '5' && rest));
    } else {
        for (int i = 0; i < keep; ++i)
            kept[length++] = i < count ? digits[i] : '0';
        if (keep < count) {
            bool rest = false;
            for (int i = keep + 1; i < count; ++i)
                rest = rest || digits[i] != '0';
            const char first = digits[keep];
            up = first > '5' || (first == '5' && (rest || (kept[length - 1] - '0') % 2 != 0));
        }
    }
    if (up) {
        int i = length - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0) {
            std::memmove(kept + 1, kept, size_t(length));
            kept[0] = '1';
            ++length;
        } else {
            ++kept[i];
        }
    }
    std::snprintf(kept + length, sizeof kept - size_t(length), "e-%d", n);
    const double r = std::strtod(kept, nullptr);
    return v < 0 ? -r : r;
}

struct Value {
    double v;
    int n;
};

// A few places away from x, either side.
double nudge(double x, int places)
{
    for (; places > 0; --places)
        x = std::nextafter(x, HUGE_VAL);
    for (; places < 0; ++places)
        x = std::nextafter(x, -HUGE_VAL);
    return x;
}

std::vector<Value> randomValues(int count)
{
    std::mt19937_64 rng(35);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto sign = [&](double x) { return whole(0, 1) ? -x : x; };
    std::vector<Value> out;
    out.reserve(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        // quantity × price, as amounts and stock values are formed
        out.push_back({sign(whole(0, 20000000) / 10.0 * (whole(1, 2000000) / 100.0)), 2});
        // any magnitude up to the limit
        const int n = whole(0, 6);
        out.push_back({sign(std::pow(10.0, real(-3, 12))), n});
        // the double nearest a decimal half, and its neighbours
        const double power = std::pow(10.0, n);
        const double k = std::floor(std::pow(10.0, real(0, 12 + n)));
        out.push_back({sign(nudge((k + 0.5) / power, whole(-3, 3))), n});
        // an exact binary half, and its neighbours
        const double j = std::floor(std::pow(10.0, real(0, 12)) * std::ldexp(1.0, n));
        out.push_back({sign(nudge((2 * j + 1) / std::ldexp(1.0, n + 1), whole(-3, 3))), n});
    }
    return out;
}

double nsPerCall(const std::vector<Value>& values, double (*round)(double, int))
{
    double sink = 0;
    QElapsedTimer t;
    t.start();
    for (const Value& x : values)
        sink += round(x.v, x.n);
    const double ns = double(t.nsecsElapsed()) / double(values.size());
    if (sink == 42.4242)
        std::printf(" ");
    return ns;
}

} // namespace

TEST(RoundingBench, AgreesWithTheDecimalRule)
{
    const int count = qEnvironmentVariableIsSet("ROUNDING_VALUES") ? qEnvironmentVariableIntValue("ROUNDING_VALUES") : 1000000;
    const std::vector<Value> values = randomValues(count);
    long long differ = 0;
    for (const Value& x : values) {
        const double now = RoundDec(x.v, x.n), printed = PrintedRoundDec(x.v, x.n);
        if (std::bit_cast<std::uint64_t>(now) != std::bit_cast<std::uint64_t>(printed) && ++differ <= 10)
            std::printf("differ: %.17g n=%d: %.17g, printed %.17g\n", x.v, x.n, now, printed);
    }
    std::printf("%zu values checked, %lld differ\n", values.size(), differ);
    ASSERT_TRUE(sidesAgree("values RoundDec rounds otherwise than the printed rule", differ, 0LL));

    // Amounts under 1e7 and of 1e7 or more, to cents, and quantity × price
    // products of half a cent (19.275), which take the decimal way.
    std::mt19937_64 rng(7);
    std::vector<Value> small, large, halves;
    for (int i = 0; i < 200000; ++i) {
        const double x = std::uniform_real_distribution<double>(0, 1)(rng);
        small.push_back({x * 1e7, 2});
        large.push_back({1e7 + x * 1e11, 2});
        // (a + 0.5) × an odd number of cents: always ends in half a cent.
        const int a = std::uniform_int_distribution<int>(0, 10000)(rng), b = std::uniform_int_distribution<int>(0, 50000)(rng);
        halves.push_back({(a + 0.5) * ((2 * b + 1) / 100.0), 2});
    }
    for (const auto& [what, v] : {std::pair{"under 1e7", &small}, std::pair{"1e7 or more", &large}, std::pair{"half cents", &halves}}) {
        std::vector<double> now, printed;
        for (int round = 0; round < 5; ++round) {
            now.push_back(nsPerCall(*v, RoundDec));
            printed.push_back(nsPerCall(*v, PrintedRoundDec));
        }
        std::vector<double> ratios;
        for (size_t i = 0; i < now.size(); ++i)
            ratios.push_back(now[i] / printed[i]);
        std::sort(now.begin(), now.end());
        std::sort(printed.begin(), printed.end());
        std::sort(ratios.begin(), ratios.end());
        std::printf("RoundDec, %-12s %8.1f ns a call, printed %8.1f ns, ratio %5.3fx\n", what, now[2], printed[2], ratios[2]);
    }
}
