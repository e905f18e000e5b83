#pragma once
#include <QDialog>

class QLineEdit;

// The rename dialog of the operator window: Edit1 the code (read-only),
// Edit2 the name; 确定 ends it with Yes, 取消 with No.
class TFormxgxm : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgxm(QWidget* parent = nullptr);
    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
};
