#pragma once
#include <QDialog>

class DbGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The grid's find dialog: the text, where and how to look; 查找下一个 moves
// the grid to the next match and leaves the dialog open.
class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(DbGrid* grid);

    void FindNextClick();

private:
    DbGrid* grid_;
    QLineEdit* text_;
    QComboBox* scope_;
    QComboBox* match_;
    QComboBox* direction_;
    QCheckBox* case_;
    QPushButton* next_;
};
