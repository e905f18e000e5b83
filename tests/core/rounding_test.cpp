#include "core/rounding.h"
#include "core/linequantity.h"
#include "platform/db/dberror.h"
#include "support/data/dbtest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <string>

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
        {"2.675", "贰元陆角捌分"},      // rounded as RoundDec does: 2.68
        {"19.275", "壹拾玖元贰角捌分"},
        {"137.685", "壹佰叁拾柒元陆角捌分"},
        {"2.675e0", "贰元陆角捌分"},     // an exponent form rounds the same way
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

namespace {

class RoundingSql : public DbTest {};

// A table of figures and the cents (or other places) a hand check gives
// them: the decimal value the double stands for, half to even.
struct RoundCase {
    const char* what;
    double value;
    int n;
    double expected;
};

const RoundCase kRoundCases[] = {
    // products a shop found a cent away from a hand check
    {"7.5 × 2.57 is 19.275", 7.5 * 2.57, 2, 19.28},
    {"8.5 × 2.15 is 18.275", 8.5 * 2.15, 2, 18.28},
    {"10.5 × 5.87 is 61.635", 10.5 * 5.87, 2, 61.64},
    {"100.5 × 1.37 is 137.685", 100.5 * 1.37, 2, 137.68},
    {"10.5 × 1.37 prints 14.385000000000002", 10.5 * 1.37, 2, 14.38},
    {"25.5 × 3.85 is 98.175", 25.5 * 3.85, 2, 98.18},
    {"7.5 × 4.35 is 32.625", 7.5 * 4.35, 2, 32.62},
    // decimal halves whichever side of them their doubles lie
    {"19.275", 19.275, 2, 19.28},
    {"18.275", 18.275, 2, 18.28},
    {"61.635", 61.635, 2, 61.64},
    {"137.685", 137.685, 2, 137.68},
    {"2.675 lies below its half", 2.675, 2, 2.68},
    {"12.345 lies above its half", 12.345, 2, 12.34},
    {"1.005", 1.005, 2, 1.0},
    {"0.285", 0.285, 2, 0.28},
    {"1.115", 1.115, 2, 1.12},
    {"1.045", 1.045, 2, 1.04},
    {"0.125, an exact half", 0.125, 2, 0.12},
    {"0.375, an exact half", 0.375, 2, 0.38},
    {"99.995 carries into the whole", 99.995, 2, 100.0},
    {"0.005 to even 0", 0.005, 2, 0.0},
    {"0.015", 0.015, 2, 0.02},
    // below zero as above it
    {"-19.275", -19.275, 2, -19.28},
    {"-(7.5 × 2.57)", -(7.5 * 2.57), 2, -19.28},
    {"-137.685", -137.685, 2, -137.68},
    {"-0.375", -0.375, 2, -0.38},
    {"-2.5 to a whole", -2.5, 0, -2.0},
    // whole numbers
    {"0.5", 0.5, 0, 0.0},
    {"1.5", 1.5, 0, 2.0},
    {"2.5", 2.5, 0, 2.0},
    {"3.5", 3.5, 0, 4.0},
    {"no decimals below 0 places", 2.5, -1, 2.0},
    // six decimals, as prices and stock quantities keep
    {"1.2345675", 1.2345675, 6, 1.234568},
    {"1.2345665", 1.2345665, 6, 1.234566},
    {"0.0000005", 0.0000005, 6, 0.0},
    {"0.0000015", 0.0000015, 6, 0.000002},
    {"10 ÷ 3", 10.0 / 3, 6, 3.333333},
    {"0.1 + 0.2", 0.1 + 0.2, 6, 0.3},
    // near the 1e12 limit of the books
    {"999999999999.995", 999999999999.995, 2, 1e12},
    {"999999999999.985", 999999999999.985, 2, 999999999999.98},
    {"123456789012.345", 123456789012.345, 2, 123456789012.34},
    {"123456789012.355", 123456789012.355, 2, 123456789012.36},
    {"99999999.9999995 to six places", 99999999.9999995, 6, 100000000.0},
    {"999999999.123456 to six places", 999999999.123456, 6, 999999999.123456},
    // no tie: the nearer neighbour
    {"19.2751", 19.2751, 2, 19.28},
    {"19.2749", 19.2749, 2, 19.27},
    {"12.3456 to three places", 12.3456, 3, 12.346},
    {"7 stays", 7.0, 2, 7.0},
    {"0.30000000000000004 is 0.3", 0.1 + 0.2, 2, 0.3},
    {"a hair above a cent", 19.28 + 1e-12, 2, 19.28},
};

} // namespace

TEST(RoundDec, HalfToEvenOnTheDecimalValue)
{
    for (const RoundCase& c : kRoundCases) {
        SCOPED_TRACE(testing::Message() << c.what << " n=" << c.n);
        EXPECT_EQ(RoundDec(c.value, c.n), c.expected);
    }
}

// The SQL function rounddec, which lists and totals round by, gives what
// RoundDec gives for the same figures.
TEST_F(RoundingSql, RounddecGivesWhatRoundDecGives)
{
    for (const RoundCase& c : kRoundCases) {
        SCOPED_TRACE(testing::Message() << c.what << " n=" << c.n);
        EXPECT_EQ(sqlValue(QStringLiteral("select rounddec(:v, :n)"), {{"v", c.value}, {"n", c.n}}).toDouble(), c.expected);
    }
    EXPECT_EQ(sqlValue(QStringLiteral("select rounddec(7.5*2.57, 2)")).toDouble(), 19.28);
    EXPECT_TRUE(sqlValue(QStringLiteral("select rounddec(null, 2)")).isNull());
}

