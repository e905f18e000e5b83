#pragma once
// What finance offers the rest of the program: its windows entered in the
// window table.

// Registers the finance windows with the main window's window table: the
// income and expense book (menu item N55, navigation button spSkinButton9),
// the receivables and payables windows, the debt statistics and payment
// histories, and the loan slips. Their entries are hidden in the main
// window's layout but the book's; they open through the window table all
// the same. Called once by the program entry before the main window is
// created.
void InstallFinanceWindows();

// Registers the period statements with the main window's window table: the
// customers' (menu item N35, navigation button spSkinButton10) and the
// suppliers' (navigation button spSkinButton7). Called once by the program
// entry before the main window is created.
void InstallPeriodStatementWindows();
