#pragma once
// What the stock-in subsystem offers the others: its windows entered in the
// window table, and the stock-in entry window opened on a stock-in made
// from another document.

#include <QWidget>
#include <functional>
#include <optional>

struct DocumentHeader;
class RightHeld;

// Registers the subsystem's windows with the window table: the stock-in
// list (N1, and through it the navigation button 进货入库管理), the batch
// window (N4), the return list (N16, and through it the navigation button
// 入库退货管理), the supplier statement (s_cgddgl) and the three queries
// (N18, N28, N39). Called once by the program entry after the master data's.
void InstallStockInWindows();

// Opens the stock-in entry window owned by `owner` on a stock-in made from
// another document (采购单转入入库单): the handler of a FunctionOpener of
// 进货入库管理 (N1, windowkit/windows.h) calls it with what the click handed
// it, so that it opens only for an operator who holds that right. `make`
// runs first: it asks what it must, puts the lines into dd_rkmxbls and
// gives the header the document starts as, or nothing, and then nothing
// opens. The window is shown modally and freed, through `showing` when one
// is given (a list that runs its query again afterwards).
void OpenStockInEntry(const RightHeld& held, QWidget* owner, const std::function<std::optional<DocumentHeader>()>& make,
                      const std::function<void(const std::function<void()>& show)>& showing = nullptr);
