#pragma once
// What the master data offers the other subsystems.
//
// Pickers: a caller fills the shared query (qkhcx for customers and
// suppliers), then runs PickFromQuery with the picker class, e.g.
//     auto& q = dbhouse->qkhcx;  ... fill and open q ...
//     switch (PickFromQuery(this, Formdckhmlq, q, {}, [&](Query& row) {
//         Edit21->setText(row.field("khbh").asString()); ... })) {
//     case PickOutcome::NoRow: Edit3->setFocus(); break;
//     ...
//     }
// Goods: the line-entry windows clear the ticks, fill qspcx and let the
// user tick several goods in the goods picker:
//     ClearGoodsTicks();
//     OpenGoodsSearch(dbhouse->qspcx, Edit6->text());
//     GoodsPickOptions o;
//     o.prepare = [](TFormdcspmlq& p) { p.setColumnVisible(7, false); };  // 单个销售价
//     PickTickedGoods(this, dbhouse->qspcx, o, [&](Query& row, int ticked) {
//         if (ticked == 1) ...fill the line editors from row...
//         else ...add a line from row... });
// Windows that take one goods item run PickFromQuery with TFormdcspmlq and
// PickOptions::takeSingleRow false, and read the current row of qspcx.
// A picker of another subsystem is built on TPickerDialog with a
// PickerLayout (masterdata/picker.h); source pickers name their columns with
// PickerColumn (masterdata/stocklookup.h).
//
// The branch picker TFormdcfdxx lists the warehouses (the branches) over
// qdcfd, for a branch request's counterparty and the request picker.
// The stock lookups of the entry windows live here too, below every
// document subsystem: the stock picker TFormdckcxx (callers fill qdckc with
// StockPickerSelect() + their filter + StockPickerOrder() and show it with
// PickOptions::takeSingleRow false; a document that takes stock out of a
// warehouse shows it through PickStockRowOf, kept to that warehouse's
// rows), the batch picker TFormdcjyxx (PickBatch)
// and the stock-row picker TFormdcsp (qdcsp).
//
// Attached files: a list shows a document's files on an AttachmentPage of
// its AttachmentKind (masterdata/attachments.h).
//
// The headers below are the ones whose names other subsystems use; the
// rest of the folder (the master windows, their editors, imports and
// category trees) is private to it.
#include "masterdata/attachments.h"
#include "masterdata/dcfdxx.h"
#include "masterdata/dcgysmlq.h"
#include "masterdata/dcjyxx.h"
#include "masterdata/dckcxx.h"
#include "masterdata/dckhmlq.h"
#include "masterdata/dcsp.h"
#include "masterdata/dcspmlq.h"
#include "masterdata/picker.h"
#include "masterdata/pickprotocol.h"
#include "masterdata/stocklookup.h"

// Registers the master data windows with the window table: customers
// (s_khgl), suppliers (s_gysgl), goods (s_spsz), salespersons (s_ywygl), the
// warehouses (N24) and the lists behind the expiry and birthday reminders
// (MSNPopUp, MSNPopUp2).
// Called once by the program entry after the core's.
void InstallMasterDataWindows();
