/*
 * Enters the purchase list window into the window table under N27.
 */
#include "purchase/purchase.h"
#include "purchase/cggl.h"
#include "windowkit/windows.h"

void InstallPurchaseWindows() { RegisterWorkWindow(QStringLiteral("N27"), Formcggl); }
