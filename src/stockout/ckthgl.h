#pragma once
#include "documents/listform.h"

// 出库退货管理 (the list): stock-out returns by customer, period, contract,
// returned stock-out number, note, salesperson and warehouse, with their
// lines; 新增 and 修改 open the return entry window, 删除 takes a return
// back out of the books. Every operator sees every return.
class TFormckthgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormckthgl(QWidget* parent = nullptr);
    ~TFormckthgl() override;

    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 出库单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox3;  // 业务员
    QComboBox* cbck;       // 仓库名称
};

extern TFormckthgl* Formckthgl;
