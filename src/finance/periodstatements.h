#pragma once
// What the period statements offer the rest of the program: the customer
// window TFormcwskgl (menu item N35, navigation button spSkinButton10) and
// the supplier window TFormcwskgl_fk (navigation button spSkinButton7).

// Registers both windows with the main window's window table. Called once
// by the program entry before the main window is created.
void InstallPeriodStatementWindows();
