#pragma once
#include "documents/summaryform.h"

// 结算方式统计: the sales amount per payment method, net of returns.
class TFormskfstj : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormskfstj(QWidget* parent = nullptr);
    ~TFormskfstj() override;

    QComboBox* ComboBox1;  // 结算方式

protected:
    void prepareConditions() override;
    void buildStatement(Query& q) override;
};

extern TFormskfstj* Formskfstj;
