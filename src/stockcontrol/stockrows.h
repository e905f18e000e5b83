#pragma once
// What the stock list and its dialogs write, apart from their widgets. Every
// write goes through the stock service, and each call below is one unit of
// work: it writes all it says or, on an error, nothing. A change of stock
// rows is announced as dd_kcb, one of counts as dd_ckpdb (Changes), the
// limits dialog's ticks are not. Every quantity, limit and count is kept
// to six decimals as the stock keeps it (core/linequantity.h); one other
// than 0 that is 0 so kept raises DbError with VanishingQuantityRefusal and
// writes nothing, while 0 itself is written.
#include <QString>
#include <optional>
#include <vector>

// A goods item of the goods master, as the stock dialogs copy it.
struct GoodsItem {
    QString spbh, spmc, xhgg, dw;
};

// The goods item with this code (compared as the database compares codes),
// or none.
std::optional<GoodsItem> FindGoodsItem(const QString& spbh);

// A quantity, limit or count typed into a dialog's edit
// (Entry::typedQuantity); text that is no number, or a quantity of
// 1,000,000,000 or more, raises DbError naming the field (the dialogs
// refuse empty fields before they read them).
double TypedQuantity(const QString& text, const QString& what);

// The opening entry: kcsl := qcsl := n on the goods' row in the warehouse,
// or a new row with both n, the goods' names and no batch data. True when
// it created the row.
bool EnterOpeningStock(const GoodsItem& goods, const QString& ckmc, double n);

// The two row corrections: qcsl := n, or kcsl := n, on the row of the goods
// code in the warehouse. A code that is no goods item, or a pair without a
// stock row, writes nothing: the refusal to show is returned. Empty: written.
QString ChangeOpeningQuantity(const QString& spbh, const QString& ckmc, double n);
QString ChangeStockQuantity(const QString& spbh, const QString& ckmc, double n);

// A stock row as the limits dialog sets it: its id and the quantity it holds.
struct LimitedRow {
    qint64 iid = 0;
    double kcsl = 0;
};
// Upper and lower limits of each row, with its state from its quantity.
void SetRowLimits(const std::vector<LimitedRow>& rows, double sx, double xx);
// The limits dialog's ticks: each row ticked or cleared.
void TickStockRows(const std::vector<qint64>& iids, bool ticked);
// A new search of the limits dialog clears every tick of the table.
void ClearAllStockTicks();

// The stock list's row delete.
void RemoveStockRow(qint64 iid);

// One stock count as recorded in dd_ckpdb.
struct StockCount {
    GoodsItem goods;
    QString ckmc;
    double kcsl = 0;  // the book quantity when the count was saved
    double pdsl = 0;  // the quantity found
    double yksl = 0;  // pdsl - kcsl
    QString bzsm;
    bool createdRow = false;  // the goods had no stock row in the warehouse
};
// Records a count of the goods in the warehouse: the book quantity is the
// stock the row holds now (0 without a row), the difference is taken from
// it, and the stock becomes the quantity found (a missing row is created
// with it).
StockCount RecordStockCount(const GoodsItem& goods, const QString& ckmc, double pdsl, const QString& bzsm);
// Deletes a count record and gives its difference back to the stock.
void DeleteStockCount(qint64 iid);
