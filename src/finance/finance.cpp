#include "finance/finance.h"
#include "core/windows.h"

void InstallFinanceWindows() {}
