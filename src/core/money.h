#pragma once
// Money as the books keep it. Every amount of money the program writes
// (payments and receipts, income and expense, deposits, settlements, loans,
// the statements' figures and balances) is held in whole cents, rounded by
// the one rule (RoundDec: half to even on the decimal value the figure
// stands for) inside the data function that writes it, and only then held
// to the bound of the books (core/booklimit.h): the figure checked is the
// figure written.
#include "platform/db/dberror.h"

#include <QString>

// v in cents, never a negative zero: 12.345 is 12.34, 2.675 is 2.68,
// 12.3456789 is 12.35, 0.004 is 0.
double Cents(double v);

// v as an amount is written: Cents(v), refused (DbError, BeyondLimitMessage
// naming `what` and the figure in cents) when that is 1,000,000,000,000 or
// more, as 999999999999.995 is once in cents. What every function that
// writes money writes.
double MoneyToWrite(double v, const QString& what);

// An amount that comes to 0.00 at the cent records no money: 0 is refused
// as an empty amount is ("金额不能为空！"), a figure that rounds to it says
// so ("金额“0.005”记到分是0.00，金额至少是0.01！"). A window names its own
// field (EmptyAmountRefusal) and sends the clerk back to it; nothing is
// written.
class EmptyAmount : public DbError {
public:
    explicit EmptyAmount(double typed = 0);
};
// What a window says of the amount `typed` into its field `field` that
// comes to 0.00 (the figure as typed, before its rounding to cents).
QString EmptyAmountRefusal(const QString& field, double typed);

// The amount a payment, receipt, income, expense or loan records:
// MoneyToWrite(v, "金额"); EmptyAmount when that is 0.00.
double RecordedAmount(double v);
