#pragma once
#include "documentcore/documentheader.h"

#include <QString>

// Stores the scratch lines of TransferKind() as the transfer `h` (out of the
// warehouse ckmc into drckmc; its source the branch request it fulfils,
// empty: none) in one unit of work: a stored transfer of the number is taken back first
// (TakeBackTransfer), the lines are stamped with the header and stored with
// no price or amount, every line moves its quantity unchanged (whole boxes
// too) out of the out-warehouse and into the in-warehouse, a missing stock
// row on either side being created first, the header is written, and the
// request the transfer names, and only that one, is marked "已调拨".
// With the setting s_kc "是" a transfer that takes more of a goods item out
// of a warehouse than it holds is refused ("库存不足不能出库！", the
// goods and both quantities named, StockTakenShortage). `opened` is the
// number the window opened as stored (empty for a new transfer): only that
// transfer may be replaced. Any failure leaves the database, the scratch
// lines included, as it was.
SavedDocument SaveTransfer(const DocumentHeader& h, const QString& opened);

// Takes a stored transfer back out of the books inside the caller's unit of
// work: every line's quantity goes back to its out-warehouse and out of its
// in-warehouse, then the lines and the header are deleted. The request it
// fulfilled keeps its mark.
void TakeBackTransfer(const QString& djh);
// The transfer list's 删除: TakeBackTransfer as one unit of work; any
// failure leaves the database as it was.
void DeleteTransfer(const QString& djh);
