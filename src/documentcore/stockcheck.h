#pragma once
#include <QString>
#include <optional>
#include <vector>

// The stock check of the setting s_kc ("是"): a document may not take more
// of a goods item out of a warehouse than it holds. For a stock-out it
// weighs every line of the goods in the document being entered
// (StockOutKind()), whole boxes in pieces, against the warehouse's stock;
// when a stored document is being changed, the pieces that document took
// from the warehouse count as available again, since its save gives them
// back first. Transfers and write-offs are weighed by their saves, after
// the stored document of the number went back (StockTakenShortage).

// What the check found short.
struct StockShortage {
    QString spbh, spmc;
    QString ckmc;
    double available = 0;  // stock, with what the stored document took
    double needed = 0;     // pieces the document's lines of the goods take
    // "库存不足不能出库！" and a line naming the goods and both quantities.
    QString message() const;
};

// The check for one goods item in warehouse `ckmc`: its scratch lines (all
// but the line `exceptIid`), plus `extraPieces` of a line about to be
// added or changed. `opened` is the stored document being changed (empty
// for a new one). A whole-box line of goods without pieces per box raises
// LedgerError.
std::optional<StockShortage> StockOutShortage(const QString& spbh, const QString& ckmc, const QString& opened,
                                              double extraPieces = 0, qint64 exceptIid = -1);

// The same for every goods item of the scratch lines; the first short one.
std::optional<StockShortage> ScratchStockShortage(const QString& ckmc, const QString& opened);

// A line of the document being saved as the check weighs it: its goods,
// the goods' name and the pieces it takes (whole boxes in pieces).
struct NeededPieces {
    QString spbh, spmc;
    double pieces = 0;
};
// The same for lines the caller has read already (a save's own reading of
// its scratch lines), in their order.
std::optional<StockShortage> LinesStockShortage(const std::vector<NeededPieces>& lines, const QString& ckmc,
                                                const QString& opened);

// What a document being saved takes out of one warehouse: `pieces` of a
// goods item (negative: it puts them in, as a transfer's in-warehouse).
struct StockTake {
    QString spbh, spmc, ckmc;
    double pieces = 0;
};
// The first goods item and warehouse, in the order of the takes, of which
// the takes added up take more than the warehouse holds now. Pairs the takes add nothing to are not weighed. Called
// inside the save's unit, after a stored document of the number was taken
// back, so the stock read is what the document may take.
std::optional<StockShortage> StockTakenShortage(const std::vector<StockTake>& takes);
