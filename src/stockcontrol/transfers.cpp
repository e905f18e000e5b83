/*
 * Binds menu items N26, N30 and N33 to their transfer and write-off windows in the main window's
 * window table.
 */
#include "stockcontrol/stockcontrol.h"
#include "windowkit/windows.h"
#include "stockcontrol/bsgl.h"
#include "stockcontrol/dbgl.h"
#include "stockcontrol/dbmxcx.h"

void InstallTransferWindows()
{
    RegisterWorkWindow(QStringLiteral("N26"), Formdbgl);
    RegisterWorkWindow(QStringLiteral("N30"), Formdbmxcx);
    RegisterWorkWindow(QStringLiteral("N33"), Formbsgl);
}
