#pragma once
#include <QDialog>

class QComboBox;

// The branch choice of the operator window: its hidden `ini` fills the list
// with the warehouse names; 确定 ends it with Yes, 取消 with No.
class TFormfdts : public QDialog {
    Q_OBJECT
public:
    explicit TFormfdts(QWidget* parent = nullptr);
    QComboBox* ComboBox1() const { return combo_; }
    void iniClick();

private:
    QComboBox* combo_;
};
