#pragma once
#include "windowkit/mdiform.h"

class DbGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// 借支单管理: the loan slips of a period for a borrower, with their count
// and total; adds, changes, deletes (for operators who may) and exports.
class TFormjzddy : public MdiForm {
    Q_OBJECT
public:
    explicit TFormjzddy(QWidget* parent = nullptr);
    ~TFormjzddy() override;

    QLineEdit *Edit1, *Edit2, *Edit3;  // borrower, from, to
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8;
    DbGrid* DBGrid1;
    QStatusBar* sb1;
    QString panelText(int panel) const;

    void FormShow() override;
    void BitBtn1Click();  // 查询
    void BitBtn2Click();  // 新增
    void BitBtn6Click();  // 修改
    void BitBtn3Click();  // 删除
    void BitBtn4Click();  // 导出Excel

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool hasRows() const;
    QLabel* panels_[2] = {};
};

extern TFormjzddy* Formjzddy;
