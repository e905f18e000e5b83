#pragma once
// The bound of every figure the books hold: no quantity, price, amount,
// total, payment or stock of NumberText::Limit or more is written, as none
// is typed. Work that would write one is refused with what a line editor
// says of such a figure, and its unit of work writes nothing.
#include <QString>

// The refusal of figure v named `what`, in the line editors' words:
// "金额“2499999999999.98”超出了账上能记的最大数字（须小于1万亿）".
QString BeyondLimitMessage(const QString& what, double v);
// v when the books may hold it; else raises DbError with BeyondLimitMessage.
double WithinLimit(double v, const QString& what);
