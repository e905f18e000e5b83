#pragma once
#include "finance/incomeexpense.h"

// 新增支出: money paid to a supplier, not tied to a document.
class TFormxzzc : public TIncomeExpenseDialog {
    Q_OBJECT
public:
    explicit TFormxzzc(QWidget* owner = nullptr);
};
