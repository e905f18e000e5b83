#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The password input of the operator window's save: the caller sets Label2
// and reads Edit1 when the dialog was confirmed.
class TDialogfm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogfm(QWidget* parent = nullptr);
    QLabel* Label2() const { return label2_; }
    QLineEdit* Edit1() const { return edit1_; }

private:
    QLabel* label2_;
    QLineEdit* edit1_;
};
