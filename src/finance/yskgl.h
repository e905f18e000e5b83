#pragma once
#include "finance/settlementlist.h"

// 应收款管理: money received against stock-out documents.
class TFormyskgl : public TSettlementListForm {
    Q_OBJECT
public:
    explicit TFormyskgl(QWidget* parent = nullptr);
    ~TFormyskgl() override;

    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 出库单号
    QComboBox* ComboBox1;  // 业务员
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox2;  // 操作员
};

extern TFormyskgl* Formyskgl;
