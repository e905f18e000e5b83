#pragma once
// What the stock-out subsystem offers the others: its windows entered in
// the window table, the stock-out entry window opened on a stock-out made
// from another document, and the sales-order picker, which purchasing uses
// as well.

#include <QString>
#include <functional>

class QWidget;
struct DocumentHeader;

// Registers the subsystem's windows with the main window's window table.
// Called once by the program entry before the main window is created.
void InstallStockOutWindows();

// Opens the stock-out entry window owned by `owner` on a stock-out made
// from another document (转入出库单 of the stock-in list): dd_ckmxbls holds
// its lines; the header starts as `preset`. Shows it modally and frees it.
void OpenStockOutEntry(QWidget* owner, const DocumentHeader& preset);

// Runs the sales-order picker 查询订单信息 owned by `owner` (its query
// first) and, on 选择 with an order loaded, hands `take` the order's number
// while the picker's line query qddmxcx holds its lines (ticked ones with
// sfxz true). The ticks are cleared and the picker freed in every case.
// True when `take` ran.
bool PickSalesOrder(QWidget* owner, const std::function<void(const QString& ddbh)>& take);
