#include "shell/shell.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/db/databaselock.h"
#include "platform/ui/application.h"
#include "subsystemwindows.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    SetProgramTitleAndIcon();
    // Held until the program ends; a second copy on this database stops here.
    const auto databaseLock = ClaimProgramDatabase(AppPaths::databaseFile());
    if (!databaseLock)
        return 1;
    Global = new TGlobal();
    InstallCoreWindows();
    InstallSubsystemWindows();
    Formmain = new TFormmain();
    dbhouse = new Tdbhouse();
    tsfm = new Ttsfm(Formmain);  // the main window's box, above it
    Formmain->showMaximized();
    const int rc = app.exec();
    EndProgramDatabaseClaim(databaseLock.get(), Formmain->databaseOpen());
    delete Global;  // saves the configuration
    Global = nullptr;
    delete tsfm;
    delete Formmain;
    delete dbhouse;
    return rc;
}
