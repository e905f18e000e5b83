#include "core/linequantity.h"
#include "core/booklimit.h"
#include "core/rounding.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlfunctions.h"

#include <algorithm>
#include <cmath>

double KeptQuantity(double sl)
{
    if (!std::isfinite(sl))
        return sl;
    // Half to even on the decimal value: 0.0000015 is kept as 0.000002,
    // 0.0000005 as 0.
    return RoundDec(sl, kQuantityDecimals) + 0.0;  // no negative zero
}

bool QuantityVanishes(double sl) { return sl != 0 && std::isfinite(sl) && KeptQuantity(sl) == 0; }

double QuantityToWrite(double sl, const QString& what) { return WithinQuantityLimit(KeptQuantity(sl), what); }

double QuantityToKeep(double sl, const QString& what)
{
    if (QuantityVanishes(sl))
        throw DbError(VanishingQuantityRefusal(sl));
    return QuantityToWrite(sl, what);
}

QString VanishingQuantityRefusal(const QString& typed)
{
    return QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！").arg(typed.trimmed());
}

// The figure as a clerk writes it, in plain decimals to its first
// significant digits (1e-7 as 0.0000001), never in exponent form.
QString VanishingQuantityRefusal(double sl)
{
    const int decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(std::fabs(sl)))), 7, 30);
    QString text = QString::number(sl, 'f', decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return VanishingQuantityRefusal(text);
}

QString KeptQuantitySql(const QString& expression) { return QStringLiteral("keptquantity(%1)").arg(expression); }

void addQuantitySqlFunctions()
{
    addNumberFunction("keptquantity", 1, [](const double* a) -> std::optional<double> { return KeptQuantity(a[0]); });
}
