/*
 * Wires the shell: InstallCoreWindows gives the main window its menu builder and login runner and
 * registers openers and work windows by menu key. SetProgramTitleAndIcon names the program and
 * sets its icon. ClaimProgramDatabase and EndProgramDatabaseClaim surround a run with a
 * DatabaseLock on the database file.
 */
#include "shell/core.h"
#include "shell/cssz.h"
#include "shell/czsm.h"
#include "shell/loginfm.h"
#include "shell/mainform.h"
#include "shell/mainmenu.h"
#include "shell/reportdesign.h"
#include "shell/userfm.h"
#include "shell/xtbf.h"
#include "shell/yhsqglfm.h"
#include "shell/zxbz.h"
#include "platform/db/databaselock.h"
#include "platform/ui/application.h"
#include "platform/ui/msg.h"

#include <QDir>
#include <QIcon>

void InstallCoreWindows()
{
    TFormmain::menuBuilder() = [](TFormmain* main) { new MainMenuHandlers(main); };
    TFormmain::loginRunner() = [](TFormmain* main) {
        // The login dialog lives on the stack and runs modally, so the runner returns only once it
        // closes.
        Tloginfm login(main);
        Msg::exec(login);
    };
    RegisterWindowOpener(QStringLiteral("s_jcsz"), OpenSettingsDialog);
    // The manual shows in the program's own window: no other program is
    // started, whatever the desktop has for web pages.
    RegisterWindowOpener(QStringLiteral("N12"), OpenManual);
    RegisterWindowOpener(QStringLiteral("N6"), OpenSupportDialog);
    RegisterWindowOpener(QStringLiteral("N14"), OpenBackupWindow);
    RegisterWorkWindow(QStringLiteral("N49"), userfm);
    RegisterWorkWindow(QStringLiteral("N50"), yhsqglfm);
    InstallReportDesign();
}

void SetProgramTitleAndIcon()
{
    // Must come before the QIcon below loads :/stockbook.svg from the resources.
    Q_INIT_RESOURCE(appicon);  // the icon is compiled into the shell's library
    Application::setTitle(ProgramName);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/stockbook.svg")));
}

std::unique_ptr<DatabaseLock> ClaimProgramDatabase(const QString& databaseFile)
{
    auto lock = std::make_unique<DatabaseLock>(databaseFile);
    // Only HeldElsewhere refuses the start; any other state, including a lock that holds nothing,
    // is returned.
    if (lock->state() != DatabaseLock::HeldElsewhere)
        return lock;
    Msg::box(QStringLiteral("本程序已经在运行，不能再次启动！\n数据库文件 %1 正在被已运行的程序使用。")
                 .arg(QDir::toNativeSeparators(lock->databaseFile())),
             Application::title(), Msg::Ok, Msg::Warning);
    return nullptr;
}

void EndProgramDatabaseClaim(DatabaseLock* lock, bool databaseOpened)
{
    // A null lock from a refused start is ignored; after an opened database, nothing is done here.
    if (lock && !databaseOpened)
        lock->abandon();
}
