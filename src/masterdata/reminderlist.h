#pragma once
#include "windowkit/mdiform.h"

class DataSource;
class DbGrid;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class Query;

// The shape of the two lists behind the main window's reminders (expiry and
// birthdays): a filter band with the list's own fields and the branch box
// ComboBox2, the buttons 查询, 导出Excel and 返回, and a grid over the list's
// query. The main window loads the query before it opens the list, so the
// list runs none of its own when it is shown.
class ReminderListForm : public MdiForm {
    Q_OBJECT
public:
    void FormShow() override;        // fills the branch box
    virtual void BitBtn38Click() = 0; // 查询
    virtual void BitBtn1Click() = 0;  // 导出Excel
    void BitBtn2Click();              // 返回

protected:
    ReminderListForm(const char* name, const char* caption, Query& query, DataSource& source, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

    // The filter band's fields, left to right, then the buttons.
    void addLabel(const char* text, const char* name);
    QLineEdit* addEdit(const char* name, int width);
    void addBranchBox();
    void addButtons();

    // The branch chosen, or empty for "所有".
    bool allBranches() const;
    QString branch() const;

    Query& query_;
    DbGrid* grid_;
    QComboBox* comboBox2_ = nullptr;

private:
    QHBoxLayout* filter_;
};
