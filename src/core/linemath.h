#pragma once
// A document line's arithmetic, the one rule every window, save, hand-over,
// import and print takes: a line's amount is kept in cents, its tax follows
// that amount in cents, and a document's total is the sum of its lines. The
// SQL forms compute the same values over a table of lines.
#include <QString>
#include <optional>

namespace LineMath {

// A unit price worked out from an amount keeps six decimals: quantity ×
// price then gives the amount back to the cent for any quantity below ten
// thousand, and a price typed by the clerk is kept as typed.
inline constexpr int kPriceDecimals = 6;

// A line's amount from quantity and price: quantity × price rounded to the
// cent with RoundDec (by the decimal value of the product, ties to even:
// 7.5 × 2.57 gives 19.28, 100.5 × 1.37 gives 137.68).
double amount(double sl, double dj);
// A line's tax: amount × rate (in percent) / 100, rounded to the cent.
double tax(double je, double slz);

// A sold line's cost: its quantity × its cost price (the purchase price the
// line carries, jhdj, per box on a whole-box line) in cents by amount's
// rule, reckoned once for the line, never from a sum of unrounded products.
double cost(double sl, double jhdj);
// A sold line's amount net of what came back on it: its amount less the
// amount returned, each in cents as it shows.
double netAmount(double je, double thje);
// A sold line's profit net of what came back on it: its net amount less
// the cost of the quantity it still sells (sl − thsl), in cents. A stock-out
// document's profit, every sales summary's row and its footer are sums of
// these, so that each is the sum of its lines and a hand check made line
// by line gives the same figure: 3 × 6.125 = 18.375 costs 18.38, and a line
// of 25.12 earns 6.74.
double profit(double je, double thje, double sl, double thsl, double jhdj);

// The amount a line is saved with. The line's own amount, in cents, stays
// where quantity × price gives it back within what the last decimal of a
// price worked out from it explains (an amount the clerk typed, whose price
// was set from it); any other amount becomes quantity × price in cents, so
// that a line whose quantity or price changed follows them.
double keptAmount(double sl, double dj, double je);

// A line as the clerk typed it: quantity, price and amount. An amount that
// keptAmount keeps leaves the price as typed; any other amount is the
// clerk's and sets the price to amount ÷ quantity (kPriceDecimals), the
// amount kept in cents. None when an amount other than 0 is typed on a
// quantity of 0, which no price gives (zeroQuantityRefusal says so).
struct PricedLine {
    double dj = 0, je = 0;
};
std::optional<PricedLine> typedLine(double sl, double dj, double je);
QString zeroQuantityRefusal();

// The same rules over the lines of a table, for "update <lines> set je=...":
// the SQL functions lineamount, keptamount and linetax, which call the
// functions above (addSqlFunctions); a blank quantity, price, amount or
// rate counts as 0.
QString amountSql();      // amount(sl,dj)
QString keptAmountSql();  // keptAmount(sl,dj,je)
QString taxSql();         // tax(je,slz)
QString netAmountSql();   // netAmount(je,thje)
QString profitSql();      // profit(je,thje,sl,thsl,jhdj)
QString soldProfitSql();  // profit(je,0,sl,0,jhdj): as sold, before any return
// The profit the returns took back from a sold line: its profit as sold
// less its profit net of the returns.
QString returnedProfitSql();

// Adds lineamount(sl,dj), keptamount(sl,dj,je), linetax(je,slz),
// netamount(je,thje) and lineprofit(je,thje,sl,thsl,jhdj) to every
// connection opened from now on.
void addSqlFunctions();

} // namespace LineMath
