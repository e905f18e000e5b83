#pragma once
// The bounds of every figure the books hold: no price, amount, total,
// payment or balance of NumberText::Limit (1,000,000,000,000) or more is
// written, as none is typed; no quantity (of a line, a document, a stock
// row, a count or a movement) of QuantityLimit or more, below which a
// quantity keeps its six decimals exactly. Work that would write one is
// refused with what a line editor says of such a figure, and its unit of
// work writes nothing.
#include <QString>

// 1,000,000,000: a double holds every quantity of six decimals below it as
// it is written.
inline constexpr double QuantityLimit = 1e9;

// The refusal of figure v named `what`, in the line editors' words, the
// figure in plain decimals:
// "金额“2499999999999.98”超出了账上能记的最大数字（须小于1万亿）".
QString BeyondLimitMessage(const QString& what, double v);
// v when the books may hold it; else raises DbError with BeyondLimitMessage.
double WithinLimit(double v, const QString& what);

// The refusal of quantity v named `what`:
// "数量“1000000000”超出了账上能记的最大数量（须小于10亿）".
QString BeyondQuantityLimitMessage(const QString& what, double v);
// The same for a quantity written as text (`typed`, shown in plain
// decimals where it is written with an exponent).
QString BeyondQuantityLimitMessage(const QString& what, const QString& typed);
// Whether quantity v is finite and of magnitude below QuantityLimit.
bool WithinQuantityBound(double v);
// v when the books may hold it as a quantity; else raises DbError with
// BeyondQuantityLimitMessage.
double WithinQuantityLimit(double v, const QString& what);
