#pragma once
#include "documents/listform.h"

// 报损管理: write-offs by number, period, warehouse, note and operator with
// their totals and the lines of the one clicked; 新增 and 修改 open the
// write-off entry window, 删除 gives the stock back and deletes the
// write-off, 导出Excel exports the list. An emptied warehouse box means
// every warehouse.
class TFormbsgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormbsgl(QWidget* parent = nullptr);
    ~TFormbsgl() override;

    QLineEdit* Edit1;      // 报损单号
    QComboBox* cbck;       // 仓库名
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox2;  // 操作员
};

extern TFormbsgl* Formbsgl;
