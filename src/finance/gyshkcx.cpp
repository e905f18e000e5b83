/*
 * Gives the payment history form its settings for money paid to suppliers, and clears the global
 * pointer when the form it points at is destroyed.
 */
#include "finance/gyshkcx.h"
#include "core/dbhouse.h"

TFormgyshkcx* Formgyshkcx = nullptr;

TFormgyshkcx::TFormgyshkcx(QWidget* parent)
    : TPaymentHistoryForm({"Formgyshkcx", QStringLiteral("还供应商货款查询"), "应付款", "供货商名称", "付款日期从", "供货商编号", "供货商名称", "付款金额", "总付款金额", &dbhouse->qhgyscx, &dbhouse->qhgyscx_s}, parent)
{
}

TFormgyshkcx::~TFormgyshkcx()
{
    if (Formgyshkcx == this)
        Formgyshkcx = nullptr;
}
