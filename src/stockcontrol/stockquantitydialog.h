#pragma once
#include <QDialog>
#include <functional>

struct GoodsItem;

class QGridLayout;
class QLineEdit;
class QPushButton;

// The shape of the stock list's quantity dialogs: the goods code Edit1 with
// its name Edit2, model Edit3 and unit Edit4 (read-only), a warehouse, the
// quantity Edit6, 保存 (BitBtn1), 返回 (BitBtn2, closes) and the hidden ini
// that clears the fields before the caller fills them. The stock list
// behind hears of a save itself (dd_kcb); `afterSave` is what else it shows
// after one.
class TStockQuantityDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;  // 商品编号
    QLineEdit* Edit2;  // 商品名称
    QLineEdit* Edit3;  // 规格
    QLineEdit* Edit4;  // 单位
    QLineEdit* Edit6;  // the quantity
    QPushButton* BitBtn1;  // 保存
    QPushButton* BitBtn2;  // 返回
    QPushButton* ini;

    // What the caller shows after a save, besides the stored change its
    // list hears of (its totals, the row it stands on).
    std::function<void()> afterSave;

    virtual void iniClick();
    virtual void BitBtn1Click() = 0;

protected:
    TStockQuantityDialog(const char* objectName, const char* caption, const char* quantityLabel, QWidget* owner);
    // The warehouse field, in the row below the goods.
    void setWarehouseField(QWidget* field);
    // Puts a widget right of the goods code (a choice button).
    void addBesideCode(QWidget* w);
    void showSaved();
    // The goods' code, name, model and unit into Edit1 to Edit4.
    void showGoods(const GoodsItem& goods);
    // The field's text is empty: says `message` and puts the focus there.
    bool refuseEmpty(QLineEdit* field, const char* message);

private:
    QGridLayout* grid_;
};
