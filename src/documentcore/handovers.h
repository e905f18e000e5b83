#pragma once
// A document made from another: a purchase received as a stock-in, a
// stock-in sold on as a stock-out, a branch request transferred, a sales
// order bought in or delivered, a document returned. Each function reads the
// source and gives the header the new document starts with and its lines,
// and writes nothing; the entry window puts the lines in with
// ReplaceScratchLines (whole, or the old lines stay) and shows the header.
#include "documentcore/documentheader.h"
#include "documentcore/scratchlines.h"

#include <QString>
#include <optional>

struct DocumentKind;

// The header the new document starts with and its scratch lines, in the
// source's line order (iid).
struct HandOver {
    DocumentHeader header;
    LineRows lines;
};

// The payment method a new document starts with.
QString DefaultPaymentMethod();

// 采购单转入入库单: every line of purchase `cgdh` as it stands (prices,
// tax, batch data) under the stock-in number `stockInNo`. The stock-in
// starts today from the purchase's supplier, contract, note and
// salesperson, in the operator's warehouse, paid in cash.
HandOver LinesOfPurchaseForStockIn(const QString& cgdh, const QString& stockInNo);

// 转入出库单: every line of stock-in `ddbh` under the stock-out number
// `stockOutNo`: its goods, quantity, price, amount and the party of its
// document, sold wholesale, at the goods' purchase price as its cost (a
// box's on a whole-box line, 0 for goods no longer kept); dates, batch data
// and the payment method are left for the stock-out to fill, and the lines
// name no warehouse: they leave the one the stock-out's header names (the
// stock-in's warehouse stays a choice of the clerk's). The stock-out
// starts today without a customer, with the stock-in's note and
// salesperson, in the operator's warehouse, paid in cash.
HandOver LinesOfStockInForStockOut(const QString& ddbh, const QString& stockOutNo);

// 直接选择申请单: the ticked lines of branch request `sqdh` as lines of
// transfer `transferNo`, quantities only (a whole-box line's in pieces: a
// transfer moves its plain quantity), by the operator at work; the lines
// name no warehouse and move between those the header names. The header
// names the request and moves from the main warehouse into the requesting
// branch; it carries no date, so the date shown stays, nor a note.
HandOver LinesOfRequestForTransfer(const QString& sqdh, const QString& transferNo);

// A sales order bought in: its ticked lines under purchase `purchaseNo`, at
// the goods' purchase price of a piece or, on a whole-box line, of a box (0
// for goods no longer kept). The purchase starts today without a supplier,
// with the order's contract, note and salesperson.
HandOver LinesOfSalesOrderForPurchase(const QString& ddbh, const QString& purchaseNo);

// A sales order delivered: its ticked lines as they stand under stock-out
// `stockOutNo`. The stock-out starts today from the order's customer,
// contract, note, salesperson and warehouse, paid in cash.
HandOver LinesOfSalesOrderForStockOut(const QString& ddbh, const QString& stockOutNo);

// 直接选择…: the ticked lines of stored document `source` (of the kind
// `returns` is returned against), each returned whole at first, as lines
// of the return `returnNo`, each naming the source line it comes from
// (yhh: the line's number hh, which the source keeps when it is saved
// again; what is returned on it is booked on that line); the return starts today from the source's
// party, contract, note, salesperson, warehouse and, where the return
// keeps one, payment method (empty values for a source without a header).
// None when a stored return other than `ownNo` names the source already:
// one return per source document.
std::optional<HandOver> LinesOfSourceForReturn(const DocumentKind& returns, const QString& source,
                                               const QString& ownNo, const QString& returnNo);

// The stored header of document `number` of kind `k` as a window shows it
// (a stored stock-out is one sold wholesale); none when there is none.
std::optional<DocumentHeader> StoredHeader(const DocumentKind& k, const QString& number);
