#pragma once
#include "documents/listform.h"

// 入库退货管理: the stock-in returns by supplier, period, contract, number,
// note and warehouse, with their lines; 新增 and 修改 open the return entry
// window, 删除 takes a return back out of the books.
class TFormrkthgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormrkthgl(QWidget* parent = nullptr);
    ~TFormrkthgl() override;

    QLineEdit* Edit6;  // 合同号
    QLineEdit* Edit1;  // 退货单号
    QLineEdit* Edit5;  // 备注
    QComboBox* cbck;   // 仓库名称
};

extern TFormrkthgl* Formrkthgl;
