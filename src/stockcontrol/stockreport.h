#pragma once
#include <QString>
#include <functional>

// The purchase-sales-stock report without its window: per goods item and
// warehouse of the stock table, the opening quantity, what each kind of
// document moved in a period, the closing quantity and its value at the
// goods' current purchase price. The work table dd_jxcb holds the last
// result.

// What a run covers: the goods text (matched anywhere in the stock rows'
// code or name; empty for all) and the period as typed, each bound included
// (a date alone is midnight; a typed time is kept).
struct StockReportRequest {
    QString goods;
    QString from, to;
};

// Called with the steps done and their number: first with none done, once
// the run's unit of work holds the database (a file another program holds
// refuses the run before), then after each step.
using StockReportProgress = std::function<void(int done, int total)>;

// Rebuilds the work table for the request and returns its number of rows:
// one row per goods code and warehouse of the selected stock rows (the
// first stock row of a pair gives names and opening quantity), in the
// order of those rows. Quantities are pieces as the stock moved: a
// whole-box line of a stock-in, stock-out or return counts its boxes by the
// whole-box rule (core/wholebox.h: the pieces per box the line kept, else
// the goods', else the boxes themselves); transfers and write-offs count
// their quantity. Each movement kind's lines of the period are read in one
// statement (through the date index for a short period, along the movement
// index for a long one, or for the few goods codes of a narrow selection)
// that gives each pair's pieces added up in the order of the movement index,
// so that they add up in date order, then by quantity, whichever way; the
// pairs are matched to their stock rows by hash. kcsl adds up the movements
// and the opening quantity; kcje values it at the goods' current purchase
// price (0 for goods no longer on file), rounded once to cents. The dates
// are read first and the rebuild is one unit of work: a text that is no date
// (DbError) or any failure leaves the work table as it was.
int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress = {});

// The select that shows the work table: the rows with any of the movement
// columns or the opening quantity other than 0 (the zeros bound as the
// parameters z0 .. z7), by warehouse and goods code.
QString StockReportDisplaySql();
