/*
 * Enters the stock-in windows in the window table under their right codes, and opens the stock-in
 * entry window on a header that another document's handover prepares.
 */
#include "stockin/stockin.h"
#include "windowkit/windows.h"
#include "stockin/cgddgl.h"
#include "stockin/rkdztcx.h"
#include "stockin/rkgl.h"
#include "stockin/rkmxcx.h"
#include "stockin/rkqkcx.h"
#include "stockin/rkqkmxcx.h"
#include "stockin/rkthgl.h"
#include "stockin/xzrk.h"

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

void OpenStockInEntry(const RightHeld& held, QWidget* owner, const std::function<std::optional<DocumentHeader>()>& make,
                      const std::function<void(const std::function<void()>& show)>& showing)
{
    // The N1 right is checked before make runs, so nothing is asked or prepared for a document
    // that would not open.
    held.require(QStringLiteral("N1"));
    const std::optional<DocumentHeader> preset = make();
    // An empty result from make opens nothing.
    if (!preset)
        return;
    // show captures owner and preset by reference, so showing must call it before this function
    // returns.
    const auto show = [&] { OpenEntryOn(owner, Formxzrk, *preset); };
    if (showing)
        showing(show);
    else
        show();
}
