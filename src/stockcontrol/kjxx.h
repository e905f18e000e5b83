#pragma once
#include <QDialog>

class DbGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

// 库存上下线设置: the upper and lower limits of stock rows, on the stock
// list's query qkcr (the list behind shows these rows while the dialog is
// open). Rows are ticked in the grid's 选择 column (stored in dd_kcb.sfxz)
// or all at once with 全选; 单个设置库存上下限 sets the limits of the current
// ticked row, 批量设置库存上下限 those of every ticked row, each with the
// state its quantity has against them. Every 查询 clears all ticks.
class TFormkjxx : public QDialog {
    Q_OBJECT
public:
    explicit TFormkjxx(QWidget* owner = nullptr);

    QLineEdit* Edit1;       // 商品编号或名称或型号
    QPushButton* BitBtn1;   // 查询
    QPushButton* BitBtn2;   // 单个设置库存上下限
    QPushButton* BitBtn3;   // 批量设置库存上下限
    QPushButton* BitBtn4;   // 返回
    QCheckBox* CheckBox1;   // 全选
    DbGrid* DBGrid1;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool hasRows() const;
    // Asks for the limits, starting from the current row's; false when
    // cancelled. A limit that is empty, no number or below zero, or a
    // lower limit above the upper one, stops here.
    bool askLimits(double& sx, double& xx);
    bool shown_ = false;
};

extern TFormkjxx* Formkjxx;
