#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login dialog, shown once by the main window's login timer. A
// successful login sets LoginSucceeded and the operator's shared values,
// enables the granted menu items and does the start-of-day steps.
class Tloginfm : public QDialog {
    Q_OBJECT
public:
    explicit Tloginfm(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click();  // the login
    void BitBtn2Click();  // exit: closes the dialog, the program then ends

protected:
    void showEvent(QShowEvent* e) override;

private:
    void startOfDay();

    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QTimer* timer1_;
};
