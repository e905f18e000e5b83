#pragma once
// What the stock-out subsystem offers the others.

// Registers the subsystem's windows with the main window's window table.
// Called once by the program entry before the main window is created.
void InstallStockOutWindows();
