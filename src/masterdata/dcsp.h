#pragma once
#include "masterdata/stocklookup.h"

class QComboBox;

// The stock-row picker (商品信息) over qdcsp: rows of the stock table alone,
// for the stock count.
class TFormdcsp : public TStockLookup {
    Q_OBJECT
public:
    explicit TFormdcsp(QWidget* owner = nullptr);

    QComboBox* ComboBox2;  // 仓库名称, editable

    void BitBtn3Click() override;

protected:
    void FormShow() override;
};

extern TFormdcsp* Formdcsp;
