/*
 * Sets up the per-goods sales summary. byGoods groups stock-out lines by goods code, name and
 * model, with the goods condition, and the grid shows quantity, sales amount and profit. The
 * single edit filters through GoodsFilter.
 */
#include "stockout/sphzcx.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"

TFormsphzcx* Formsphzcx = nullptr;

namespace {
SummaryLayout byGoods()
{
    return SalesSummary("Formsphzcx", QStringLiteral("商品出库汇总查询"), StockOutKind(), SummaryRows::Lines,
                        QStringLiteral("spbh,spmc,xhgg"), GoodsCondition(), QStringLiteral("spbh,spmc"));
}
} // namespace

TFormsphzcx::TFormsphzcx(QWidget* parent)
    : TSummaryForm(byGoods(),
                   {{"spbh", "商品编号"},
                    {"spmc", "商品名称"},
                    {"xhgg", "型号规格"},
                    {"expr1001", "数量", kQuantityFormat, true},
                    {"expr1002", "销售金额", kAmountFormat, true},
                    {"expr1003", "利润金额", kAmountFormat, true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "商品编号名称规格");
    setFilters({GoodsFilter(Edit1)});
}

TFormsphzcx::~TFormsphzcx() = default;
