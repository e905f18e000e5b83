#pragma once
#include "masterdata/categorywindow.h"

// The goods window (商品管理). Goods that a stored document line or a stock
// row with a quantity names cannot be deleted; deleting goods also deletes
// their picture and their empty stock rows.
class TFormspgl : public TCategoryWindow {
    Q_OBJECT
public:
    explicit TFormspgl(QWidget* parent = nullptr);
    ~TFormspgl() override;

    void BitBtn6Click();  // 全部删除
    void BitBtn7Click();  // 复制新增商品 (hidden)

protected:
    TMasterEditor* createEditor() override;
    TMasterImport* createImport() override;
    void prepareImport(TMasterImport& import) override;
};

extern TFormspgl* Formspgl;
