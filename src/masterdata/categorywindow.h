#pragma once
#include "windowkit/mdiform.h"
#include "masterdata/categorylabels.h"
#include "masterdata/data/masterkind.h"
#include "masterdata/mastersearch.h"
#include "platform/ui/dbgrid.h"

#include <vector>

class CategoryTree;
class QAction;
class QPushButton;
class TMasterEditor;
class TMasterImport;

// What the top bar buttons of a category window do.
enum class WindowCommand { New, Modify, Delete, Export, Import, Search, Close, Expand, Collapse, Own };

struct WindowButton {
    const char* name;  // BitBtn9
    QString caption;
    WindowCommand command;
};

// Everything that tells the customer, supplier and goods windows apart.
struct CategoryWindowLayout {
    const char* objectName;
    QString caption;
    const MasterKind* kind = nullptr;
    QString noun;                // "客户", in the delete refusal
    Query* query = nullptr;      // the grid query (qkhcx)
    DataSource* source = nullptr;
    std::vector<GridColumn> columns;
    std::vector<WindowButton> buttons;  // the top bar, in order
    int treeWidth = 321;
    bool treeHint = true;               // "鼠标右键有新增修改功能"
    QString deleteRowCaption;           // the grid menu's N3
    bool deleteRowItem = true;          // false: N3 is hidden and does nothing
    QString noCategoryForNew;           // 新增 without a chosen category
    QString noCategoryForImport;        // 导入 without a chosen category (empty: no check)
    QString searchPrompt;
    SearchColumns search;
};

// The master window: the category tree on the left (add, rename and delete
// categories; a click filters the grid), the grid of the master rows on the
// right, and the top bar with new, modify, delete, export, import, search,
// expand, collapse and close. New and modify go through the window's editor,
// import through its import dialog. The mouse wheel over the grid moves it
// one row per notch.
class TCategoryWindow : public MdiForm {
    Q_OBJECT
public:
    explicit TCategoryWindow(const CategoryWindowLayout& shape, QWidget* parent = nullptr);
    ~TCategoryWindow() override;

    const CategoryWindowLayout& shape() const { return shape_; }
    DbGrid* grid() const { return grid_; }
    CategoryTree* tree() const { return tree_; }
    CategoryLabels labels;  // the chosen category (hidden panel Panel2)

    void FormShow() override;
    // Tree and grid handlers, the same in every category window.
    void tree1Change();
    void tree1Click();
    void N4Click();  // 新增同级类别
    void N5Click();  // 新增下一级类别
    void N2Click();  // 删除类别
    void N7Click();  // 编辑类别
    void N3Click();  // delete the grid's current row
    void dbgrid3CellClick();
    void Timer1Timer();
    // The top bar's commands.
    void NewClick();
    void ModifyClick();
    void ExportClick();
    void ImportClick();
    void SearchClick();
    void ExpandClick();
    void CollapseClick();

    QPushButton* button(WindowCommand command) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    // The editor of the window's rows (owner: the window).
    virtual TMasterEditor* createEditor() = 0;
    // The import dialog, or nullptr when the window has none.
    virtual TMasterImport* createImport() { return nullptr; }
    // Fills the editor for a modification of the current row.
    virtual void loadForModify(TMasterEditor& editor);
    // Hands the import dialog its category (the chosen one).
    virtual void prepareImport(TMasterImport& import);
    bool rowsShown() const;
    Query& query() const { return *shape_.query; }

private:
    void addCategory(bool child);

    CategoryWindowLayout shape_;
    CategoryTree* tree_;
    DbGrid* grid_;
};
