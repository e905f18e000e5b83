#include "stockout/stockout.h"
#include "core/windows.h"
#include "stockout/ckdztcx.h"
#include "stockout/ckmcgl.h"

void InstallStockOutWindows()
{
    RegisterWorkWindow(QStringLiteral("N24"), Formckmcgl);
    RegisterWorkWindow(QStringLiteral("s_ckpl"), Formckdztcx);
}
