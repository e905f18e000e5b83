#pragma once
#include "documentcore/documentheader.h"

#include <QString>

// Stores the scratch lines of PurchaseKind() as the purchase order or branch
// request `h` (djlx 采购单 or 申请单; a request names a branch, warehouse
// code and name, where an order names a supplier; its source is the sales
// order the lines were taken from; its deposit is 已付款金额) in one unit of
// work: line amounts are kept in cents and their tax follows,
// a stored document of the number is replaced (header and lines; its
// payments stay), header and lines are written, the deposit row the
// document's own saves keep is set to the deposit (recorded when there is
// none and the deposit is not 0), the paid and outstanding amounts are
// recomputed, and the lines' new batches are registered. No stock moves.
// `opened` is the stored document the window opened (empty for a new one):
// only that one may be replaced. Any failure leaves the database as it was.
SavedDocument SavePurchase(const DocumentHeader& h, const QString& opened);

// Takes a purchase document out of the database in one unit of work: its
// attached files, its payments, its lines and its header. Batches it
// registered stay.
void DeletePurchaseDocument(const QString& cgdh);

// The stock-in document that a purchase document became (the newest), or
// empty when none was made from it.
QString StockInOfPurchase(const QString& cgdh);
