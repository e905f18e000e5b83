/*
 * Registers the stock list Formkccxr as the window for N3.
 */
#include "stockcontrol/stockcontrol.h"
#include "windowkit/windows.h"
#include "stockcontrol/kccxr.h"

void InstallStockListWindows() { RegisterWorkWindow(QStringLiteral("N3"), Formkccxr); }
