#pragma once
// What the stock-in subsystem offers the others. The shapes its windows are
// built on (the entry window TEntryWindow, the line-edit dialog TFormrkxg
// behind EditScratchLine, the list-window shape, the source picker
// TSourcePicker, the batch-window shape TBatchForm with the state dialog
// TFormztts, the statement and query shapes) live in src/documents/; this
// header brings the entry window and the line-edit dialog along for the
// windows that open stock-in documents.
//
// The stock-in entry window TFormxzrk (held in Formxzrk while shown).
// Openers create the window with themselves as owner into Formxzrk, then
//   新增:  click ini, show it modally, free it;
//   修改:  fill dd_rkmxbls with the stored lines, click ini2, preset Edit9,
//          Edit1, Edit2, Edit21, Edit3, Edit4, Edit16, Edit5, Edit19, Edit20,
//          ComboBox4, ComboBox5 and the warehouse in ComboBox1, call
//          refreshLines(), set Edit57 to the first payment, show it, free it.
// A number preset after ini2 that is stored makes the window replace that
// document when it saves; any other number is a new document.
// OpenStockInEntry opens it on a stock-in made from another document.
//
// The stock-in return list TFormrkthgl (menu item N16) with the return
// entry window TFormxzrkth and the source-document picker TFormdcrkxx; the
// rule for returned quantities is the ledger's (ReturnLimitRefusal,
// SpreadReturned over StockInReturnBooks).
//
// The stock-in list TFormrkgl (menu item N1); the supplier statement
// TFormcgddgl (s_cgddgl) and the queries TFormrkqkcx (N18), TFormrkmxcx
// (N28) and TFormrkqkmxcx (N39); the stock-in batch window TFormrkdztcx
// (menu item N4).
#include "documents/entrywindow.h"
#include "documents/rkxg.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"

// Registers the subsystem's windows with the window table: the stock-in
// list (N1, and through it the navigation button 进货入库管理), the batch
// window (N4), the return list (N16, and through it the navigation button
// 入库退货管理), the supplier statement (s_cgddgl) and the three queries
// (N18, N28, N39). Called once
// by the program entry after the master data's.
void InstallStockInWindows();

// Opens the stock-in entry window owned by `owner` on a stock-in made from
// another document (采购单转入入库单): dd_rkmxbls holds its lines; the
// header starts as `preset`. Shows it modally and frees it.
void OpenStockInEntry(QWidget* owner, const DocumentHeader& preset);
