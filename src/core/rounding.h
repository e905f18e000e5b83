#pragma once
#include <QString>

// Rounds to n decimals by the decimal value v stands for (v to fifteen
// significant digits), ties to even (四舍六入五成双): 19.275 gives 19.28,
// 137.685 gives 137.68, 2.675 gives 2.68, 12.345 gives 12.34, −19.275 gives
// −19.28, whichever side of the half the binary value of each lies.
double RoundDec(double v, int n);

// a − b as the decimal figures a and b stand for: their binary difference
// carries noise in the last places of the larger figure, so it is taken to
// that figure's fifteenth significant digit (50.635 − 50.64 is −0.005, where
// the doubles give −0.0050000000000026). RoundDec then decides a tie of
// the difference on the figures, not on the noise.
double DecimalDifference(double a, double b);

// An amount given as decimal text ("1234.56") in Chinese capitals with 元,
// 角 and 分, ending in 整 when there are no 角 or 分: 壹仟贰佰叁拾肆元伍角陆分.
// Amounts under one yuan start at 角 or 分, zero is 零元整, a minus sign
// gives 负, more than two decimals are rounded to two. Text that is no
// number (or has more than sixteen integer digits) gives an empty result;
// the empty text gives 整.
QString MoneyInWords(const QString& amount);

