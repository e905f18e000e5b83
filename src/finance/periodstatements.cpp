/*
 * Registers the customer and supplier period statement windows in the window table under their
 * keys.
 */
#include "finance/finance.h"
#include "windowkit/windows.h"
#include "finance/cwskgl.h"
#include "finance/cwskgl_fk.h"

void InstallPeriodStatementWindows()
{
    RegisterWorkWindow(QStringLiteral("N35"), Formcwskgl);
    RegisterWorkWindow(QStringLiteral("spSkinButton7"), Formcwskgl_fk);
}
