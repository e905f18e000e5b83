#include "stockin/stockin.h"
#include "core/windows.h"
#include "stockin/cgddgl.h"
#include "stockin/rkdztcx.h"
#include "stockin/rkgl.h"
#include "stockin/rkmxcx.h"
#include "stockin/rkqkcx.h"
#include "stockin/rkqkmxcx.h"
#include "stockin/rkthgl.h"

namespace {
StockOutEntryOpener& stockOutOpener()
{
    static StockOutEntryOpener opener;
    return opener;
}
} // namespace

void InstallStockInWindows()
{
    RegisterWorkWindow(QStringLiteral("N1"), Formrkgl);
    RegisterWorkWindow(QStringLiteral("s_cgddgl"), Formcgddgl);
    RegisterWorkWindow(QStringLiteral("N18"), Formrkqkcx);
    RegisterWorkWindow(QStringLiteral("N28"), Formrkmxcx);
    RegisterWorkWindow(QStringLiteral("N39"), Formrkqkmxcx);
    RegisterWorkWindow(QStringLiteral("N4"), Formrkdztcx);
    RegisterWorkWindow(QStringLiteral("N16"), Formrkthgl);
}

void SetStockOutEntryOpener(StockOutEntryOpener opener) { stockOutOpener() = std::move(opener); }

bool OpenStockOutEntry(QWidget* owner, const StockOutFromStockIn& preset)
{
    // A copy: the opener may be replaced while it runs.
    const StockOutEntryOpener open = stockOutOpener();
    if (!open)
        return false;
    open(owner, preset);
    return true;
}
