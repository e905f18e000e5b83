#pragma once
#include "ledger/returned.h"
#include "documentcore/documentsave.h"

#include <QString>

// Stock-in returns and the stock-in documents they return against.
const ReturnBooks& StockInReturnBooks();

// Stores the scratch lines of StockInReturnKind() as the return `h` (its party the
// supplier, its source the stock-in document returned against; empty:
// none) in one unit of work: line amounts are kept in cents; the
// lines may not return more of a goods item than the source received
// (LedgerError naming the goods);
// a stored return of the number gives its stock back and goes; header and
// lines are written under the header's warehouse, the stock lowered by
// each line's pieces (a missing stock row is created), and the returned
// quantities of the source, and of a source the return named before, set
// to what the returns hold. `opened` is the number of the stored return the
// window opened (empty for a new one): only that return may be replaced; a
// new return whose number was stored meanwhile takes the next number. Any
// failure leaves the database as it was.
SavedDocument SaveStockInReturn(const DocumentHeader& h, const QString& opened);

// Gives the stock of the return's lines back, deletes its lines and header
// and sets the returned quantities of its source anew (to 0 when no other
// return names it), in one unit of work: a failure leaves all as it was.
void DeleteStockInReturn(const QString& ddbh);
