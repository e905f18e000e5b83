#pragma once
#include <QDate>
#include <QString>

// The money side of documents: dd_hkb and the paid and outstanding amounts
// (yfkje, wfkje) of the document headers. Nothing else writes them. Like the
// stock operations, these run inside the caller's unit of work.

// The headers that carry paid and outstanding amounts.
enum class SettledDocument {
    StockIn,   // dd_rkhzb by ddbh
    StockOut,  // dd_ckhzb by xsdh
    Purchase,  // dd_cghzb by cgdh
};

// Sum of hkje of the payment rows recorded against the number (both kinds);
// 0 when there are none.
double PaidSum(const QString& docNo);

// Sets the header's yfkje to the paid sum and wfkje to its total je less
// that sum. Stock-in and stock-out amounts are rounded to two decimals
// (half to even); a purchase keeps them as summed, like its deposit rows.
// Payment rows are read, never changed. A number without a header changes
// nothing.
void RecomputePaidAmounts(SettledDocument kind, const QString& docNo);

// Removes every payment row recorded against the number (a document
// deleted with its money). Returns the rows removed.
int DeletePayments(const QString& docNo);

// The deposit of a purchase document: the payment row its own save keeps,
// recorded against its number with zy "定金" and bz "应付款" (the first by
// zddh when there are several). Other payment rows of the document, such
// as those the finance windows record, are never read or changed here.
struct PurchaseDepositParty {
    QString khbh, khmc, lxdh;  // the supplier, or the branch of a request
    QDate djrq;                // the document's date
};
// The deposit's amount; `found` tells whether the document has one.
double PurchaseDeposit(const QString& docNo, bool* found = nullptr);
// Sets the deposit to `amount`: its row is changed when there is one, else
// a row is recorded under a new payment number unless the amount is 0.
void KeepPurchaseDeposit(const QString& docNo, double amount, const PurchaseDepositParty& party);
