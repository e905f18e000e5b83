#include "stockin/stockouthandover.h"

namespace {
StockOutEntryOpener& stockOutOpener()
{
    static StockOutEntryOpener opener;
    return opener;
}
} // namespace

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
