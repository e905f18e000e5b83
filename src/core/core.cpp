/*
 * Wires the core windows into the main window at start-up, sets the program's title and icon, and
 * refuses a second running copy of the program by claiming the database file.
 */
#include "core/core.h"
#include "core/cssz.h"
#include "core/loginfm.h"
#include "core/mainform.h"
#include "core/mainmenu.h"
#include "core/reportdesign.h"
#include "core/userfm.h"
#include "core/xtbf.h"
#include "core/yhsqglfm.h"
#include "core/zxbz.h"
#include "platform/db/databaselock.h"
#include "platform/ui/application.h"
#include "platform/ui/msg.h"

#include <QDir>
#include <QIcon>

void InstallCoreWindows()
{
    // Only stored here; the main window calls it, and each call creates MainMenuHandlers with that
    // window.
    TFormmain::menuBuilder() = [](TFormmain* main) { new MainMenuHandlers(main); };
    TFormmain::loginRunner() = [](TFormmain* main) {
        // The login dialog lives on the stack and runs modally through Msg::exec before the lambda
        // returns.
        Tloginfm login(main);
        Msg::exec(login);
    };
    RegisterWindowOpener(QStringLiteral("s_jcsz"), OpenSettingsDialog);
    RegisterWindowOpener(QStringLiteral("N6"), OpenSupportDialog);
    RegisterWindowOpener(QStringLiteral("N14"), OpenBackupWindow);
    RegisterWorkWindow(QStringLiteral("N49"), userfm);
    RegisterWorkWindow(QStringLiteral("N50"), yhsqglfm);
    InstallReportDesign();
}

void SetProgramTitleAndIcon()
{
    Application::setTitle(QStringLiteral("沐衡出入库库存单据打印软件"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/stockbook.svg")));
}

// A null result means another running program holds the file; the warning has already been shown
// by then.
std::unique_ptr<DatabaseLock> ClaimProgramDatabase(const QString& databaseFile)
{
    auto lock = std::make_unique<DatabaseLock>(databaseFile);
    if (lock->state() != DatabaseLock::HeldElsewhere)
        return lock;
    Msg::box(QStringLiteral("本程序已经在运行，不能再次启动！\n数据库文件 %1 正在被已运行的程序使用。")
                 .arg(QDir::toNativeSeparators(lock->databaseFile())),
             Application::title(), Msg::Ok, Msg::Warning);
    return nullptr;
}
