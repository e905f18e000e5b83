#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What sets the income entry apart from the expense entry.
struct IncomeExpenseKind {
    const char* objectName;
    QString caption;       // "新增收入"
    bool income;           // rows of kind 应收款, else 应付款
    const char* amountLabel, *dateLabel, *groupCaption, *codeLabel, *nameLabel;
    const char* codeMessage, *amountMessage;
};

// The entry of money that belongs to no document: each save writes one free
// payment row (the book's list of its kind hears of it), learns its
// description and empties the form for the next entry. The book creates it,
// presses its hidden ini, shows it modally and frees it.
class TIncomeExpenseDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;  // description
    QLineEdit* Edit2;  // amount
    QComboBox* ComboBox5;
    QLineEdit* Edit3;  // date
    QLineEdit* Edit6;  // hand-written number
    QGroupBox* GroupBox1;
    QLineEdit* Edit4;  // counterparty code
    QLineEdit* Edit5;  // name
    QLineEdit* Edit7;  // telephone
    QLineEdit* edjh;   // hidden: the payment number
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *ini;

    void iniClick();     // reset
    void BitBtn1Click(); // 保存
    void BitBtn4Click(); // 选择 a description
    void BitBtn5Click(); // counterparty search
    void BitBtn6Click(); // hidden voucher preview

protected:
    TIncomeExpenseDialog(const IncomeExpenseKind& kind, QWidget* owner);

private:
    IncomeExpenseKind kind_;
};
