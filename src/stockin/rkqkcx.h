#pragma once
#include "documents/listform.h"

// 入库情况查询: stock-in documents net of returns (实入 = entered less
// returned) by supplier, period, note, contract, number, state and
// warehouse, with their totals and the lines of the document clicked.
class TFormrkqkcx : public TListForm {
    Q_OBJECT
public:
    explicit TFormrkqkcx(QWidget* parent = nullptr);
    ~TFormrkqkcx() override;

    QLineEdit* Edit5;      // 备注
    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 入库单号
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* cbck;       // 仓库名
};

extern TFormrkqkcx* Formrkqkcx;
