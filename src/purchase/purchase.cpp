#include "purchase/purchase.h"
#include "core/windows.h"

void InstallPurchaseWindows() { RegisterWorkWindow(QStringLiteral("N27"), Formcggl); }
