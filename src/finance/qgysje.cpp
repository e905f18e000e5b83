/*
 * The supplier debt statistics window: the shared debt form given supplier texts, the stock-in
 * header table and its queries.
 */
#include "finance/qgysje.h"
#include "core/dbhouse.h"

TFormqgysje* Formqgysje = nullptr;

TFormqgysje::TFormqgysje(QWidget* parent)
    : TDebtStatisticsForm({"Formqgysje", QStringLiteral("欠供货商金额统计"), "dd_rkhzb", "供货商名称", "供货商编号", "供货商名称", "欠供货商金额", "总欠供货商金额", &dbhouse->qqgystj, &dbhouse->qqgystj_s}, parent)
{
}

TFormqgysje::~TFormqgysje()
{
    if (Formqgysje == this)
        Formqgysje = nullptr;
}
