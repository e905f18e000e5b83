#pragma once
#include "finance/incomeexpense.h"

// 新增收入: money received from a customer, not tied to a document.
class TFormxzsr : public TIncomeExpenseDialog {
    Q_OBJECT
public:
    explicit TFormxzsr(QWidget* owner = nullptr);
};
