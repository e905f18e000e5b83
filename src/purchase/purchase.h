#pragma once
// What purchasing offers the rest of the program: the purchase and request
// list TFormcggl (menu item N27, hidden, which opens it for branch
// requests) with the entry window TFormxzcg, its save and printing. The
// branch picker TFormdcfdxx is master data's.
#include "purchase/cggl.h"
#include "purchase/xzcg.h"

// Registers the purchase list under N27 with the main window's window
// table. Called once by the program entry.
void InstallPurchaseWindows();
