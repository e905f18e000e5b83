#pragma once
// What the stock reports offer the rest of the program: the
// purchase-sales-stock report TFormjxcgl (menu item N34) and the
// single-goods movement query TFormspjxcmx (menu item N20).

// Registers both with the main window's window table. Called once by the
// program entry before the main window is created.
void InstallStockReportWindows();
