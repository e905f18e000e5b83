#pragma once
#include "documents/summaryform.h"

// 商品出库汇总查询: quantity, sales amount and profit per goods item, net of
// returns, the profit from the lines' sale and purchase prices.
class TFormsphzcx : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormsphzcx(QWidget* parent = nullptr);
    ~TFormsphzcx() override;

    QLineEdit* Edit1;  // 商品编号名称规格
};

extern TFormsphzcx* Formsphzcx;
