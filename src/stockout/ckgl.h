#pragma once
#include "documents/listform.h"

// 出库单管理: stock-out documents by customer, period, warehouse, number,
// note, state, salesperson and operator, with their lines and attached
// files; 新增 and 修改 open the stock-out entry window, 删除 takes a
// document out of the books with its payments and files.
class TFormckgl : public TListForm {
    Q_OBJECT
public:
    explicit TFormckgl(QWidget* parent = nullptr);
    ~TFormckgl() override;

    QComboBox* cbck;       // 仓库名
    QLineEdit* Edit1;      // 出库单号
    QLineEdit* Edit5;      // 备注
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox3;  // 业务员
    QComboBox* ComboBox2;  // 操作员
    DbGrid* DBGrid1;       // the current document's attached files
    QPushButton* spSkinButton10;  // 添加文件
    QPushButton* spSkinButton11;  // 删除文件
    QPushButton* spSkinButton12;  // 下载文件
    QPushButton* spSkinButton13;  // 打开文件所在目录 (hidden)

    void spSkinButton10Click();
    void spSkinButton11Click();
    void spSkinButton12Click();
    void spSkinButton13Click();

protected:
    void showLines() override;  // the lines and the files of the current document
    QString deleteRefusal() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showFiles(const QString& xsdh);
    bool hasFiles() const;
};

extern TFormckgl* Formckgl;
