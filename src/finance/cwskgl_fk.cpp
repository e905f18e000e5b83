/*
 * The supplier side of the period statements: the shared TPeriodStatementForm built for
 * StatementSide::Suppliers with the payable captions and column titles, such as 购货金额 and 付款金额.
 */
#include "finance/cwskgl_fk.h"

TFormcwskgl_fk* Formcwskgl_fk = nullptr;

namespace {
// Positional like the customer list: each entry fills the StatementWindowTexts field at its place,
// so the order here must follow the struct's declaration.
const StatementWindowTexts supplierTexts{"Formcwskgl_fk",
                                         "财务应付款对账管理(和供应商对账)",
                                         "单个供应商应付款账期对账管理",
                                         "批量供应商应付款账期对账管理",
                                         "供应商名",
                                         "供应商编号",
                                         "最后一行总的付款金额",
                                         "入库数量",
                                         "购货金额",
                                         "付款金额",
                                         "供应商编号",
                                         "供应商名称",
                                         "本账期购货金额",
                                         "本账期付款"};
} // namespace

TFormcwskgl_fk::TFormcwskgl_fk(QWidget* parent)
    : TPeriodStatementForm(StatementSide::Suppliers, supplierTexts, parent)
{
}
