#pragma once
#include <QDialog>

#include <functional>

class QLineEdit;

// The password change: old password, new password and its confirmation.
// Confirmed, it leaves them in OldPasswordInput and NewPasswordInput.
// Given a check of the old password, a wrong one keeps the dialog open with
// what was typed, the old password selected for typing again.
class Tmmlr1_fm : public QDialog {
    Q_OBJECT
public:
    explicit Tmmlr1_fm(QWidget* parent = nullptr, std::function<bool(const QString&)> oldPasswordMatches = {});
    void BitBtn1Click();

private:
    std::function<bool(const QString&)> oldPasswordMatches_;
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
};
