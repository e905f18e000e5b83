#pragma once
#include "documents/linequeryform.h"

// 入库情况明细查询: the stored stock-in lines net of returns (实入 = entered
// less returned) by supplier and period, with the sums of entered,
// returned and remaining quantity and of the remaining amount.
class TFormrkqkmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormrkqkmxcx(QWidget* parent = nullptr);
    ~TFormrkqkmxcx() override;
};

extern TFormrkqkmxcx* Formrkqkmxcx;
