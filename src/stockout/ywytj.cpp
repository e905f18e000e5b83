/*
 * Builds the salesperson sales summary: stock-out document headers grouped by ywy, shown as the
 * name with quantity, sales amount and profit columns, and narrowed by a typed salesperson name.
 */
#include "stockout/ywytj.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"

TFormywytj* Formywytj = nullptr;

namespace {
SummaryLayout bySalesperson()
{
    return SalesSummary("Formywytj", QStringLiteral("业务员销售汇总"), StockOutKind(), SummaryRows::Headers, QStringLiteral("ywy"),
                        QStringLiteral("ywy like :ywy"), QStringLiteral("ywy"));
}
} // namespace

TFormywytj::TFormywytj(QWidget* parent)
    : TSummaryForm(bySalesperson(),
                   {{"ywy", "业务员姓名"},
                    {"expr1001", "数量", kQuantityFormat, true},
                    {"expr1002", "销售金额", kAmountFormat, true},
                    {"expr1003", "利润金额", kAmountFormat, true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "业务员姓名");
    // Edit1 is the only filter, tied to the ywy field that the like condition above matches.
    setFilters({{Edit1, QString(), {QStringLiteral("ywy")}, true}});
}

TFormywytj::~TFormywytj() = default;
