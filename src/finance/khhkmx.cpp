/*
 * Hands the payment-history base this form's labels and its two dbhouse queries, qhkmx and
 * qhkmx_s.
 */
#include "finance/khhkmx.h"
#include "core/dbhouse.h"

TFormkhhkmx* Formkhhkmx = nullptr;

TFormkhhkmx::TFormkhhkmx(QWidget* parent)
    : TPaymentHistoryForm({"Formkhhkmx", QStringLiteral("客户收款明细查询"), "应收款", "客户姓名", "收款日期从", "客户编号", "客户名称", "收款金额", "总收款金额", &dbhouse->qhkmx, &dbhouse->qhkmx_s}, parent)
{
}

TFormkhhkmx::~TFormkhhkmx()
{
    // Cleared only while it still names this form.
    if (Formkhhkmx == this)
        Formkhhkmx = nullptr;
}
