#include "stockout/sphzcx.h"

TFormsphzcx* Formsphzcx = nullptr;

namespace {
SummarySpec byGoods()
{
    SummarySpec s;
    s.objectName = "Formsphzcx";
    s.caption = QStringLiteral("商品出库汇总查询");
    s.baseSql = QStringLiteral("select spbh,spmc,xhgg,sum(sl-thsl) as expr1001,sum( je -thje ) as expr1002,"
                               "sum( (dj-jhdj)*(sl-thsl) ) as expr1003 from dd_ckmxb "
                               "where (spbh like :spbh or spmc like :spmc or xhgg like :xhgg ) ");
    s.groupSql = QStringLiteral(" group by spbh,spmc,xhgg order by spbh,spmc ");
    return s;
}
} // namespace

TFormsphzcx::TFormsphzcx(QWidget* parent)
    : TSummaryForm(byGoods(),
                   {{"spbh", "商品编号"},
                    {"spmc", "商品名称"},
                    {"xhgg", "型号规格"},
                    {"expr1001", "数量", "0.00", true},
                    {"expr1002", "销售金额", "0.00", true},
                    {"expr1003", "利润金额", "0.00", true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "商品编号名称规格");
    setFilters({{Edit1, QString(), {QStringLiteral("spbh"), QStringLiteral("spmc"), QStringLiteral("xhgg")}, true}});
}

TFormsphzcx::~TFormsphzcx() = default;
