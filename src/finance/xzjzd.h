#pragma once
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

// 借支单管理 (the loan-slip dialog): adds slips one after another, or
// changes the one the list handed it (LoanSlipEdit), and previews a slip on
// its template.
class TFormxzjzd : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzjzd(QWidget* owner = nullptr);

    QLineEdit* Edit1;  // 单位名称
    QLineEdit* Edit2;  // 金额
    QLineEdit* Edit3;  // 金额大写
    QLineEdit* Edit4;  // 经办人
    QLineEdit* Edit5;  // 借款人
    QLineEdit* Edit6;  // hidden: the slip's number
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;

    // The date of the slip being changed (a new slip is dated the day it
    // is saved).
    void setSlipDate(const QDate& d) { slipDate_ = d; }

    void BitBtn1Click();  // 保存
    void BitBtn3Click();  // 打印收支单
    void BitBtn4Click();  // 报表设计

private:
    bool checked();
    QDate slipDate() const;
    QDate slipDate_;
};

extern TFormxzjzd* Formxzjzd;
