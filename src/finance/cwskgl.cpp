/*
 * The customer side of the period statements: the shared TPeriodStatementForm built for
 * StatementSide::Customers with the customer captions and column titles.
 */
#include "finance/cwskgl.h"

TFormcwskgl* Formcwskgl = nullptr;

namespace {
// The texts fill StatementWindowTexts in declaration order, so each entry's position decides where
// it appears; swapping two entries swaps their captions.
const StatementWindowTexts customerTexts{"Formcwskgl",
                                         "财务应收账期对账管理",
                                         "单个客户财务应收款账期对账管理",
                                         "批量客户财务应收款账期对账管理",
                                         "客户名称",
                                         "客户编号",
                                         "最后一行总的收款金额",
                                         "数量",
                                         "销售金额",
                                         "收款金额",
                                         "客户编号",
                                         "客户名称",
                                         "本账期销售金额",
                                         "本账期收款"};
} // namespace

TFormcwskgl::TFormcwskgl(QWidget* parent) : TPeriodStatementForm(StatementSide::Customers, customerTexts, parent) {}
