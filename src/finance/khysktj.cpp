/*
 * Hands the debt-statistics base this form's labels, table dd_ckhzb and its two dbhouse queries.
 */
#include "finance/khysktj.h"
#include "core/dbhouse.h"

TFormkhysktj* Formkhysktj = nullptr;

TFormkhysktj::TFormkhysktj(QWidget* parent)
    : TDebtStatisticsForm({"Formkhysktj", QStringLiteral("客户欠款统计"), "dd_ckhzb", "客户名称", "客户编号", "名称", "应收款金额", "总应收款金额", &dbhouse->qkhystj, &dbhouse->qkhystj_s}, parent)
{
}

TFormkhysktj::~TFormkhysktj()
{
    // Cleared only while it still names this form.
    if (Formkhysktj == this)
        Formkhysktj = nullptr;
}
