#pragma once
#include <QString>

// Loan slips (x_jzd) as the slip dialog stores them. Each call is one unit
// of work and announces the change (Changes, table x_jzd) once it commits.
// A slip's amount is kept in cents; one that comes to 0.00 is refused
// (EmptyAmount, core/money.h) and nothing is written.

// What the dialog holds of a slip.
struct LoanSlip {
    QString djh;  // the number shown
    QString dwmc, jbr, jkr;
    double je = 0;
};

// Stores a new slip dated today under its number, or under the next one
// when that number was stored meanwhile; the number written.
QString AddLoanSlip(const LoanSlip& s);
// Changes the names and the amount of the stored slip of the number; its
// number and its date stay.
void ChangeLoanSlip(const LoanSlip& s);
// Deletes the stored slip of the row id.
void DeleteLoanSlip(qint64 iid);
