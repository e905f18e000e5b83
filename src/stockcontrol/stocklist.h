#pragma once
// What the stock list offers the rest of the program: the stock list
// TFormkccxr (menu item N3, navigation button spSkinButton4) with its
// dialogs for limits, opening stock, quantity corrections and stock counts.

// Registers the stock list with the main window's window table. Called once
// by the program entry before the main window is created.
void InstallStockListWindows();
