#include "stockcontrol/stocklist.h"
#include "windowkit/windows.h"
#include "stockcontrol/kccxr.h"

void InstallStockListWindows() { RegisterWorkWindow(QStringLiteral("N3"), Formkccxr); }
