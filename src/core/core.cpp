#include "core/core.h"
#include "core/loginfm.h"
#include "core/mainform.h"
#include "core/mainmenu.h"
#include "platform/ui/msg.h"

void InstallCoreWindows()
{
    TFormmain::menuBuilder() = [](TFormmain* main) { new MainMenuHandlers(main); };
    TFormmain::loginRunner() = [](TFormmain* main) {
        Tloginfm login(main);
        Msg::exec(login);
    };
}
