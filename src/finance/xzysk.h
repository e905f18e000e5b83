#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The receipt and payment dialog: one amount of money against one
// stock-out (receivable) or stock-in (payable) document. Its caller fills
// every field and sets the texts that tell the two apart (the name label
// "客户名称" for receipts, the caption "新增应付款管理" for the payment
// voucher), shows it modally and frees it.
class TFormxzysk : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzysk(QWidget* owner = nullptr);

    QLabel *Label1, *Label2, *Label5, *Label8, *Label9;
    QLineEdit* Edit1;   // document number
    QLineEdit* Edit12;  // document total
    QLineEdit* Edit4;   // outstanding
    QLineEdit* Edit5;   // paid
    QLineEdit* Edit3;   // counterparty code
    QLineEdit* Edit2;   // counterparty name
    QLineEdit* Edit11;  // telephone
    QLineEdit* Edit6;   // payment number
    QLineEdit* Edit7;   // contract number
    QComboBox* ComboBox5;  // settlement method
    QLineEdit* Edit9;   // amount of this receipt or payment
    QLineEdit* Edit8;   // description
    QLineEdit* Edit10;  // date
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QPushButton *spSkinButton1, *spSkinButton2, *spSkinButton3;

    bool receivable() const;  // by the name label
    bool saved() const { return saved_; }

    void BitBtn2Click();        // 结清
    void BitBtn4Click();        // 选择 a description
    void spSkinButton1Click();  // 保存
    void spSkinButton3Click();  // 打印预览
    void BitBtn3Click();        // the voucher print of the save

protected:
    void showEvent(QShowEvent* e) override;

private:
    void voucher(bool preview);
    bool saved_ = false;
    bool shown_ = false;
};
