#pragma once
#include "masterdata/categorylabels.h"
#include "masterdata/data/masterkind.h"
#include "masterdata/picker.h"
#include "masterdata/mastersearch.h"

class CategoryTree;
class FlowLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class TMasterEditor;

// What tells the customer, supplier and goods pickers apart.
struct CategoryPickerLayout {
    PickerLayout picker;
    const MasterKind* kind = nullptr;
    QString searchLabel;            // Label1
    SearchColumns search;              // 查询 over Edit1
    const char* searchName = "BitBtn3";
    const char* newName = "BitBtn4";
    const char* modifyName = "BitBtn5";
    const char* expandName = "BitBtn8";
    const char* collapseName = "BitBtn9";
    QString noCategoryForNew;       // 新增 without a chosen category
};

// A picker over a master table kept in a category tree: the tree narrows
// the rows to a category, 查询 searches by the typed text, and 新增/修改
// (hidden unless the caller shows them) go through the master editor,
// whose save reopens the picker's query.
class TCategoryPicker : public TPickerDialog {
    Q_OBJECT
public:
    TCategoryPicker(const CategoryPickerLayout& shape, QWidget* owner);
    ~TCategoryPicker() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* searchButton;
    QPushButton* newButton;
    QPushButton* modifyButton;
    QPushButton* expandButton;
    QPushButton* collapseButton;
    CategoryLabels labels;
    CategoryTree* tree() const { return tree_; }

    void tree1Change();
    void tree1Click();
    virtual void SearchClick();
    void NewClick();
    void ModifyClick();
    void ExpandClick();
    void CollapseClick();

protected:
    void FormShow() override;
    virtual TMasterEditor* createEditor() = 0;
    // The row of search, choose and command buttons above the grid.
    FlowLayout* topRow() const { return topRow_; }

private:
    FlowLayout* topRow_;
    CategoryPickerLayout shape_;
    CategoryTree* tree_;
};
