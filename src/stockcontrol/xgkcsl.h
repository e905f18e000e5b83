#pragma once
#include "stockcontrol/stockrowdialog.h"

// 修改库存数量: the current quantity kcsl of one stock row; its opening
// quantity stays as it is.
class TFormxgkcsl : public TStockRowDialog {
    Q_OBJECT
public:
    explicit TFormxgkcsl(QWidget* owner = nullptr);
};

extern TFormxgkcsl* Formxgkcsl;
