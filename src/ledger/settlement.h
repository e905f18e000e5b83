#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <optional>

// The money side of documents: dd_hkb and the paid and outstanding amounts
// (yfkje, wfkje) of the document headers. Nothing else writes them. A
// header's paid amount is always the sum of the rows recorded against its
// number, rounded to two decimals, and its outstanding amount its total less
// that sum, rounded once (so that rows paying the total in full leave
// nothing owing, whatever cents the paid amount shows): recording, deleting and settling a row all end by recomputing it,
// so that deleting a row gives back exactly what recording it took.
// Each operation is one unit of work (a savepoint inside the caller's).
// Every change to dd_hkb is announced (Changes, table dd_hkb, the number of
// the document the rows are recorded against) after its unit commits.

// The headers that carry paid and outstanding amounts.
enum class SettledDocument {
    StockIn,   // dd_rkhzb by ddbh
    StockOut,  // dd_ckhzb by xsdh
    Purchase,  // dd_cghzb by cgdh
};

// The two kinds of payment rows (bz).
inline const QString kReceivable = QStringLiteral("应收款");  // money received from a customer
inline const QString kPayable = QStringLiteral("应付款");     // money paid to a supplier

// Sum of hkje of the payment rows recorded against the number (both kinds);
// 0 when there are none.
double PaidSum(const QString& docNo);

// Sets the header's yfkje to the paid sum and wfkje to its total je less
// that sum, each rounded to two decimals (half to even) once. Payment rows are
// read, never changed. A number without a header changes nothing. Either
// amount beyond what the books hold is refused (WithinLimit,
// core/booklimit.h), so that the payment or save that led to it writes
// nothing.
void RecomputePaidAmounts(SettledDocument kind, const QString& docNo);

// What a document save does to the money after writing the header: the
// document's payment rows of its kind take the header's counterparty (code,
// name, telephone), so that a document saved again for another customer or
// supplier takes its money along, then its paid amounts are recomputed.
void SettleSavedDocument(SettledDocument kind, const QString& docNo);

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
// Sets the deposit to `amount` in cents: its row is changed when there is
// one, else a row is recorded under a new payment number unless the amount
// comes to 0.00 (no deposit, as an empty one).
void KeepPurchaseDeposit(const QString& docNo, double amount, const PurchaseDepositParty& party);

// ---- settling documents

// The header a row of kind `bz` recorded against `docNo` settles: a stock-out
// for a receipt; a stock-in, or else a purchase, for a payment. None for a
// free row (empty number) or a number without such a header.
std::optional<SettledDocument> SettledHeaderOf(const QString& bz, const QString& docNo);

// What stays owed of a total after payments: total less paid as the decimal
// figures give it (DecimalDifference), rounded to the cent once, no negative
// zero. A document's outstanding amount, and every balance a statement
// shows of a counterparty's documents and payments: a total of 1.135 paid
// 0.125 owes 1.01, though the two show 1.14 and 0.12.
double OwedAfter(double total, double paid);

// What a document's header says of its money.
struct DocumentAmounts {
    bool found = false;     // the header exists
    double total = 0;       // je
    double paid = 0;        // the rounded sum of its rows
    double outstanding = 0; // total less the sum of its rows, rounded; negative when overpaid
};
// The amounts that the rows recorded against the document give it (what
// the header holds after any change through this service).
DocumentAmounts AmountsOf(SettledDocument kind, const QString& docNo);

// One movement of money, as a writer fills it.
struct PaymentRow {
    QString zddh;  // payment number (NewFinanceNo)
    QString sgdh;  // contract or hand-written number
    QString qkdh;  // the document's number; empty for free income and expense
    QString zy;    // description
    double hkje = 0;
    QDate djrq;
    QString czy;
    QString lxdh, khmc, khbh;  // counterparty
    QString bz;    // kReceivable or kPayable
    std::optional<QString> skfs;  // settlement method; none: not written
};

// Inserts the row and settles its document (none for a free row), in one
// unit of work. The amount is recorded in cents (RecordedAmount: one that
// comes to 0.00 is refused with EmptyAmount before anything is written); a
// row against a document carries the document header's counterparty (code,
// name, telephone), whatever the row named. Returns the document's amounts
// afterwards (found false for a free row or a number without a header).
DocumentAmounts RecordPayment(const PaymentRow& row);

// Deletes payment rows and gives their amounts back to their documents, in
// one unit of work: the row with this iid, or the rows with this payment
// number (and kind). Returns the rows deleted.
int ReversePayment(qint64 iid);
int ReversePayment(const QString& zddh, const QString& bz);

// The amount that settles the document in full: what its rows leave
// outstanding, in cents (the total less the sum of its rows, rounded once),
// after which half a cent is left at most, owed as 0.00: a receipt of 0.375
// on 1.00 leaves 0.62, a total of 50.625 stored before line amounts were
// kept in cents is settled by 50.62. Negative when the rows exceed the
// total; 0 without a header.
double FullSettlementAmount(SettledDocument kind, const QString& docNo);

// Settles the document in full: when the rows leave an outstanding amount
// above 0, records a row of the full-settlement amount ("批量还款", dated
// `day`, by `czy`, carrying the header's contract number and counterparty,
// with no settlement method, numbered by NewFinanceNo), so that it ends
// paid in full. Returns the amount recorded; 0 when nothing is outstanding
// or left to pay (no row is written, the header's paid and outstanding
// amounts are recomputed) or there is no such header (nothing is written).
double SettleInFull(SettledDocument kind, const QString& docNo, const QString& czy, const QDate& day);
// Settles each document in full as above, all of them in one unit of work:
// a failure on any leaves every one as it was. The amounts recorded, summed.
double SettleInFull(SettledDocument kind, const QStringList& docNos, const QString& czy, const QDate& day);

class Query;

// The payment rows (`dd_hkb`) of one side (`bz`: 应收 or 应付 as stored)
// whose counterparty's name matches `name` (a LIKE pattern; an invalid
// variant: any name) dated within [from, to] (a null bound is open).
// OpenPayments opens `q` on them in number order; PaymentsTotal adds their
// amounts as the list shows them, in cents.
void OpenPayments(Query& q, const QVariant& name, const QVariant& from, const QVariant& to, const QString& bz);
double PaymentsTotal(const QVariant& name, const QVariant& from, const QVariant& to, const QString& bz);
