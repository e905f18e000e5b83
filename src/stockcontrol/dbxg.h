#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// 调拨修改: changes one line of the transfer being entered (unit and
// quantity). The transfer window fills it, shows it and reads it back
// (TFormxzdb::editCurrentLine); 确定 closes it only on a quantity that
// is a number.
class TFormdbxg : public QDialog {
    Q_OBJECT
public:
    explicit TFormdbxg(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* Edit6;      // goods code
    QLineEdit* Edit7;      // goods name
    QLineEdit* Edit8;      // model
    QComboBox* ComboBox1;  // unit
    QLineEdit* Edit12;     // quantity
    // Carried through unseen: maker, production and expiry date, batch.
    QLineEdit* Edit15;
    QLineEdit* Edit2;
    QPushButton* BitBtn14;
    QLineEdit* eyxrq;
    QLineEdit* eph;
    QLineEdit* Edit1;      // unused
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;  // 确定: 6
    QPushButton* BitBtn2;  // 取消: 7

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
};

extern TFormdbxg* Formdbxg;
