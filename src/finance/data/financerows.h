#pragma once
#include <QString>
#include <QVariant>

// The finance windows' own small tables, written without the windows: the
// print buffers of a receipt or payment voucher (x_hkdyb) and of a loan slip
// (x_jzddy), each one row that every print replaces, and the summary phrases
// the payment windows learn (x_zyb).

// ---- vouchers
struct Voucher {
    QVariant drq;  // a date, or a date field's text as typed
    QString dwmc, skfs;
    double je = 0;
    QString jedx;  // the amount in Chinese capitals
    QString zy, djh;
};
// Replaces the voucher row by this one (x_hkdyb; its amount in cents, as
// the money it prints is recorded), printed by OperatorName, with the own
// company (ReadOwnCompany), and closes the report's dataset so that the report reads it anew.
void WriteVoucher(const Voucher& v);

// ---- loan slips
struct LoanSlipPrint {
    QString dwmc, jbr, jkr;
    QVariant drq;
    QString jedx;  // the amount in Chinese capitals
    QString djh;
};
// Replaces the loan slip print row by this one (x_jzddy), as WriteVoucher.
void WriteLoanSlipPrint(const LoanSlipPrint& slip);

// ---- summary phrases
// Adds the text to the phrases unless it is empty or there already. A
// failure is swallowed: the payment that taught it is stored, and a phrase
// not learned is no loss.
void LearnDescription(const QString& text);
// Removes the phrase with this iid (0: none).
void RemoveDescription(qint64 iid);
