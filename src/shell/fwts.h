#pragma once
#include <QDialog>

class QComboBox;

// The data scope choice of the operator window: 确定 ends it with Yes,
// 取消 with No.
class TFormfwts : public QDialog {
    Q_OBJECT
public:
    explicit TFormfwts(QWidget* parent = nullptr);
    QComboBox* ComboBox1() const { return combo_; }

private:
    QComboBox* combo_;
};
