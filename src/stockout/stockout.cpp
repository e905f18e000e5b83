#include "stockout/stockout.h"
#include "core/windows.h"
#include "stockout/ckmcgl.h"

void InstallStockOutWindows()
{
    RegisterWorkWindow(QStringLiteral("N24"), Formckmcgl);
}
