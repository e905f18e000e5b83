#pragma once
#include "documentcore/documentsave.h"

#include <QString>

// Stores the scratch lines of StockInKind() as the stock-in document `h` (its
// party the supplier, its source the purchase order it was made from) in
// one unit of work: line amounts are kept in cents, a stored document
// of the number is taken back (its stock returned, header and lines
// deleted), header and lines are written, the stock raised, the paid and
// outstanding amounts recomputed from the payments and the first batch of
// new goods registered. `opened` is the number of the stored document the
// window opened (empty for a new one): only that document may be replaced;
// a new document whose number was stored meanwhile takes the next number.
// Any failure (a whole-box line without pieces per box, a database error)
// leaves the database, the scratch lines included, as it was.
SavedDocument SaveStockIn(const DocumentHeader& h, const QString& opened);
