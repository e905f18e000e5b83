#pragma once
#include <QChar>
#include <QString>

class QWidget;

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

// Keeps the keys of a number (digits, '-', '.', backspace, escape) and turns
// every other character into the null character.
void NumKeyFilter(QChar& key);
// Applies NumKeyFilter to the characters typed into an edit (Enter and Tab
// still reach the dialog, Ctrl+A and the other editing shortcuts but paste
// still work); input methods are switched off for it.
void InstallNumKeyFilter(QWidget* edit);

// The price at which a goods item was last sold to a customer (j_ckb):
// per whole box or per piece; 0 when it was never sold to them.
double LastSalePrice(const QString& customerCode, const QString& goodsCode, bool wholeBox);
