#include "purchase/purchase.h"
#include "shell/windows.h"

void InstallPurchaseWindows() { RegisterWorkWindow(QStringLiteral("N27"), Formcggl); }
