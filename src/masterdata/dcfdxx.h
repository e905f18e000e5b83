#pragma once
#include <QDialog>

class DbGrid;
class QPushButton;

// 分店信息: the branches (warehouses) a branch request is addressed to,
// over qdcfd as its caller filled it. 确定, Enter in the grid and a double
// click close with 6 on the current row; 取消 closes with 7.
class TFormdcfdxx : public QDialog {
    Q_OBJECT
public:
    explicit TFormdcfdxx(QWidget* owner = nullptr);

    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消
    DbGrid* DBGrid1;
};

extern TFormdcfdxx* Formdcfdxx;
