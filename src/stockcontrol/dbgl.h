#pragma once
#include "documents/listform.h"

// 调拨管理: the transfers of a period (from seven days back) with the lines
// of the one clicked; 新增 and 修改 open the transfer entry window, 删除
// takes a transfer back out of the books, 导出Excel exports the list. The
// operator box filters the transfers saved under an operator's name.
class TFormdbgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormdbgl(QWidget* parent = nullptr);
    ~TFormdbgl() override;

    QComboBox* ComboBox2;  // 操作员
};

extern TFormdbgl* Formdbgl;
