#pragma once
#include "documents/statementform.h"

// The per-customer stock-out statement (出库对帐单管理): the stock-out lines
// of a period by customer, salesperson, contract, number, operator and
// warehouse, printed as one statement per customer.
class TFormckddgl : public TStatementForm {
    Q_OBJECT
public:
    explicit TFormckddgl(QWidget* parent = nullptr);
    ~TFormckddgl() override;

    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1;      // 出库单号
    QComboBox* ComboBox1;  // 业务员
    QComboBox* ComboBox2;  // 操作员
    QComboBox* cbck;       // 仓库名
};

extern TFormckddgl* Formckddgl;
