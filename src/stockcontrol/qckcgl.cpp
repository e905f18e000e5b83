/*
 * Sets up the shared stock-row dialog to change one row's opening quantity through
 * ChangeOpeningQuantity.
 */
#include "stockcontrol/qckcgl.h"
#include "stockcontrol/stockrows.h"

#include <QLineEdit>

TFormqckcgl* Formqckcgl = nullptr;

TFormqckcgl::TFormqckcgl(QWidget* owner)
    : TStockRowDialog({"Formqckcgl", "期初库存管理", "期初数量", "期初库存数量不能为空！", ChangeOpeningQuantity}, owner)
{
}
