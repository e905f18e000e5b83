#pragma once
// What stock control offers the rest of the program: its windows entered in
// the window table. Their entry windows and dialogs open from these.

// Registers the stock list TFormkccxr (menu item N3, navigation button
// spSkinButton4) with the main window's window table; the dialogs for
// limits, opening stock, quantity corrections and stock counts open from
// it. Called once by the program entry before the main window is created.
void InstallStockListWindows();

// Registers the transfer list TFormdbgl (menu item N26), the transfer line
// query TFormdbmxcx (N30) and the write-off list TFormbsgl (N33) with the
// main window's window table; their entry windows open from the lists.
// Called once by the program entry before the main window is created.
void InstallTransferWindows();

// Registers the purchase-sales-stock report TFormjxcgl (menu item N34) and
// the single-goods movement query TFormspjxcmx (menu item N20) with the
// main window's window table. Called once by the program entry before the
// main window is created.
void InstallStockReportWindows();
