#include "core/rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>

TEST(MoneyInWords, Capitals)
{
    const std::vector<std::pair<QString, QString>> cases = {
        // whole amounts
        {"1", "壹元整"},
        {"15", "壹拾伍元整"},
        {"101", "壹佰零壹元整"},
        {"1001", "壹仟零壹元整"},
        {"1010", "壹仟零壹拾元整"},
        {"100000", "壹拾万元整"},
        {"1000000", "壹佰万元整"},
        {"100100", "壹拾万零壹佰元整"},
        {"10005000", "壹仟万零伍仟元整"},
        {"100000000", "壹亿元整"},
        {"100010000", "壹亿零壹万元整"},
        // 角 and 分
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"3.33", "叁元叁角叁分"},
        {"10.5", "壹拾元伍角"},
        {"10.50", "壹拾元伍角"},
        {"10.05", "壹拾元零伍分"},
        {"600.2", "陆佰元贰角"},
        {"20001.1", "贰万零壹元壹角"},
        {"10000.01", "壹万元零壹分"},
        {"1.00", "壹元整"},
        // large amounts
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {"1000000000", "壹拾亿元整"},
        {"1000100000000", "壹万零壹亿元整"},
        {"1000000010000", "壹万亿零壹万元整"},
        // under one yuan and zero
        {"0.5", "伍角"},
        {"0.05", "伍分"},
        {"0.56", "伍角陆分"},
        {".8", "捌角"},
        {"0", "零元整"},
        {"0.00", "零元整"},
        {"-0", "零元整"},
        // what callers also hand over
        {"-12.5", "负壹拾贰元伍角"},
        {"2.675", "贰元陆角柒分"},      // rounded as RoundDec does: 2.67
        {"0.125", "壹角贰分"},          // exact half, to even
        {"0.999", "壹元整"},
        {"1E3", "壹仟元整"},
        {" 8 ", "捌元整"},
        {"", "整"},
        {"abc", ""},
        {"1.2.3", ""},
        {"12345678901234567", ""},      // more than sixteen integer digits
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(MoneyInWords(amount), words) << amount.toStdString();
}

TEST(RoundDec, HalfToEvenOnTheExactBinaryValue)
{
    struct Case {
        double value;
        int n;
        double expected;
    };
    const std::vector<Case> cases = {
        {12.345, 2, 12.35},   // stored just above the half
        {1.005, 2, 1.0},      // stored just below
        {0.285, 2, 0.28},
        {2.675, 2, 2.67},
        {1.115, 2, 1.11},
        {0.125, 2, 0.12},     // exact halves go to the even neighbour
        {0.375, 2, 0.38},
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {-2.5, 0, -2.0},
        {-0.375, 2, -0.38},
        {99.995, 2, 100.0},   // above the half, carries into the integer
        {1.045, 2, 1.04},
        {0.5, 0, 0.0},
        {1.5, 0, 2.0},
        {12.3456, 3, 12.346},
        {7.0, 2, 7.0},
        {2.5, -1, 2.0},       // no decimals: to an integer, as with n = 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundDec(c.value, c.n), c.expected) << c.value << " n=" << c.n;
}

// The same rule recomputed another way: glibc prints the exact binary value
// and rounds its last printed digit half to even, and reading the text back
// rounds once.
static double PrintedRounding(double v, int n)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", n, std::fabs(v));
    const double r = std::strtod(text, nullptr);
    return v < 0 ? -r : r;
}

// Around every kind of tie, for each number of decimals, from thousandths
// up to the 1e12 limit of amounts and quantities, and below zero: the
// doubles nearest to a decimal half (k + 0.5) / 10^n, the exact binary
// halves (2j + 1) / 2^(n+1), and their neighbours a few places away.
TEST(RoundDec, AgreesWithTheExactValueAroundTies)
{
    const double magnitudes[] = {0.001, 0.3, 1, 2.675, 7, 12.345, 99.995, 1234.5678, 65536, 1e6 + 0.3,
                                 9999999.99, 12345678.9, 1e9, 4503599627.37, 6e10, 123456789012.3, 6e11, 999999999999.99};
    for (int n = 0; n <= 6; ++n) {
        const double power = std::pow(10.0, n), binary = std::ldexp(1.0, n + 1);
        for (const double m : magnitudes) {
            const double k = std::floor(m * power), j = std::floor(m * binary / 2);
            for (const double tie : {(k + 0.5) / power, (k + 1.5) / power, (2 * j + 1) / binary, (2 * j + 3) / binary}) {
                double below = tie, above = tie;
                for (int step = 0; step < 3; ++step) {
                    for (const double v : {below, above, -below, -above}) {
                        SCOPED_TRACE(testing::Message() << std::setprecision(17) << v << " n=" << n);
                        const double got = RoundDec(v, n), want = PrintedRounding(v, n);
                        EXPECT_EQ(got, want);
                        EXPECT_EQ(std::signbit(got), std::signbit(want));
                    }
                    below = std::nextafter(below, 0.0);
                    above = std::nextafter(above, HUGE_VAL);
                }
            }
        }
    }
}
