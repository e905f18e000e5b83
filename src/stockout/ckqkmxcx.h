#pragma once
#include "documents/linequeryform.h"

// 销售出库情况明细查询: stock-out lines with their quantity and amount net of
// returns, by customer (also by the phone on the line) and salesperson.
class TFormckqkmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormckqkmxcx(QWidget* parent = nullptr);
    ~TFormckqkmxcx() override;

    QLineEdit* Edit5;  // 业务员
};

extern TFormckqkmxcx* Formckqkmxcx;
