#include "stockout/ckkhhzcx.h"

TFormckkhhzcx* Formckkhhzcx = nullptr;

namespace {
SummarySpec byCustomer()
{
    SummarySpec s;
    s.objectName = "Formckkhhzcx";
    s.caption = QStringLiteral("客户汇总统计");
    s.baseSql = QStringLiteral("select khbh,khmc,sum(sl-thsl) as expr1001,sum(je-thje) as expr1002,"
                               "sum(llje-thllje) as expr1003 from dd_ckhzb where (khbh like :khbh or khmc like :khmc ) ");
    s.groupSql = QStringLiteral(" group by khbh,khmc order by khbh,khmc ");
    s.runOnOpen = true;
    return s;
}
} // namespace

TFormckkhhzcx::TFormckkhhzcx(QWidget* parent)
    : TSummaryForm(byCustomer(),
                   {{"khbh", "客户编号"},
                    {"khmc", "名称"},
                    {"expr1001", "数量", "0.00", true},
                    {"expr1002", "销售金额", "0.00", true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "客户编号或名称");
    setFilters({{Edit1, QString(), {QStringLiteral("khbh"), QStringLiteral("khmc")}, true}});
}

TFormckkhhzcx::~TFormckkhhzcx() = default;
