#pragma once
#include "documents/linequeryform.h"

// 调拨明细查询: transfer lines by goods text, period, number and the two
// warehouses, with the sum of their quantities in the footer; 导出Excel
// through the export dialog.
class TFormdbmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormdbmxcx(QWidget* parent = nullptr);
    ~TFormdbmxcx() override;

    QLineEdit* Edit6;  // 商品编号或名称或规格
    QLineEdit* Edit1;  // 调拨单号
    QComboBox* cbrk;   // 调入仓库名
    QComboBox* cbck;   // 调出仓库名
};

extern TFormdbmxcx* Formdbmxcx;
