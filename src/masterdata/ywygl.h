#pragma once
#include "windowkit/mdiform.h"

class DbGrid;
class QLineEdit;

// The salespersons window: the names that the documents offer in their
// salesperson box, searched by the start of a name or phone, and kept
// through the editor TFormxzywy.
class TFormywygl : public MdiForm {
    Q_OBJECT
public:
    explicit TFormywygl(QWidget* parent = nullptr);
    ~TFormywygl() override;

    void FormShow() override;
    void BitBtn1Click();  // 查询
    void BitBtn2Click();  // 新增
    void BitBtn3Click();  // 修改
    void BitBtn4Click();  // 删除
    void BitBtn5Click();  // 导出Excel
    void BitBtn6Click();  // 返回

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* edit1_;
    DbGrid* grid_;
};

extern TFormywygl* Formywygl;
