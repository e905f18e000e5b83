#pragma once
#include <QDialog>

class QLineEdit;

// 提示: the upper limit Edit1 and the lower limit Edit2 typed for the
// limits dialog; 确定 ends it with 6, 取消 with 7.
class TFormkjts : public QDialog {
    Q_OBJECT
public:
    explicit TFormkjts(QWidget* owner = nullptr);

    QLineEdit* Edit1;  // 库存上限
    QLineEdit* Edit2;  // 库存下限

protected:
    // Opens in the upper limit, selected, so the typed limit replaces the
    // one shown.
    void showEvent(QShowEvent* e) override;
};

extern TFormkjts* Formkjts;
