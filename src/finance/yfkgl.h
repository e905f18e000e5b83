#pragma once
#include "finance/settlementlist.h"

// 进货应付款管理: money paid against stock-in documents.
class TFormyfkgl : public TSettlementListForm {
    Q_OBJECT
public:
    explicit TFormyfkgl(QWidget* parent = nullptr);
    ~TFormyfkgl() override;

    QLineEdit* Edit1;      // 入库单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox2;  // 操作员
};

extern TFormyfkgl* Formyfkgl;
