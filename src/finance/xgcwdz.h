#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The line editor of a statement line (修改记录): amount, money, debt and
// note; 确定 closes it with 6, 取消 with 7. The caller fills and reads it.
class TFormxgcwdz : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgcwdz(QWidget* owner = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QPushButton *BitBtn1, *BitBtn2;
};
