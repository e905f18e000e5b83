#include "stockcontrol/stocksearch.h"
#include "core/dbhouse.h"
#include "masterdata/masterdata.h"
#include "documentcore/entrycore.h"

PickOutcome PickStockRow(QWidget* owner, const QString& text, const std::function<void(Query&)>& take)
{
    ClearGoodsTicks();
    Query& q = dbhouse->qdckc;
    const QString anywhere = QLatin1Char('%') + text + QLatin1Char('%');
    q.reopen(StockPickerSelect()
                    + QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg "
                                     "   or dd_kcb.ph like :ph or dd_spmcb.pyzjh like :pyzjh ) ")
                    + StockPickerOrder(),
                {{QStringLiteral("spbh"), text + QLatin1Char('%')},
                 {QStringLiteral("spmc"), anywhere},
                 {QStringLiteral("xhgg"), anywhere},
                 {QStringLiteral("ph"), anywhere},
                 {QStringLiteral("pyzjh"), anywhere}});
    PickOptions options;
    options.takeSingleRow = false;
    return PickFromQuery(owner, Formdckcxx, q, options, take);
}
