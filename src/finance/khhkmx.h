#pragma once
#include "finance/debtforms.h"

// 客户收款明细查询: the money received from customers in a period.
class TFormkhhkmx : public TPaymentHistoryForm {
    Q_OBJECT
public:
    explicit TFormkhhkmx(QWidget* parent = nullptr);
    ~TFormkhhkmx() override;
};

extern TFormkhhkmx* Formkhhkmx;
