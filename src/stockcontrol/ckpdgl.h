#pragma once
#include <QDialog>

class DbGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// 仓库盘点管理: the saved stock counts (dd_ckpdb) by goods text, count date
// and warehouse, on qpdcx; 盘点数据新增 opens the count entry, 删除盘点记录
// deletes a count and gives its difference back to the stock, 导出Excel
// exports the list. It opens on today's counts in the operator's branch.
class TFormckpdgl : public QDialog {
    Q_OBJECT
public:
    explicit TFormckpdgl(QWidget* owner = nullptr);

    QLineEdit* Edit1;      // 商品编号或名称
    QLineEdit* Edit2;      // 盘点日期从
    QLineEdit* Edit3;      // 到
    QComboBox* ComboBox2;  // 仓库名称
    QPushButton* BitBtn1;  // 查询
    QPushButton* BitBtn2;  // 盘点数据新增
    QPushButton* BitBtn3;  // 删除盘点记录
    QPushButton* BitBtn7;  // 导出Excel
    QPushButton* BitBtn4;  // 返回
    DbGrid* DBGrid2;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn7Click();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;  // closes qpdcx

private:
    bool shown_ = false;
};

extern TFormckpdgl* Formckpdgl;
