#pragma once
#include <QDialog>

class QLineEdit;

// The rename dialog: the new text in Edit1; 确定 ends it with 6, 取消 with 7.
class TFormxgt : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgt(QWidget* parent = nullptr);
    QLineEdit* Edit1;
};

extern TFormxgt* Formxgt;
