#pragma once
// What the application core offers the other subsystems.
#include "core/windows.h"

// Installs the core's part of the main window: the menu and navigation
// builder, the login, and the openers of the operator and rights windows,
// the settings dialog, the backup window and the support dialog, and the
// report designer.
// Called once by the program entry before the main window is created.
void InstallCoreWindows();

// The program's title ("沐衡出入库库存单据打印软件": the caption of plain
// message boxes and the program's name to the desktop) and the icon that
// every window shows. Called by the program entry before any window exists.
void SetProgramTitleAndIcon();
