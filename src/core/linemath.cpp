#include "core/linemath.h"
#include "core/rounding.h"

namespace LineMath {

double amount(double sl, double dj) { return sl * dj; }

double postedAmount(double sl, double dj) { return RoundDec(dj * sl, 2); }

double tax(double je, double slz) { return je * slz / 100; }

QString amountSql() { return QStringLiteral("ifnull(sl,0)*ifnull(dj,0)"); }

QString taxSql() { return QStringLiteral("je*ifnull(slz,0)/100"); }

} // namespace LineMath
