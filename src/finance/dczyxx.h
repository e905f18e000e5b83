#pragma once
#include "masterdata/masterdata.h"

class QLineEdit;

// 摘要信息查询: the description picker over qcwzy, which its caller
// filled; it searches and deletes within the same list.
class TFormdczyxx : public TPickerDialog {
    Q_OBJECT
public:
    explicit TFormdczyxx(QWidget* owner = nullptr);

    QLineEdit* Edit1;
    QPushButton* spSkinButton1;  // 查询
    QPushButton* BitBtn3;        // 删除

    void spSkinButton1Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
};

extern TFormdczyxx* Formdczyxx;
