#pragma once
#include "documents/fileslistform.h"
#include "masterdata/masterdata.h"

// 出库单管理: stock-out documents by customer, period, warehouse, number,
// note, state, salesperson and operator, with their lines and attached
// files; 新增 and 修改 open the stock-out entry window, 删除 takes a
// document out of the books with its payments and files.
class TFormckgl : public TFilesListForm {
    Q_OBJECT
public:
    explicit TFormckgl(QWidget* parent = nullptr);
    ~TFormckgl() override;

    QComboBox* cbck;       // 仓库名
    QLineEdit* Edit1;      // 出库单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox3;  // 业务员
    QComboBox* ComboBox2;  // 操作员

    void spSkinButton10Click();
    void spSkinButton11Click();
    void spSkinButton12Click();
    void spSkinButton13Click();

protected:
    QString deleteRefusal() override;
};

extern TFormckgl* Formckgl;
