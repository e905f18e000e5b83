/*
 * Configures the shared row-correction dialog so that its save writes kcsl through
 * ChangeStockQuantity.
 */
#include "stockcontrol/xgkcsl.h"
#include "stockcontrol/stockrows.h"

TFormxgkcsl* Formxgkcsl = nullptr;

TFormxgkcsl::TFormxgkcsl(QWidget* owner)
    : TStockRowDialog({"Formxgkcsl", "修改库存数量", "库存数量", "库存数量不能为空！", ChangeStockQuantity}, owner)
{
}
