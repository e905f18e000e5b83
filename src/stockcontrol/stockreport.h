#pragma once
#include <QString>
#include <functional>
#include <vector>

// The purchase-sales-stock report without its window: per goods item and
// warehouse of the stock table, the opening quantity, what each kind of
// document moved in a period, the closing quantity and its value at the
// goods' current purchase price. The work table dd_jxcb holds the last
// result.

// One goods item in one warehouse.
struct StockReportRow {
    QString spbh, spmc, xhgg, dw, ckmc;
    double qcsl = 0;    // the stock row's stored opening quantity
    double jhsl = 0;    // stock-in
    double jhthsl = 0;  // stock-in return
    double dbrksl = 0;  // transferred in
    double cksl = 0;    // stock-out
    double ckthsl = 0;  // stock-out return
    double dbcksl = 0;  // transferred out
    double bscksl = 0;  // written off
    double kcsl = 0;    // closing quantity
    double kcje = 0;    // closing value, to two decimals
};

// What a run covers: the goods text (matched anywhere in the stock rows'
// code or name; empty for all) and the period as typed, each bound included
// (a date alone is midnight; a typed time is kept).
struct StockReportRequest {
    QString goods;
    QString from, to;
};

// Called after each step of a run with the steps done and their number.
using StockReportProgress = std::function<void(int done, int total)>;

// The rows of the request, one per goods code and warehouse of the selected
// stock rows (the first stock row of a pair gives names and opening
// quantity), in the order of those rows. Quantities are pieces as the stock
// moved: a whole-box line of a stock-in, stock-out or return counts its
// boxes × the goods' pieces per box; transfers and write-offs count their
// quantity. Each movement kind is summed by one statement over the period.
// A text that is no date raises DbError before anything is read.
std::vector<StockReportRow> ComputeStockReport(const StockReportRequest& request,
                                               const StockReportProgress& progress = {});

// Replaces the work table's rows with these, in one unit of work.
void WriteStockReport(const std::vector<StockReportRow>& rows);

// Compute, then write; the number of rows written. A bad date or any
// failure leaves the work table as it was.
int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress = {});

// The select that shows the work table: the rows with any of the movement
// columns or the opening quantity other than 0 (the zeros bound as the
// parameters z0 .. z7), by warehouse and goods code.
QString StockReportDisplaySql();
