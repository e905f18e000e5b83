/*
 * Registers each master data window's global pointer under its key in the window table. Only the
 * two reminder lists pass a third key, which names another entry whose rights they use.
 */
#include "masterdata/masterdata.h"
#include "windowkit/windows.h"
#include "masterdata/ckmcgl.h"
#include "masterdata/dqcx.h"
#include "masterdata/fysrcx.h"
#include "masterdata/gysgl.h"
#include "masterdata/khgl.h"
#include "masterdata/spgl.h"
#include "masterdata/ywygl.h"

void InstallMasterDataWindows()
{
    RegisterWorkWindow(QStringLiteral("s_khgl"), Formkhgl);
    RegisterWorkWindow(QStringLiteral("s_gysgl"), Formgysgl);
    RegisterWorkWindow(QStringLiteral("s_spsz"), Formspgl);
    RegisterWorkWindow(QStringLiteral("s_ywygl"), Formywygl);
    RegisterWorkWindow(QStringLiteral("N24"), Formckmcgl);
    // The notices' lists show stock and customers: 库存管理's and 客户管理's rights.
    RegisterWorkWindow(QStringLiteral("MSNPopUp"), Formdqcx, QStringLiteral("N3"));
    RegisterWorkWindow(QStringLiteral("MSNPopUp2"), Formfysrcx, QStringLiteral("s_khgl"));
}
