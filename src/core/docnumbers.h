#pragma once
#include <QDate>
#include <QString>

// How the numbers of one document kind are drawn: prefix, today's date as
// YYMMDD, the operator id (all but loan slips) and a zero-padded sequence
// one above the highest stored number with the same stem.
struct DocNumberRule {
    const char* prefix;
    const char* table;
    const char* column;
    int width;          // sequence digits
    bool withOperator;
};

namespace DocNumbers {
extern const DocNumberRule StockIn, StockInReturn, StockOut, StockOutReturn, Purchase,
    Transfer, WriteOff, Finance, LoanSlip;
}

// The longest number of any kind (its prefix, the date, a three-character
// operator id and the sequence, digits throughout): a column of document
// numbers is made wide enough to show it whole.
QString LongestDocumentNumber();
// Whether a column holds document numbers: a document's own, or that of the
// document it comes from, belongs to or pays.
bool HoldsDocumentNumbers(const QString& column);

// The highest value of a number column that starts with stem (letters of
// either case alike), empty when none: a range on the column's index.
QString HighestWithStem(const QString& table, const QString& column, const QString& stem);
// The end of the stretch of an index that holds the values starting with stem.
QString StemUpperBound(const QString& stem);

// The next number of a kind for a day and operator. A sequence that is used
// up, or a stored number whose sequence is no integer, raises DbError.
QString NextDocumentNo(const DocNumberRule& rule, const QDate& day, const QString& operatorId);

// Today's next number for the logged-in operator (CurrentUserId).
QString NewStockInNo();
QString NewStockInReturnNo();
QString NewStockOutNo();
QString NewStockOutReturnNo();
QString NewPurchaseNo();
QString NewTransferNo();
QString NewWriteOffNo();
QString NewFinanceNo();
QString NewLoanSlipNo();

// The next generated five-digit master code: one above the highest
// five-character value of the column, `first` when there is none.
QString NextMasterCode(const QString& table, const QString& column, const QString& first);
QString NewGoodsCode();
QString NewCustomerCode();
QString NewSupplierCode();
