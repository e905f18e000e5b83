#pragma once
#include "masterdata/pickprotocol.h"
#include "masterdata/stocklookup.h"

// The batch picker (生产日期有效期批号查询) over qdcjy: the batch register
// rows of one goods item, whose code the caller puts into the hidden Edit2.
// It can also delete register rows.
class TFormdcjyxx : public TStockLookup {
    Q_OBJECT
public:
    explicit TFormdcjyxx(QWidget* owner = nullptr);

    QLineEdit* Edit2;  // goods code, hidden
    QPushButton* deleteOneButton;
    QPushButton* deleteShownButton;

    void BitBtn3Click() override;  // 查询
    void BitBtn4Click();           // 删除一条
    void BitBtn5Click();           // 批量删除
};

extern TFormdcjyxx* Formdcjyxx;

// The production-date ">>>" of the entry windows and the line-edit dialog:
// the batch register rows of the goods (in production date and batch order
// when `ordered`) in the batch picker, shown also for a single row; on 6
// `take` reads scrq, yxrq and ph of the chosen row. NoRow when the goods have
// no register row: the caller shows the date picker instead.
PickOutcome PickBatch(QWidget* owner, const QString& spbh, bool ordered, const std::function<void(Query&)>& take);
