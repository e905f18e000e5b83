#pragma once
// Every subsystem's windows entered in the work area's window table. The
// program installs them after the desktop's own; so does every run that
// works the whole program through its windows.
#include "finance/finance.h"
#include "masterdata/masterdata.h"
#include "purchase/purchase.h"
#include "stockcontrol/stockcontrol.h"
#include "stockin/stockin.h"
#include "stockout/stockout.h"

inline void InstallSubsystemWindows()
{
    InstallMasterDataWindows();
    InstallStockInWindows();
    InstallStockOutWindows();
    InstallStockListWindows();
    InstallPurchaseWindows();
    InstallTransferWindows();
    InstallStockReportWindows();
    InstallPeriodStatementWindows();
    InstallFinanceWindows();
}
