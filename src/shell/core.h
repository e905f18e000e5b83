#pragma once
// What the application core offers the other subsystems.
#include "windowkit/windows.h"

#include <QString>
#include <memory>

class DatabaseLock;

// Installs the core's part of the main window: the menu and navigation
// builder, the login, and the openers of the operator and rights windows,
// the settings dialog, the backup window and the support dialog, and the
// report designer.
// Called once by the program entry before the main window is created.
void InstallCoreWindows();

// The program's one name: the main window's title, the caption of plain
// message boxes and the program's name to the desktop.
inline const QString ProgramName = QStringLiteral("沐衡出入库仓库管理软件");

// The program's title (ProgramName) and the icon that every window shows.
// Called by the program entry before any window exists.
void SetProgramTitleAndIcon();

// One running copy of the program per database file. Takes the lock of the
// database file and returns it, to be kept while the program runs. When a
// running copy already holds it, says so, naming the file, and returns
// null: the caller ends before it reads its settings or opens the database.
// Where no lock can be taken (a folder without write access, a file system
// without locks) the returned lock holds nothing and the start goes on.
std::unique_ptr<DatabaseLock> ClaimProgramDatabase(const QString& databaseFile);
// What the end of the program does with its claim: after a start that did
// not open the database (the start said why and ended), the lock goes with
// the lock file this start made, so the failed start leaves the data folder
// as it found it; after a start that did, the lock stays held until the
// program has ended.
void EndProgramDatabaseClaim(DatabaseLock* lock, bool databaseOpened);
