#pragma once
#include "documents/listform.h"

// 出库情况查询: stock-out documents with their quantity and amount net of
// returns and the totals of both, and the lines of the document clicked.
class TFormckqkcx : public TListForm {
    Q_OBJECT
public:
    explicit TFormckqkcx(QWidget* parent = nullptr);
    ~TFormckqkcx() override;

    QLineEdit* Edit5;      // 备注
    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 订单号 (the source order)
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox3;  // 业务员
    QComboBox* cbck;       // 仓库名
};

extern TFormckqkcx* Formckqkcx;
