#pragma once
#include "documents/linequeryform.h"

// 销售出库退货明细查询: stock-out return lines by customer (also by the phone
// on the line) and period.
class TFormckthmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormckthmxcx(QWidget* parent = nullptr);
    ~TFormckthmxcx() override;
};

extern TFormckthmxcx* Formckthmxcx;
