/*
 * Builds the stock picker's filter for the transfer and write-off entries from one typed text, and
 * hands the chosen row to take.
 */
#include "stockcontrol/stocksearch.h"
#include "masterdata/masterdata.h"
#include "documentcore/entrycore.h"

PickOutcome PickStockRow(QWidget* owner, const QString& text, const QString& ckmc, const std::function<void(Query&)>& take)
{
    ClearGoodsTicks();
    // The code matches as a prefix ('A1' gives 'A1%'), while name, model, batch and pinyin
    // initials match anywhere ('%A1%').
    const QString anywhere = QLatin1Char('%') + text + QLatin1Char('%');
    return PickStockRowOf(owner, ckmc,
                          QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg "
                                         "   or dd_kcb.ph like :ph or dd_spmcb.pyzjh like :pyzjh ) "),
                          {{QStringLiteral("spbh"), text + QLatin1Char('%')},
                           {QStringLiteral("spmc"), anywhere},
                           {QStringLiteral("xhgg"), anywhere},
                           {QStringLiteral("ph"), anywhere},
                           {QStringLiteral("pyzjh"), anywhere}},
                          take);
}
