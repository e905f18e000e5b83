#pragma once
#include "masterdata/pickprotocol.h"
#include "masterdata/stocklookup.h"

#include <functional>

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

    // Keeps the picker to the stock of warehouse `ckmc` (empty: every
    // warehouse, "所有" first): its warehouse box shows that one and cannot
    // be changed, so 查询 searches only there.
    void keepToWarehouse(const QString& ckmc) { warehouse_ = ckmc; }

    void BitBtn3Click() override;

protected:
    void FormShow() override;

private:
    QString warehouse_;
};

// The stock picker of a document that takes stock out of warehouse `ckmc`:
// qdckc filled with the stock rows that match the caller's `filter` (a
// " and (...)" part with its `params`), of that warehouse alone when one is
// named and of every warehouse when none is, shown for any number of rows
// and kept to the same warehouse; `take` reads the row chosen. `prepare`
// (if any) sees the picker before it opens.
PickOutcome PickStockRowOf(QWidget* owner, const QString& ckmc, const QString& filter, QVariantMap params,
                           const std::function<void(Query&)>& take,
                           const std::function<void(TFormdckcxx&)>& prepare = {});

extern TFormdckcxx* Formdckcxx;
