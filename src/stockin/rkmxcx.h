#pragma once
#include "documents/linequeryform.h"

// 入库明细查询: the stored stock-in lines as entered, by supplier, period,
// note, number, goods and warehouse, with the sums of quantity and amount.
class TFormrkmxcx : public TLineQueryForm {
    Q_OBJECT
public:
    explicit TFormrkmxcx(QWidget* parent = nullptr);
    ~TFormrkmxcx() override;

    QLineEdit* Edit5;  // 备注
    QLineEdit* Edit1;  // 入库单号
    QLineEdit* Edit6;  // 商品编号或名称或规格
    QComboBox* cbck;   // 仓库名
};

extern TFormrkmxcx* Formrkmxcx;
