#pragma once
#include "documents/statementform.h"

// 入库对帐管理: the stock-in lines received from suppliers over a period,
// with their total quantity and amount, printed as one reconciliation
// statement per supplier.
class TFormcgddgl : public TStatementForm {
    Q_OBJECT
public:
    explicit TFormcgddgl(QWidget* parent = nullptr);
    ~TFormcgddgl() override;

    QLineEdit* Edit1;      // 入库单号
    QComboBox* ComboBox2;  // 操作员
    QComboBox* cbck;       // 仓库名
    QComboBox* ComboBox1;  // 业务员
};

extern TFormcgddgl* Formcgddgl;
