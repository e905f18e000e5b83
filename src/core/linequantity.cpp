#include "core/linequantity.h"

#include <cmath>

bool QuantityVanishes(double sl) { return sl != 0 && std::isfinite(sl) && std::round(sl * 1e6) == 0; }

QString VanishingQuantityRefusal(const QString& typed)
{
    return QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！").arg(typed.trimmed());
}

QString VanishingQuantityRefusal(double sl) { return VanishingQuantityRefusal(QString::number(sl, 'g', 6)); }
