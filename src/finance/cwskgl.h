#pragma once
#include "finance/periodstatementform.h"

// 财务应收账期对账管理: the period statements of customers (menu item N35,
// navigation button spSkinButton10).
class TFormcwskgl : public TPeriodStatementForm {
    Q_OBJECT
public:
    explicit TFormcwskgl(QWidget* parent = nullptr);
};

extern TFormcwskgl* Formcwskgl;
