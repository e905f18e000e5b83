#pragma once
#include "masterdata/masterdata.h"
#include "documents/fileslistform.h"

// 采购管理 (opened as 申请单管理): purchase orders and branch requests by
// supplier or branch, period, note, contract, sales order, state, kind and
// operator, with their lines and attached files. 新增 starts a document of
// the kind PurchaseDocKind holds, 修改 opens the current one, 删除 takes it
// out with its payments and files; the hidden 采购单转入入库单 turns the
// current document into a new stock-in document.
class TFormcggl : public TFilesListForm {
    Q_OBJECT
public:
    explicit TFormcggl(QWidget* parent = nullptr);
    ~TFormcggl() override;

    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 订单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox3;  // 单据类型
    QComboBox* ComboBox2;  // 操作员
    QPushButton* spSkinButton7;  // 采购单转入入库单 (hidden)

    void spSkinButton7Click(const RightHeld& held);
    void ComboBox3Change();

protected:
    void openNew() override;
};

extern TFormcggl* Formcggl;
