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
// Shapes for further master windows and pickers: TCategoryWindow (tree,
// grid, editor, import), TMasterEditor, TMasterImport, TPickerDialog and
// TCategoryPicker.
//
// The stock lookups of the entry windows live here too, below every
// document subsystem: the stock picker TFormdckcxx (callers fill qdckc with
// StockPickerSelect() + their filter + StockPickerOrder() and show it with
// PickOptions::takeSingleRow false), the batch picker TFormdcjyxx (PickBatch)
// and the stock-row picker TFormdcsp (qdcsp).
#include "masterdata/categorypicker.h"
#include "masterdata/categorywindow.h"
#include "masterdata/choicelists.h"
#include "masterdata/dcgysmlq.h"
#include "masterdata/dcjyxx.h"
#include "masterdata/dckcxx.h"
#include "masterdata/dckhmlq.h"
#include "masterdata/dcsp.h"
#include "masterdata/mastereditor.h"
#include "masterdata/masterimport.h"
#include "masterdata/pickprotocol.h"

// Registers the master data windows with the window table: customers
// (s_khgl), suppliers (s_gysgl), salespersons (s_ywygl) and the lists behind
// the expiry and birthday reminders (MSNPopUp, MSNPopUp2). Called once by the
// program entry after the core's.
void InstallMasterDataWindows();
