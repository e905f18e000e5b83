#pragma once
// How the books keep a quantity: to six decimals, in every line, stock row,
// opening stock, count and stock movement, by the one rounding rule of the
// books (RoundDec: half to even on the decimal value a figure stands for).
// Each function that writes a quantity keeps it by KeptQuantity itself, so
// that a document line and the stock it moved read one figure; one that is
// given a quantity to write (a line, a stock set by hand, a count) refuses
// one other than 0 that is 0 so kept (1e-7) by QuantityToKeep, as an empty
// quantity is refused, while 0 itself stays a quantity. A quantity is held
// to the bound of quantities (QuantityLimit, core/booklimit.h: below
// 1,000,000,000, where six decimals hold exactly) as it is kept, after its
// rounding: the figure checked is the figure written.
#include <QString>

inline constexpr int kQuantityDecimals = 6;

// sl as the books keep it: rounded to six decimals, no negative zero. A
// value that is no finite number comes back as it is, for its writer to
// refuse.
double KeptQuantity(double sl);
// Whether sl is other than 0 and yet is 0 as the books keep it.
bool QuantityVanishes(double sl);
// sl as a quantity is written: KeptQuantity(sl), refused (DbError,
// BeyondQuantityLimitMessage naming `what`) when that is no finite number
// or is 1,000,000,000 or more.
double QuantityToWrite(double sl, const QString& what);
// A quantity given to be written: QuantityToWrite(sl, what); raises
// DbError with VanishingQuantityRefusal when it vanishes.
double QuantityToKeep(double sl, const QString& what = QStringLiteral("数量"));
// What the clerk is told of such a quantity, `typed` as it was written.
QString VanishingQuantityRefusal(const QString& typed);
QString VanishingQuantityRefusal(double sl);

// KeptQuantity over SQL: keptquantity(<expression>) (NULL reads 0), the
// function addSqlFunctions adds to every connection opened from now on.
QString KeptQuantitySql(const QString& expression);
void addQuantitySqlFunctions();
