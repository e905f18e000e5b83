#pragma once
// What the stock-out subsystem offers the others: its windows entered in
// the window table, the stock-out entry window opened on a stock-out made
// from another document, and the sales-order picker, which purchasing uses
// as well.

#include <QString>
#include <functional>
#include <optional>

class QWidget;
struct DocumentHeader;
class RightHeld;

// Registers the subsystem's windows with the main window's window table.
// Called once by the program entry before the main window is created.
void InstallStockOutWindows();

// Opens the stock-out entry window owned by `owner` on a stock-out made
// from another document (转入出库单 of the stock-in list): the handler of a
// FunctionOpener of 销售出库单管理 (s_ckdgl, windowkit/windows.h) calls it
// with what the click handed it, so that it opens only for an operator who
// holds that right. `make` runs first: it asks what it must, puts the lines
// into dd_ckmxbls and gives the header the document starts as, or nothing,
// and then nothing opens. Shows the window modally and frees it.
void OpenStockOutEntry(const RightHeld& held, QWidget* owner, const std::function<std::optional<DocumentHeader>()>& make);

// Runs the sales-order picker 查询订单信息 owned by `owner` (its query
// first) and, on 选择 with an order loaded, hands `take` the order's number
// while the picker's line query qddmxcx holds its lines (ticked ones with
// sfxz true). The ticks are cleared and the picker freed in every case.
// True when `take` ran.
bool PickSalesOrder(QWidget* owner, const std::function<void(const QString& ddbh)>& take);
