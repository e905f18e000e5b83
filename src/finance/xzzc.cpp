/*
 * Configures the shared income and expense dialog for 新增支出 with its captions and messages, and
 * keeps a title bar without system buttons.
 */
#include "finance/xzzc.h"

TFormxzzc::TFormxzzc(QWidget* owner)
    : TIncomeExpenseDialog({"Formxzzc", QStringLiteral("新增支出"), false, "支出金额", "日期", "供应商信息（必填）", "供应商编号",
                            "供应商名称", "供应商编号不能为空！", "支出金额不能为空！"},
                           owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
