#pragma once
#include "masterdata/listform.h"

// The line queries: one grid of stored lines (DBGrid2) with its footer
// sums and no line grid below it; 查询, 导出Excel through the export dialog
// and 返回. A click on a line chooses no document.
class TLineQueryForm : public TListForm {
    Q_OBJECT
public:
    void spSkinButton2Click();  // 导出Excel

protected:
    TLineQueryForm(const ListSpec& spec, QWidget* parent);
    void addQueryButtons();
    void exportList() override;
};
