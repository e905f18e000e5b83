#include "core/linemath.h"
#include "core/rounding.h"
#include "platform/db/sqlfunctions.h"

#include <cmath>

namespace LineMath {

namespace {

// How far quantity × price may lie from an amount in cents and still give
// it back: half the last place of a price (kPriceDecimals) for each unit of
// quantity, and a few parts in 10^14 for the binary product itself.
static_assert(kPriceDecimals == 6, "kPriceHalfSteps is 2 × 10^kPriceDecimals");
constexpr double kPriceHalfSteps = 2000000.0;
constexpr double kProductNoise = 100000000000000.0;

// A figure in cents as a whole number of cents (figures of the books lie
// far below 2^50 cents, where the product is exact enough to round).
long long cents(double v) { return std::llround(RoundDec(v, 2) * 100); }

bool explains(double sl, double product, double cents)
{
    return std::fabs(cents - product) <= std::fabs(sl) / kPriceHalfSteps + std::fabs(product) / kProductNoise;
}

} // namespace

double amount(double sl, double dj) { return RoundDec(sl * dj, 2); }

double tax(double je, double slz) { return RoundDec(je * slz / 100, 2); }

double cost(double sl, double jhdj) { return amount(sl, jhdj); }

double netAmount(double je, double thje) { return double(cents(je) - cents(thje)) / 100; }

double profit(double je, double thje, double sl, double thsl, double jhdj)
{
    // The quantity kept as the stock keeps it, six decimals.
    const double kept = RoundDec(sl - thsl, 6);
    return double(cents(je) - cents(thje) - cents(cost(kept, jhdj))) / 100;
}

double keptAmount(double sl, double dj, double je)
{
    const double product = sl * dj, cents = RoundDec(je, 2);
    return explains(sl, product, cents) ? cents : RoundDec(product, 2);
}

std::optional<PricedLine> typedLine(double sl, double dj, double je)
{
    const double cents = RoundDec(je, 2);
    if (keptAmount(sl, dj, je) == cents)
        return PricedLine{dj, cents};
    if (sl == 0)
        return std::nullopt;
    return PricedLine{RoundDec(cents / sl, kPriceDecimals), cents};
}

QString zeroQuantityRefusal() { return QStringLiteral("数量为0时不能输入金额，请先输入数量！"); }

QString amountSql() { return QStringLiteral("lineamount(sl,dj)"); }

QString keptAmountSql() { return QStringLiteral("keptamount(sl,dj,je)"); }

QString taxSql() { return QStringLiteral("linetax(je,slz)"); }

QString netAmountSql() { return QStringLiteral("netamount(je,thje)"); }

QString profitSql() { return QStringLiteral("lineprofit(je,thje,sl,thsl,jhdj)"); }

QString soldProfitSql() { return QStringLiteral("lineprofit(je,0,sl,0,jhdj)"); }

QString returnedProfitSql() { return QStringLiteral("(%1-%2)").arg(soldProfitSql(), profitSql()); }

void addSqlFunctions()
{
    addNumberFunction("lineamount", 2, [](const double* a) -> std::optional<double> { return amount(a[0], a[1]); });
    addNumberFunction("keptamount", 3, [](const double* a) -> std::optional<double> { return keptAmount(a[0], a[1], a[2]); });
    addNumberFunction("linetax", 2, [](const double* a) -> std::optional<double> { return tax(a[0], a[1]); });
    addNumberFunction("netamount", 2, [](const double* a) -> std::optional<double> { return netAmount(a[0], a[1]); });
    addNumberFunction("lineprofit", 5,
                      [](const double* a) -> std::optional<double> { return profit(a[0], a[1], a[2], a[3], a[4]); });
}

} // namespace LineMath
