#pragma once
#include "documents/batchform.h"

// The stock-in batch window (入库单批量操作管理): stock-in documents by
// supplier, period, contract, state, operator and warehouse, ticked and
// then given one state or printed together; the hidden 批量删除 takes the
// ticked documents out of the books as the stock-in list's 删除 does.
class TFormrkdztcx : public TBatchForm {
    Q_OBJECT
public:
    explicit TFormrkdztcx(QWidget* parent = nullptr);
    ~TFormrkdztcx() override;

    QPushButton* spSkinButton6;  // 批量删除, hidden

    void spSkinButton6Click();
};

extern TFormrkdztcx* Formrkdztcx;
