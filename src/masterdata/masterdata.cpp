#include "masterdata/masterdata.h"
#include "core/windows.h"
#include "masterdata/gysgl.h"
#include "masterdata/khgl.h"

void InstallMasterDataWindows()
{
    RegisterWorkWindow(QStringLiteral("s_khgl"), Formkhgl);
    RegisterWorkWindow(QStringLiteral("s_gysgl"), Formgysgl);
}
