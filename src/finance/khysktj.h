#pragma once
#include "finance/debtforms.h"

// 客户欠款统计: what each customer owes on its stock-out documents.
class TFormkhysktj : public TDebtStatisticsForm {
    Q_OBJECT
public:
    explicit TFormkhysktj(QWidget* parent = nullptr);
    ~TFormkhysktj() override;
};

extern TFormkhysktj* Formkhysktj;
