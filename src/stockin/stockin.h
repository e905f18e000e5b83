#pragma once
// What the stock-in subsystem offers the others: its windows entered in the
// window table, and the stock-in entry window opened on a stock-in made
// from another document.

class QWidget;
struct DocumentHeader;

// Registers the subsystem's windows with the window table: the stock-in
// list (N1, and through it the navigation button 进货入库管理), the batch
// window (N4), the return list (N16, and through it the navigation button
// 入库退货管理), the supplier statement (s_cgddgl) and the three queries
// (N18, N28, N39). Called once by the program entry after the master data's.
void InstallStockInWindows();

// Opens the stock-in entry window owned by `owner` on a stock-in made from
// another document (采购单转入入库单): dd_rkmxbls holds its lines; the
// header starts as `preset`. Shows it modally and frees it.
void OpenStockInEntry(QWidget* owner, const DocumentHeader& preset);
