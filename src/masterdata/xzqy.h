#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The category name dialog of the category windows: the parent's and the
// sibling's caption for orientation, the new category's name in Edit1;
// 确定 ends it with 6, 返回 with 7.
class TFormxzqy : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzqy(QWidget* parent = nullptr);
    QLabel* lblParentCaption;
    QLabel* lblNodeCaption;
    QLineEdit* Edit1;
};

extern TFormxzqy* Formxzqy;
