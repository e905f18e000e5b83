#pragma once
// What the stock-in subsystem offers the others.
//
// The stock-in entry window TFormxzrk (held in Formxzrk while shown) and the
// shape every document entry window shares, TEntryWindow. Openers create the
// window with themselves as owner into Formxzrk, then
//   新增:  click ini, show it modally, free it;
//   修改:  fill dd_rkmxbls with the stored lines, click ini2, preset Edit9,
//          Edit1, Edit2, Edit21, Edit3, Edit4, Edit16, Edit5, Edit19, Edit20,
//          ComboBox4, ComboBox5 and the warehouse in ComboBox1, call
//          refreshLines(), set Edit57 to the first payment, show it, free it.
// A number preset after ini2 that is stored makes the window replace that
// document when it saves; any other number is a new document.
//
// The line-edit dialog TFormrkxg, which the other entry windows share
// through EditScratchLine.
#include "stockin/entrywindow.h"
#include "stockin/rkxg.h"
#include "stockin/stockinsave.h"
#include "stockin/xzrk.h"
