#include "core/linequantity.h"
#include "core/rounding.h"

#include <cmath>

// Rounded as the stock keeps a quantity (RoundDec to six decimals, a half
// to even): 0.0000005 is kept as 0, so it is refused too.
bool QuantityVanishes(double sl) { return sl != 0 && std::isfinite(sl) && RoundDec(sl, 6) == 0; }

QString VanishingQuantityRefusal(const QString& typed)
{
    return QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！").arg(typed.trimmed());
}

QString VanishingQuantityRefusal(double sl) { return VanishingQuantityRefusal(QString::number(sl, 'g', 6)); }
