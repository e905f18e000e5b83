#pragma once
#include "windowkit/mdiform.h"

class DbGrid;
class QComboBox;
class QLineEdit;

// The warehouse window: warehouses (which are also the branches) are added
// and deleted here, never edited. Everything else refers to a warehouse by
// its name, so deleting a row leaves stock and documents under that name.
class TFormckmcgl : public MdiForm {
    Q_OBJECT
public:
    explicit TFormckmcgl(QWidget* parent = nullptr);
    ~TFormckmcgl() override;

    void FormShow() override;
    void BitBtn1Click();  // 保存
    void BitBtn3Click();  // 刷新所有记录
    void BitBtn4Click();  // 删除

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void openList();

    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QComboBox* comboBox1_;
    DbGrid* grid_;
};

extern TFormckmcgl* Formckmcgl;
