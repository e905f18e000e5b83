#pragma once
// What the stock-out subsystem offers the others.
//
// The stock-out entry window TFormxzck (stockout/xzck.h, held in Formxzck
// while shown) on the entry-window shape. Its save SaveStockOut and the
// taking back of a stored document TakeBackStockOut
// (documentcore/stockoutsave.h), the s_kc stock check
// (documentcore/stockcheck.h) and the customer's points and last prices,
// which the stock-out return keeps as well (documentcore/points.h), are the
// document library's.
// The stock-out list TFormckgl (menu item s_ckdgl) with its attached files.
// The sales-order picker TFormdcddxx (PickSalesOrder), which purchasing
// uses as well.
#include "documentcore/documentheader.h"
#include "stockout/dcddxx.h"

class QWidget;

// Registers the subsystem's windows with the main window's window table.
// Called once by the program entry before the main window is created.
void InstallStockOutWindows();

// Opens the stock-out entry window owned by `owner` on a stock-out made
// from another document (转入出库单 of the stock-in list): dd_ckmxbls holds
// its lines; the header starts as `preset`. Shows it modally and frees it.
void OpenStockOutEntry(QWidget* owner, const DocumentHeader& preset);
