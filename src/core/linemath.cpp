#include "core/linemath.h"
#include "core/rounding.h"

#include <cmath>

namespace LineMath {

namespace {

// How far quantity × price may lie from an amount in cents and still give
// it back: half the last place of a price (kPriceDecimals) for each unit of
// quantity, and a few parts in 10^14 for the binary product itself. Both
// are whole numbers written as such, so the SQL form divides by exactly the
// same values.
static_assert(kPriceDecimals == 6, "kPriceHalfSteps is 2 × 10^kPriceDecimals");
constexpr double kPriceHalfSteps = 2000000.0;
constexpr double kProductNoise = 100000000000000.0;

bool explains(double sl, double product, double cents)
{
    return std::fabs(cents - product) <= std::fabs(sl) / kPriceHalfSteps + std::fabs(product) / kProductNoise;
}

} // namespace

double amount(double sl, double dj) { return RoundDec(sl * dj, 2); }

double tax(double je, double slz) { return RoundDec(je * slz / 100, 2); }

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

QString amountSql() { return QStringLiteral("rounddec(ifnull(sl,0)*ifnull(dj,0),2)"); }

QString keptAmountSql()
{
    const QString product = QStringLiteral("ifnull(sl,0)*ifnull(dj,0)"), cents = QStringLiteral("rounddec(ifnull(je,0),2)");
    return QStringLiteral("case when abs(%2-%1)<=abs(ifnull(sl,0))/%3+abs(%1)/%4 then %2 else rounddec(%1,2) end")
        .arg(product, cents, QString::number(kPriceHalfSteps, 'f', 1), QString::number(kProductNoise, 'f', 1));
}

QString taxSql() { return QStringLiteral("rounddec(ifnull(je,0)*ifnull(slz,0)/100,2)"); }

} // namespace LineMath
