#pragma once
#include "finance/periodstatementform.h"

// 财务应付款对账管理(和供应商对账): the period statements of suppliers
// (navigation button spSkinButton7).
class TFormcwskgl_fk : public TPeriodStatementForm {
    Q_OBJECT
public:
    explicit TFormcwskgl_fk(QWidget* parent = nullptr);
};

extern TFormcwskgl_fk* Formcwskgl_fk;
