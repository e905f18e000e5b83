#pragma once
#include "finance/debtforms.h"

// 欠供货商金额统计: what is owed to each supplier on its stock-in documents.
class TFormqgysje : public TDebtStatisticsForm {
    Q_OBJECT
public:
    explicit TFormqgysje(QWidget* parent = nullptr);
    ~TFormqgysje() override;
};

extern TFormqgysje* Formqgysje;
