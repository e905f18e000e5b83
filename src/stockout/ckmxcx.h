#pragma once
#include "documents/linequeryform.h"

// 出库明细查询: stock-out lines by customer (also by the phone on the line),
// salesperson, number, goods and warehouse, summed in the footer.
class TFormckmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormckmxcx(QWidget* parent = nullptr);
    ~TFormckmxcx() override;

    QLineEdit* Edit5;  // 业务员
    QLineEdit* Edit1;  // 出库单号
    QLineEdit* Edit6;  // 商品编号或名称或规格
    QComboBox* cbck;   // 仓库名
};

extern TFormckmxcx* Formckmxcx;
