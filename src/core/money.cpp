/*
 * Rounds money to cents by RoundDec, then holds it to the bound through WithinLimit, and builds
 * the refusal for an amount that comes to 0.00.
 */
#include "core/money.h"
#include "core/booklimit.h"
#include "core/rounding.h"
#include "platform/text/numbertext.h"

double Cents(double v) { return RoundDec(v, 2) + 0.0; }  // + 0.0: no -0.00

double MoneyToWrite(double v, const QString& what) { return WithinLimit(Cents(v), what); }

namespace {

QString emptyAmountRefusal(double typed, const QString& field)
{
    if (typed == 0)
        return field + QStringLiteral("不能为空！");
    return QStringLiteral("%1“%2”记到分是0.00，%1至少是0.01！").arg(field, NumberText::plainDecimals(typed));
}

} // namespace

EmptyAmount::EmptyAmount(double typed) : DbError(emptyAmountRefusal(typed, QStringLiteral("金额"))) {}

QString EmptyAmountRefusal(const QString& field, double typed) { return emptyAmountRefusal(typed, field); }

double RecordedAmount(double v)
{
    const double cents = MoneyToWrite(v, QStringLiteral("金额"));
    // The test runs on the rounded figure, while the typed figure goes to the refusal: 0.004
    // rounds to 0 and is refused with its own figure named.
    if (cents == 0)
        throw EmptyAmount(v);
    return cents;
}
