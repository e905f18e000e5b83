#pragma once
#include "documents/summaryform.h"

// 客户及商品销售汇总: quantity, sales amount and profit per customer and goods
// item, net of returns, the profit from the lines' prices.
class TFormkhsphz : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormkhsphz(QWidget* parent = nullptr);
    ~TFormkhsphz() override;

    QLineEdit* Edit1;      // 商品编号名称规格
    QLineEdit* Edit4;      // 客户编号名称
    QPushButton* BitBtn6;  // ">>>": the customer search

    void BitBtn6Click();
};

extern TFormkhsphz* Formkhsphz;
