#pragma once
#include "ledger/returned.h"
#include "documentcore/documentsave.h"

#include <QString>

// Stock-out returns and the stock-out documents they return against.
const ReturnBooks& StockOutReturnBooks();

// Sets the returned figures of stock-out document `xsdh` from the returns
// stored against it (none: all 0): thsl and thje of its lines and header as
// SpreadReturned spreads them, and the returned profit thllje, each line
// giving back its profit as sold less its profit net of the returns
// (LineMath::profit, costs in cents at the purchase price the line
// carries), so that a sale returned whole keeps no profit and the header's
// llje − thllje is the sum of its lines' net profits. Runs in the caller's
// unit of work.
void SetReturnedFigures(const QString& xsdh);

// Stores the scratch lines of StockOutReturnKind() as the return `h` (its party the
// customer, its source the stock-out document returned; empty for a return
// typed without one) in one unit of work: line amounts become quantity ×
// price; a stored return of the number
// is taken back first (its stock, the points it took, the figures it left
// on its stock-out document) and removed; the lines are checked against
// what the stock-out document sold of each goods item; header and lines
// are written, the stock raised by the pieces of each line into the
// header's warehouse, the customer's points taken back, and the stock-out
// document's returned quantities, amounts and profit set to what the return
// holds (SetReturnedFigures). `opened` is the number of the stored return
// the window opened (empty for a new one): only that return may be
// replaced; a new return whose number was stored meanwhile takes the next
// number. A refusal (too much returned, a whole-box line of the returned
// goods without pieces per box) raises LedgerError; any failure leaves the
// database as it was.
SavedDocument SaveStockOutReturn(const DocumentHeader& h, const QString& opened);

// Takes a stored return out of the books, as the return list's 删除 does:
// its stock taken back out, the customer's points given back, its stock-out
// document's returned figures reset, its lines and header deleted, in one
// unit of work: a failure leaves all as it was.
void DeleteStockOutReturn(const QString& xsdh);
