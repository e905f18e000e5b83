#pragma once
#include "finance/debtforms.h"

// 还供应商货款查询: the money paid to suppliers in a period.
class TFormgyshkcx : public TPaymentHistoryForm {
    Q_OBJECT
public:
    explicit TFormgyshkcx(QWidget* parent = nullptr);
    ~TFormgyshkcx() override;
};

extern TFormgyshkcx* Formgyshkcx;
