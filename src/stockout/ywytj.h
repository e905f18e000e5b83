#pragma once
#include "documents/summaryform.h"

// 业务员销售汇总: quantity, sales amount and profit per salesperson, net of
// returns, the profit as the documents stored it.
class TFormywytj : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormywytj(QWidget* parent = nullptr);
    ~TFormywytj() override;

    QLineEdit* Edit1;  // 业务员姓名
};

extern TFormywytj* Formywytj;
