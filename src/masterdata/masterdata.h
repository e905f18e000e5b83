#pragma once
// What the master data offers the other subsystems.
#include "core/windows.h"

// Registers the master data windows with the main window: the salespersons
// window (menu item s_ywygl) and the lists behind the expiry and birthday
// reminders (MSNPopUp, MSNPopUp2).
// Called once by the program entry before the main window is created.
void InstallMasterDataWindows();
