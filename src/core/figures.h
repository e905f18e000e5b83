#pragma once
#include <QString>

// How the figures of the books read, on screen and on paper alike. A
// quantity shows the decimals it holds, up to the six the stock keeps, with
// no trailing zeros (285.495, 12); an amount (金额, totals, values of stock)
// shows two decimals, rounded by RoundDec (299.6675 shows 299.67); a unit
// price shows as it is stored. Stored values stay as they are.
inline constexpr const char* kQuantityFormat = "0.######";
inline constexpr const char* kAmountFormat = "0.00";

QString ShownQuantity(double v);
QString ShownAmount(double v);
// SQL that totals an amount (a column or an expression over a row) as its
// rows show it: each amount rounded to cents and the cents added exactly
// (the aggregate shownsum, FigureTotal), so that a total is the sum of the
// rows shown at any size. Every total of money a statement reads goes
// through it; NULL without rows, as sum().
QString ShownAmountSum(const QString& column);

// The format a field of the books shows in, by its name: quantities (sl,
// kcsl, thsl ...) and amounts (je, yfkje, ye, se ...); empty for any other
// field, which shows as stored. Grids use it for every number column that
// names no format of its own (InstallFieldFormats).
QString FieldFormat(const QString& field);
// Makes FieldFormat the rule of every grid.
void InstallFieldFormats();
