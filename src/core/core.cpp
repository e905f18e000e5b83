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
#include "platform/ui/application.h"
#include "platform/ui/msg.h"

#include <QIcon>

void InstallCoreWindows()
{
    TFormmain::menuBuilder() = [](TFormmain* main) { new MainMenuHandlers(main); };
    TFormmain::loginRunner() = [](TFormmain* main) {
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