// The difference of two figures as their decimals give it: the noise of
// the subtraction decides no tie.
TEST(DecimalDifference, TakesTheFiguresDecimalValues)
{
    struct Case {
        double a, b, difference, cents;
    };
    const Case cases[] = {
        {50.635, 50.64, -0.005, -0.0},
        {50.645, 50.64, 0.005, 0.0},
        {1.135, 0.125, 1.01, 1.01},
        {169.79, 169.79, 0, 0},
        {0.3, 0.1 + 0.2, 0, 0},
        {1000000.015, 0.0, 1000000.015, 1000000.02},
        {19.275, 0, 19.275, 19.28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.a << " - " << c.b);
        EXPECT_EQ(DecimalDifference(c.a, c.b), c.difference);
        EXPECT_EQ(RoundDec(DecimalDifference(c.a, c.b), 2), c.cents);
    }
}

// The same rule worked out on text: the value printed to fifteen
// significant digits, its digits cut at the n-th decimal and the half
// decided on the digits cut off, then read back.
static double DecimalTextRounding(double v, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(v));
    std::string digits;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            digits += *c;
    const int exponent = std::atoi(c + 1);
    // digits[i] stands for 10^(exponent - i); keep those down to 10^-n.
    const int keep = exponent + n + 1;
    std::string kept;
    bool up = false;
    if (keep <= 0) {
        kept = "0";
        up = keep == 0 && (digits[0] > '5' || (digits[0] == '5' && digits.find_first_not_of('0', 1) != std::string::npos));
    } else if (keep >= int(digits.size())) {
        kept = digits + std::string(size_t(keep) - digits.size(), '0');
    } else {
        kept = digits.substr(0, size_t(keep));
        const std::string cut = digits.substr(size_t(keep));
        const bool half = cut[0] == '5' && cut.find_first_not_of('0', 1) == std::string::npos;
        up = cut[0] > '5' || (cut[0] == '5' && !half) || (half && (kept.back() - '0') % 2 != 0);
    }
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(i)];
    }
    const double r = std::strtod((kept + "e-" + std::to_string(n)).c_str(), nullptr);
    return v < 0 ? -r : r;
}

// Around every kind of tie, for each number of decimals, from thousandths
// up to the 1e12 limit of amounts and quantities, and below zero: the
// doubles nearest to a decimal half (k + 0.5) / 10^n, the exact binary
// halves (2j + 1) / 2^(n+1), and their neighbours a few places away.
TEST(RoundDec, AgreesWithTheDecimalRuleAroundTies)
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
                        const double got = RoundDec(v, n), want = DecimalTextRounding(v, n);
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

// A quantity vanishes when the stock, keeping six decimals by the same
// rounding, would keep it as 0: half a millionth goes to the even 0.
TEST(QuantityVanishes, AsTheStockKeepsIt)
{
    const struct {
        double sl;
        bool vanishes;
    } cases[] = {{0, false}, {1e-7, true}, {5e-7, true}, {-5e-7, true}, {6e-7, false},
                 {1e-6, false}, {1.5e-6, false}, {2.5e-6, false}, {-1e-6, false}};
    for (const auto& c : cases)
        EXPECT_EQ(QuantityVanishes(c.sl), c.vanishes) << c.sl;
}

// What a writer keeps of a quantity, in C++ and in SQL alike: six decimals
// by the books' rounding, no negative zero; one given to be written that
// vanishes is refused in the line editors' words, while 0 is a quantity.
TEST_F(RoundingSql, AQuantityIsKeptToSixDecimalsAndOneThatVanishesIsRefused)
{
    const QString tooSmall = QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！");
    const struct {
        double sl, kept;
        const char* refusal;  // of QuantityToKeep; empty: kept
    } cases[] = {
        {1.0000004, 1, ""},
        {0.0000015, 0.000002, ""},
        {0.0000025, 0.000002, ""},
        {-1.0000006, -1.000001, ""},
        {0, 0, ""},
        {0.000001, 0.000001, ""},
        {1e-7, 0, "0.0000001"},
        {0.0000005, 0, "0.0000005"},
        {-0.0000005, 0, "-0.0000005"},
        {1.25e-20, 0, "0.0000000000000000000125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sl);
        EXPECT_EQ(KeptQuantity(c.sl), c.kept);
        if (c.kept == 0) {
            EXPECT_FALSE(std::signbit(KeptQuantity(c.sl)));
        }
        EXPECT_EQ(sqlValue(QStringLiteral("select %1").arg(KeptQuantitySql(QStringLiteral(":sl"))), {{"sl", c.sl}}).toDouble(),
                  c.kept);
        if (*c.refusal) {
            try {
                QuantityToKeep(c.sl);
                ADD_FAILURE() << "kept";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), tooSmall.arg(QString::fromUtf8(c.refusal)));
            }
        } else {
            EXPECT_EQ(QuantityToKeep(c.sl), c.kept);
        }
    }
}
