#pragma once
#include "masterdata/picker.h"

#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLineEdit;

// A grid column of a picker.
GridColumn PickerColumn(const char* field, const char* title, int width, const char* format = nullptr);

// The shape of the pickers over the stock table and the batch register: a
// band "查询条件" with the search text Edit1, the picker's own fields and the
// buttons 确定 (result 6), 取消 (7) and 查询 (BitBtn3), over a read-only grid
// that shows what the caller loaded until 查询 searches again.
class TStockLookup : public TPickerDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QPushButton* searchButton;

    virtual void BitBtn3Click() = 0;  // 查询

protected:
    TStockLookup(const PickerLayout& shape, const char* searchLabel, QWidget* owner);
    // A labelled field of the band, placed before the buttons.
    void addToBand(QWidget* field, const char* label = nullptr);
    // The band's 仓库名称 box (filled by FillWarehouseChoices when shown).
    QComboBox* addWarehouseBox(const char* name);
    // Narrows q's statement to the warehouse the box shows; "所有" keeps
    // every warehouse, an empty box only rows without a warehouse name.
    static void filterWarehouse(Query& q, const QComboBox* box);
    // Places the buttons (the picker's own ones after 查询) and the grid;
    // the last step of each picker's constructor.
    void finishLayout(std::initializer_list<QPushButton*> extra = {});
    void FormShow() override;  // the grid gets the focus

private:
    QHBoxLayout* band_;
};
