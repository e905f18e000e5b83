#pragma once
#include "stockcontrol/stockrowdialog.h"

// 期初库存管理: the opening quantity qcsl of one stock row; its current
// quantity stays as it is. The quantity edit takes only the keys of a
// number.
class TFormqckcgl : public TStockRowDialog {
    Q_OBJECT
public:
    explicit TFormqckcgl(QWidget* owner = nullptr);
};

extern TFormqckcgl* Formqckcgl;
