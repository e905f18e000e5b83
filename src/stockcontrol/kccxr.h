#pragma once
#include "documents/listform.h"

class QAction;
class QMenu;

// 库存管理: the stock rows of goods on file with their quantities, values at
// the purchase price and states (rows coloured by state), filtered by goods
// text and warehouse, with the total quantity and value in the status bar.
// From here the shop counts its stock (仓库盘点), sets limits, enters
// opening stock, corrects one row's quantity or opening quantity, deletes a
// row (the grid's menu item N1) and exports the list. The list and its
// totals are queried again after every change made from it.
class TFormkccxr : public TListForm {
    Q_OBJECT
public:
    explicit TFormkccxr(QWidget* parent = nullptr);
    ~TFormkccxr() override;

    QLineEdit* Edit1;      // 商品编号或名称或规格或批号
    QPushButton* BitBtn5;  // >>> beside Edit1
    QComboBox* ComboBox2;  // 仓库名称
    QMenu* PopupMenu1;
    QAction* N1;           // 删除一条记录

    void BitBtn5Click();   // goods search into Edit1
    void BitBtn2Click();   // 仓库盘点
    void BitBtn6Click();   // 库存上限下限设置
    void BitBtn7Click();   // 期初数据录入
    void BitBtn8Click();   // 修改库存数量
    void BitBtn9Click();   // 修改期初库存
    void N1Click();        // 删除一条记录

private:
    // Runs a dialog of the list, then the list's query; the query runs
    // also when the dialog ended with an error.
    void runDialog(const std::function<void()>& show);
    template <class D>
    void openRowDialog(D*& variable, bool opening);
    // Queries the list and returns to the stock row with this id (the
    // first row when it is gone).
    void queryAt(qint64 iid);
};

extern TFormkccxr* Formkccxr;
