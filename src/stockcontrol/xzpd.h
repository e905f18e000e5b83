#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// 新增盘点管理: one stock count after the other. The goods come from a stock
// row (选择(库存里选择 ), BitBtn3), from the goods master (选择(商品资料里选择 ),
// BitBtn4, for goods the warehouse does not stock yet) or a typed code of a
// goods item; Edit9 shows the book quantity of the goods in the warehouse
// chosen. 保存 records the count against the stock as it stands at that
// moment, sets the stock to the quantity found (creating the row when the
// warehouse has none) and shows it in the count list behind.
class TFormxzpd : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzpd(QWidget* owner = nullptr);

    QLineEdit* Edit1;   // 商品编号
    QLineEdit* Edit2;   // 商品名称
    QLineEdit* Edit3;   // 规格
    QLineEdit* Edit4;   // 单位
    QLineEdit* Edit9;   // 库存数量 (the book quantity)
    QLineEdit* Edit10;  // 盘点库存后实数量
    QLineEdit* Edit11;  // 备注说明
    QComboBox* cbck;    // 仓库名称
    QPushButton* BitBtn1;  // 保存
    QPushButton* BitBtn2;  // 返回
    QPushButton* BitBtn3;  // 选择(库存里选择 )
    QPushButton* BitBtn4;  // 选择(商品资料里选择 )
    QPushButton* ini;

    void iniClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // 返回, Esc and the close box: a count typed and not saved goes only
    // when the clerk says so.
    void reject() override;

private:
    void clearFields();
    // Edit2 .. Edit4 := the names of the goods whose code is typed.
    void showTypedGoods();
    // Edit9 := the stock of the goods in the warehouse chosen.
    void showBookQuantity();
};

extern TFormxzpd* Formxzpd;
