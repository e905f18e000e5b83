#pragma once
#include "platform/ui/dbgrid.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;

// What a picker shows and how its buttons are named.
struct PickerLayout {
    const char* objectName;
    QString caption;
    DataSource* source = nullptr;  // over the query its caller filled
    std::vector<GridColumn> columns;  // after the tick column; only checkbox columns can be changed
    const char* gridName = "dbgrid3";
    const char* chooseName = "BitBtn1";  // 选择: result 6
    const char* chooseCaption = "选择";
    const char* cancelName = "BitBtn2";  // 取消: result 7
    // A yes/no column of the table ticked to choose several rows, with an
    // optional 全选 box.
    QString tickField;
    const char* selectAllName = nullptr;
    // Stores the tick, or the mark of another checkbox column, that the
    // clerk gave rows of the query (their numbers in the grid): a data
    // function of the table's subsystem, at once. The picker writes nothing.
    std::function<void(Query& q, const std::vector<int>& rows, const QString& field, bool on)> storeTicks;
};

// The modal lookup dialog over a shared query of the data module: the grid
// (dbgrid3 unless the picker names another) shows what the caller loaded; 选择, Enter or a double click in the
// grid end it with 6 on the current row (with ticks: Enter takes the rows
// ticked, and ticks the current row when none of those shown is), 取消 with 7. The caller reads the chosen row from the same
// query afterwards (see PickFromQuery). The mouse wheel over the grid moves
// it one row per notch.
class TPickerDialog : public QDialog {
    Q_OBJECT
public:
    TPickerDialog(const PickerLayout& shape, QWidget* owner);

    DbGrid* dbgrid3;
    QPushButton* chooseButton;
    QPushButton* cancelButton;
    QCheckBox* selectAll = nullptr;  // only with ticks

    Query* query() const;
    bool hasTicks() const { return !shape_.tickField.isEmpty(); }

    virtual void ChooseClick();  // result 6
    void CancelClick();          // result 7
    void SelectAllClick();       // every loaded row ticked or cleared as the box says
    void dbgrid3KeyPress(QKeyEvent* e, bool* handled);
    void dbgrid3DblClick();

protected:
    void showEvent(QShowEvent* e) override;
    // The show handler: runs once, when the picker is first shown.
    virtual void FormShow() {}
    // Ticks or clears rows of the grid (a checkbox column's field) through
    // storeTicks, and shows them as stored.
    void setTicks(const std::vector<int>& rows, const QString& field, bool on);
    // Some row the picker shows is ticked.
    bool anyTicked() const;

private:
    PickerLayout shape_;
    bool shown_ = false;
};
