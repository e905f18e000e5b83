#pragma once
#include "stockcontrol/stockquantitydialog.h"

class QComboBox;

// 期初数据输入: the opening stock of a goods item in a warehouse, one entry
// after the other. The goods come from the goods picker (选择商品资料,
// BitBtn3) or a typed code of a goods item; 保存 sets both the current and
// the opening quantity of its row in the warehouse chosen from cbck, or
// creates the row with them, says which it did and clears the fields for
// the next entry.
class TFormsrqcsj : public TStockQuantityDialog {
    Q_OBJECT
public:
    explicit TFormsrqcsj(QWidget* owner = nullptr);

    QComboBox* cbck;        // 仓库名称
    QPushButton* BitBtn3;   // 选择商品资料

    void iniClick() override;  // also fills the warehouse list
    void BitBtn1Click() override;
    void BitBtn3Click();

private:
    void clearEntry();
};

extern TFormsrqcsj* Formsrqcsj;
