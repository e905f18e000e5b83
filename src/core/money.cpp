#include "core/money.h"
#include "core/booklimit.h"
#include "core/rounding.h"

double Cents(double v) { return RoundDec(v, 2) + 0.0; }  // + 0.0: no -0.00

double MoneyToWrite(double v, const QString& what) { return WithinLimit(Cents(v), what); }

EmptyAmount::EmptyAmount() : DbError(QStringLiteral("金额不能为空！")) {}

double RecordedAmount(double v)
{
    const double cents = MoneyToWrite(v, QStringLiteral("金额"));
    if (cents == 0)
        throw EmptyAmount();
    return cents;
}
