#pragma once
#include "documentcore/documentsave.h"

#include <QString>

// Stores the scratch lines of WriteOffKind() as the write-off `h` (its number,
// date, warehouse ckmc and note bzsm; it names no counterparty) in one unit
// of work: a stored write-off of the number is taken back first
// (TakeBackWriteOff), the lines are stamped with the header and stored with
// their amounts in cents (LineMath::keptAmount), each line's quantity leaves
// the warehouse's stock as typed (whole boxes too; a missing stock row is
// created first, so no movement is lost), and the header is written. With
// the setting s_kc "是" a write-off that takes more of a goods item than
// the warehouse holds is refused ("库存不足不能出库！", StockTakenShortage).
// `opened` is the number the window opened as stored (empty for a new
// write-off): only that one may be replaced. Any failure leaves the database as it was.
SavedDocument SaveWriteOff(const DocumentHeader& h, const QString& opened);

// Takes a stored write-off back out of the books inside the caller's unit
// of work: each line's quantity goes back to its warehouse, then the lines
// and the header are deleted.
void TakeBackWriteOff(const QString& xsdh);
// The write-off list's 删除: TakeBackWriteOff as one unit of work; any
// failure leaves the database as it was.
void DeleteWriteOff(const QString& xsdh);
