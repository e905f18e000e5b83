#pragma once
// What the transfer and write-off windows offer the rest of the program:
// the transfer list TFormdbgl (menu item N26), the transfer line query
// TFormdbmxcx (N30) and the write-off list TFormbsgl (N33); their entry
// windows open from these lists.

// Registers the three windows with the main window's window table. Called
// once by the program entry before the main window is created.
void InstallTransferWindows();
