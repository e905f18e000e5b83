#pragma once
#include <QDialog>

class QLineEdit;

// The password change: old password, new password and its confirmation.
// Confirmed, it leaves them in OldPasswordInput and NewPasswordInput.
class Tmmlr1_fm : public QDialog {
    Q_OBJECT
public:
    explicit Tmmlr1_fm(QWidget* parent = nullptr);
    void BitBtn1Click();

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
};
