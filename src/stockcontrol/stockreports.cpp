/*
 * Binds menu items N34 and N20 to their stock report windows in the main window's window table.
 */
#include "stockcontrol/stockcontrol.h"
#include "windowkit/windows.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/spjxcmx.h"

void InstallStockReportWindows()
{
    RegisterWorkWindow(QStringLiteral("N34"), Formjxcgl);
    RegisterWorkWindow(QStringLiteral("N20"), Formspjxcmx);
}
