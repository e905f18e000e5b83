#pragma once
#include "documents/listform.h"

// The stock-in list (入库管理): stock-in documents by supplier, period,
// warehouse, number, note, state and operator, with their lines; 新增 and
// 修改 open the stock-in entry window, 删除 takes a document back out of
// the books, 转入出库单 starts a stock-out document from one.
class TFormrkgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormrkgl(QWidget* parent = nullptr);
    ~TFormrkgl() override;

    QComboBox* cbck;       // 仓库名
    QLineEdit* Edit1;      // 入库单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox2;  // 操作员

    void spSkinButton7Click(const RightHeld& held);  // 转入出库单

protected:
    QString deleteRefusal() override;
};

extern TFormrkgl* Formrkgl;
