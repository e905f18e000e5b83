#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The search prompt of the master windows: the caller sets Label1 and
// reads Edit1; 查询 ends it with 6, 取消 with 7.
class TFormspcxts : public QDialog {
    Q_OBJECT
public:
    explicit TFormspcxts(QWidget* parent = nullptr);
    QLabel* Label1;
    QLineEdit* Edit1;
};

extern TFormspcxts* Formspcxts;
