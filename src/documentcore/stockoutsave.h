#pragma once
#include "documentcore/documentsave.h"

#include <QString>

// Stores the scratch lines of StockOutKind() as the stock-out document `h` (its
// party the customer, its source the sales order or document it was made
// from) in one unit of work. Everything that can refuse the document is read and
// checked first (the points ratio, pieces per box of whole-box lines, the
// s_kc stock check); then a stored document of the number is taken back
// (TakeBackStockOut), the lines are stamped with the header and stored with
// their amounts in cents (LineMath::keptAmount), the stock goes down (whole boxes in pieces; a
// missing stock row is created first), order lines that a line names get
// their delivered quantity, the customer's last prices are kept when
// strdcjg is "是", the header is written with its points and its profit
// (the sum of its lines' profits, LineMath::profit: each line's amount less
// its cost in cents at the goods' current purchase price, of a piece or of a
// box, which the line is stored with as its jhdj), the
// points are added, the paid and outstanding amounts follow the payment
// rows, and the first batch of new goods is registered. `opened` is the
// number the window opened as stored (empty for a new document): only that
// document may be replaced; a new document whose number was stored
// meanwhile takes the next number. Any failure leaves the database, the
// scratch lines included, as it was.
SavedDocument SaveStockOut(const DocumentHeader& h, const QString& opened);

// Takes a stored stock-out document back out of the books, inside the
// caller's unit of work: the stock its lines took goes back to their
// warehouses (whole boxes in pieces), its customer loses the points it
// earned, its lines and header are deleted. Payment rows, attachments, last
// prices and delivered order quantities stay.
void TakeBackStockOut(const QString& xsdh);
