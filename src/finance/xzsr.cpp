/*
 * Sets up TIncomeExpenseDialog for entering income, with its captions and refusal messages, and a
 * title bar without a close button.
 */
#include "finance/xzsr.h"

TFormxzsr::TFormxzsr(QWidget* owner)
    : TIncomeExpenseDialog({"Formxzsr", QStringLiteral("新增收入"), true, "收入金额", "登记日期", "客户信息（必填）", "客户编号",
                            "客户名称", "客户编号不能为空！", "收入金额不能为空！"},
                           owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}
