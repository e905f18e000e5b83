#pragma once
// What finance offers the rest of the program: the income and expense book
// (menu item N55, navigation button spSkinButton9), the receivables and
// payables windows, the debt statistics and payment histories, and the
// loan slips. Their entries are hidden in the main window's layout but the
// book's; they open through the window table all the same. The period
// statements of customers and suppliers (finance/periodstatements.h).
#include "finance/periodstatements.h"

// Registers the finance windows with the main window's window table.
// Called once by the program entry before the main window is created.
void InstallFinanceWindows();
