#pragma once
#include "documents/summaryform.h"

// 客户汇总统计: quantity and sales amount per customer, net of returns.
class TFormckkhhzcx : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormckkhhzcx(QWidget* parent = nullptr);
    ~TFormckkhhzcx() override;

    QLineEdit* Edit1;  // 客户编号或名称
};

extern TFormckkhhzcx* Formckkhhzcx;
