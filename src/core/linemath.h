#pragma once
// A document line's arithmetic: its amount from quantity and price, and its
// tax from amount and rate. Each rule keeps the rounding it has always had,
// and the SQL forms compute the same values over a table of lines.
#include <QString>

namespace LineMath {

// The amount a line is stored with: quantity × price, not rounded (a save
// and a print write it so, and the totals add these).
double amount(double sl, double dj);
// The amount a grid edit posts on a stock-in or stock-out line: quantity ×
// price rounded to the cent with RoundDec (ties to even).
double postedAmount(double sl, double dj);
// A line's tax: amount × rate (in percent) / 100, not rounded.
double tax(double je, double slz);

// The same rules over the lines of a table, for "update <lines> set je=...":
// a blank quantity or price counts as 0, a blank rate as 0.
QString amountSql();  // ifnull(sl,0)*ifnull(dj,0)
QString taxSql();     // je*ifnull(slz,0)/100

} // namespace LineMath
