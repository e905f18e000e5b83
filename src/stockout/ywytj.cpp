#include "stockout/ywytj.h"

TFormywytj* Formywytj = nullptr;

namespace {
SummarySpec bySalesperson()
{
    SummarySpec s;
    s.objectName = "Formywytj";
    s.caption = QStringLiteral("业务员销售汇总");
    s.baseSql = QStringLiteral("select ywy,sum(sl-thsl) as expr1001,sum(je-thje) as expr1002,"
                               "sum(llje-thllje) as expr1003 from dd_ckhzb where   ywy like :ywy   ");
    s.groupSql = QStringLiteral(" group by ywy order by ywy ");
    return s;
}
} // namespace

TFormywytj::TFormywytj(QWidget* parent)
    : TSummaryForm(bySalesperson(),
                   {{"ywy", "业务员姓名"},
                    {"expr1001", "数量", "0.00", true},
                    {"expr1002", "销售金额", "0.00", true},
                    {"expr1003", "利润金额", "0.00", true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "业务员姓名");
    setFilters({{Edit1, QString(), {QStringLiteral("ywy")}, true}});
}

TFormywytj::~TFormywytj() = default;
