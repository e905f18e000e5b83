#pragma once
#include "documents/batchform.h"

// The stock-out batch window (出库单批量操作管理): stock-out documents by
// customer, period, contract, number, state, operator and warehouse, ticked
// and then given one state or printed together.
class TFormckdztcx : public TBatchForm {
    Q_OBJECT
public:
    explicit TFormckdztcx(QWidget* parent = nullptr);
    ~TFormckdztcx() override;
};

extern TFormckdztcx* Formckdztcx;
