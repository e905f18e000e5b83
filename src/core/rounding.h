#pragma once
#include <QString>

// Rounds to n decimals, ties to even, deciding the tie on the exact binary
// value of v (0.375 is a tie and gives 0.38; 2.675 is stored below the tie
// and gives 2.67).
double RoundDec(double v, int n);

// An amount given as decimal text ("1234.56") in Chinese capitals with 元,
// 角 and 分, ending in 整 when there are no 角 or 分: 壹仟贰佰叁拾肆元伍角陆分.
// Amounts under one yuan start at 角 or 分, zero is 零元整, a minus sign
// gives 负, more than two decimals are rounded to two. Text that is no
// number (or has more than sixteen integer digits) gives an empty result;
// the empty text gives 整.
QString MoneyInWords(const QString& amount);

