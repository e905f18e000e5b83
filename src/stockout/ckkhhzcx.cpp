/*
 * Sums stock-out quantity and sales amount per customer, grouped by khbh and khmc. The summary
 * runs as soon as the window opens, and one box filters it by code or name.
 */
#include "stockout/ckkhhzcx.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"

TFormckkhhzcx* Formckkhhzcx = nullptr;

namespace {
SummaryLayout byCustomer()
{
    // Grouping and filter both use khbh and khmc; the filter's :khbh and :khmc parameters are
    // bound from Edit1 through setFilters.
    SummaryLayout s = SalesSummary("Formckkhhzcx", QStringLiteral("客户汇总统计"), StockOutKind(), SummaryRows::Headers,
                                 QStringLiteral("khbh,khmc"), QStringLiteral("(khbh like :khbh or khmc like :khmc )"),
                                 QStringLiteral("khbh,khmc"));
    s.runOnOpen = true;
    return s;
}
} // namespace

// expr1001 and expr1002 are the summed quantity and amount that the summary query returns under
// those generated names.
TFormckkhhzcx::TFormckkhhzcx(QWidget* parent)
    : TSummaryForm(byCustomer(),
                   {{"khbh", "客户编号"},
                    {"khmc", "名称"},
                    {"expr1001", "数量", kQuantityFormat, true},
                    {"expr1002", "销售金额", kAmountFormat, true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "客户编号或名称");
    // One text fills both khbh and khmc, so a customer matches by either its code or its name.
    setFilters({{Edit1, QString(), {QStringLiteral("khbh"), QStringLiteral("khmc")}, true}});
}

TFormckkhhzcx::~TFormckkhhzcx() = default;
