#include "masterdata/masterdata.h"
#include "masterdata/dqcx.h"
#include "masterdata/fysrcx.h"
#include "masterdata/ywygl.h"

void InstallMasterDataWindows()
{
    RegisterWorkWindow(QStringLiteral("s_ywygl"), Formywygl);
    RegisterWorkWindow(QStringLiteral("MSNPopUp"), Formdqcx);
    RegisterWorkWindow(QStringLiteral("MSNPopUp2"), Formfysrcx);
}
