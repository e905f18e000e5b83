#pragma once
// What purchasing offers the rest of the program: its windows entered in
// the window table.

// Registers the purchase and request list under N27 (hidden in the menu,
// which opens it for branch requests) with the main window's window table.
// Called once by the program entry.
void InstallPurchaseWindows();
