#pragma once
#include "masterdata/stocklookup.h"

class QComboBox;
class QRadioButton;

// The statement parts with which callers fill qdckc before they show the
// stock picker: the column list with the join of goods and stock, and the
// order. Between them a caller puts its own " and (...)" filter.
QString StockPickerSelect();
QString StockPickerOrder();

// The stock picker (商品资料查询) over qdckc: stock rows joined with their
// goods, in single pieces. Its callers show it for any number of rows.
class TFormdckcxx : public TStockLookup {
    Q_OBJECT
public:
    explicit TFormdckcxx(QWidget* owner = nullptr);

    QComboBox* ComboBox1;  // 仓库名称
    QRadioButton* rb1;     // 单个, never shown: callers always find it chosen
    QRadioButton* rb2;     // 整箱

    void BitBtn3Click() override;

protected:
    void FormShow() override;
};

extern TFormdckcxx* Formdckcxx;
