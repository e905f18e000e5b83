/*
 * Builds the MDI window for one master table kept in a category tree, from a CategoryWindowLayout
 * that names its buttons, grid columns, messages and search. A button bar and two context menus
 * route the commands. The CategoryTree keeps the hidden labels in step with the selection and
 * filters the grid's query by category, while the globals SelectedCategory and SelectedCode hold
 * the chosen category and the last clicked code. Category edits go through TTreeUtils; row edits
 * go through the windows from createEditor() and createImport(), and through DeleteMasterRow.
 * FormShow loads the tree and opens every row of the table.
 */
#include "masterdata/categorywindow.h"
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "core/sharedglobals.h"
#include "masterdata/treeutils.h"
#include "masterdata/categorytree.h"
#include "masterdata/data/masterrows.h"
#include "windowkit/heldmodal.h"
#include "masterdata/mastereditor.h"
#include "masterdata/masterimport.h"
#include "masterdata/spcxts.h"
#include "masterdata/xgt.h"
#include "masterdata/xzqy.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString NoRegion = QStringLiteral("请先选择一个区域!");
const QString EmptyCategoryName = QStringLiteral("类别名称不能为空！");

QAction* menuItem(QMenu* menu, const char* name, const QString& caption)
{
    // A caption of "-" adds a separator instead of an item; either way the action gets the object
    // name.
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}
} // namespace

TCategoryWindow::TCategoryWindow(const CategoryWindowLayout& shape, QWidget* parent) : MdiForm(parent), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);

    // The buttons wrap onto a second row in a narrower window.
    auto* bar = named(new QGroupBox(this), "GroupBox1");
    auto* barRow = new FlowLayout(bar);
    barRow->setContentsMargins(8, 6, 8, 6);
    // Each layout button is connected by its command. Own buttons get no connection here, and
    // Delete shares N3Click with the grid menu's N3.
    for (const WindowButton& b : shape_.buttons) {
        auto* button = named(new QPushButton(b.caption, bar), b.name);
        button->setMinimumWidth(86);
        button->setMinimumHeight(30);
        barRow->addWidget(button);
        switch (b.command) {
        case WindowCommand::New: connect(button, &QPushButton::clicked, this, &TCategoryWindow::NewClick); break;
        case WindowCommand::Modify: connect(button, &QPushButton::clicked, this, &TCategoryWindow::ModifyClick); break;
        case WindowCommand::Delete: connect(button, &QPushButton::clicked, this, &TCategoryWindow::N3Click); break;
        case WindowCommand::Export: connect(button, &QPushButton::clicked, this, &TCategoryWindow::ExportClick); break;
        case WindowCommand::Import: connect(button, &QPushButton::clicked, this, &TCategoryWindow::ImportClick); break;
        case WindowCommand::Search: connect(button, &QPushButton::clicked, this, &TCategoryWindow::SearchClick); break;
        case WindowCommand::Close: connect(button, &QPushButton::clicked, this, &QWidget::close); break;
        case WindowCommand::Expand: connect(button, &QPushButton::clicked, this, &TCategoryWindow::ExpandClick); break;
        case WindowCommand::Collapse: connect(button, &QPushButton::clicked, this, &TCategoryWindow::CollapseClick); break;
        case WindowCommand::Own: break;
        }
    }
    v->addWidget(bar);

    // The chosen category lives in hidden labels.
    auto* panel2 = named(new QWidget(this), "Panel2");
    labels.create(panel2);
    panel2->hide();

    tree_ = new CategoryTree(this, *shape_.kind, query(), labels, "Timer1");
    TreeView* tree1 = tree_->view();
    tree1->setFixedWidth(shape_.treeWidth);
    if (shape_.treeHint)
        tree1->setToolTip(QStringLiteral("鼠标右键有新增修改功能"));
    connect(tree1, &QTreeWidget::currentItemChanged, this, &TCategoryWindow::tree1Change);
    connect(tree1, &QTreeWidget::itemClicked, this, &TCategoryWindow::tree1Click);

    auto* popup1 = named(new QMenu(this), "PopupMenu1");
    connect(menuItem(popup1, "N4", QStringLiteral("新增同级类别")), &QAction::triggered, this, &TCategoryWindow::N4Click);
    connect(menuItem(popup1, "N5", QStringLiteral("新增下一级类别")), &QAction::triggered, this, &TCategoryWindow::N5Click);
    menuItem(popup1, "N1", QStringLiteral("-"));
    connect(menuItem(popup1, "N2", QStringLiteral("删除类别")), &QAction::triggered, this, &TCategoryWindow::N2Click);
    menuItem(popup1, "N6", QStringLiteral("-"));
    connect(menuItem(popup1, "N7", QStringLiteral("编辑类别")), &QAction::triggered, this, &TCategoryWindow::N7Click);
    tree1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree1, &QWidget::customContextMenuRequested, this,
            [tree1, popup1](const QPoint& p) { popup1->popup(tree1->viewport()->mapToGlobal(p)); });

    grid_ = ListGrid(this, "dbgrid3");
    grid_->setDataSource(shape_.source);
    for (const GridColumn& c : shape_.columns)
        grid_->addColumn(c.fieldName, c.title, c.width) = c;
    grid_->columnsChanged();
    grid_->setWheelAsKeys(true);
    connect(grid_, &DbGrid::cellClick, this, &TCategoryWindow::dbgrid3CellClick);
    auto* popup2 = named(new QMenu(this), "PopupMenu2");
    QAction* n3 = menuItem(popup2, "N3", shape_.deleteRowCaption);
    // Without deleteRowItem, N3 stays in the menu but is hidden and unconnected.
    if (shape_.deleteRowItem)
        connect(n3, &QAction::triggered, this, &TCategoryWindow::N3Click);
    else
        n3->setVisible(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, popup2](const QPoint& p) { popup2->popup(grid_->viewport()->mapToGlobal(p)); });

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    body->addWidget(tree1);
    body->addWidget(grid_, 1);
    v->addLayout(body, 1);
    resize(1100, 640);
}

TCategoryWindow::~TCategoryWindow() = default;

QPushButton* TCategoryWindow::button(WindowCommand command) const
{
    // The first layout button with the command is looked up by its object name; the result is null
    // when no layout button has the command.
    for (const WindowButton& b : shape_.buttons)
        if (b.command == command)
            return findChild<QPushButton*>(QLatin1String(b.name));
    return nullptr;
}

void TCategoryWindow::FormShow()
{
    labels.clear();
    // The delayed expansion clicks the layout's expand button through Timer1Timer, and nothing
    // happens when the layout has no such button.
    tree_->load([this] { Timer1Timer(); });
    // Every row of the kind's table is shown, in iid order, until a category is clicked.
    query().reopen(QStringLiteral("select * from %1   order by iid ").arg(shape_.kind->table));
}

void TCategoryWindow::Timer1Timer()
{
    if (QPushButton* b = button(WindowCommand::Expand))
        b->click();
}

void TCategoryWindow::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // The grid's query is closed after the base close handling.
    query().close();
}

bool TCategoryWindow::rowsShown() const { return query().active() && !query().isEmpty(); }

void TCategoryWindow::tree1Change() { tree_->selectionChanged(); }

void TCategoryWindow::tree1Click() { tree_->filterBySelection(); }

void TCategoryWindow::ExpandClick() { tree_->expandAll(); }

void TCategoryWindow::CollapseClick() { tree_->collapseAll(); }

void TCategoryWindow::addCategory(bool child)
{
    TTreeUtils* utils = tree_->utils();
    if (!utils)
        return;
    // In a tree that has nodes, some node must be selected. An empty tree lets the first category
    // be added with a null reference.
    if (tree_->view()->topLevelItemCount() > 0 && utils->GetSelectedCaption().isEmpty()) {
        Msg::show(NoRegion);
        return;
    }
    TFormxzqy dialog(this);
    // The dialog shows the chosen node and its parent, taken from the labels.
    dialog.lblNodeCaption->setText(labels.nodeCaption->text());
    dialog.lblParentCaption->setText(labels.parentCaption->text());
    // Any result other than 6 ends without a change.
    if (ExecHeld(Formxzqy, dialog) != 6)
        return;
    // A category without a name could never be chosen again, nor deleted.
    const QString name = dialog.Edit1->text();
    if (name.trimmed().isEmpty()) {
        Msg::show(EmptyCategoryName);
        return;
    }
    // The current item is the reference: the new node goes under it for child, and beside it
    // otherwise.
    QTreeWidgetItem* reference = tree_->view()->currentItem();
    if (child)
        utils->AddChild(name, reference);
    else
        utils->AddSibling(name, reference);
}

void TCategoryWindow::N4Click() { addCategory(false); }

void TCategoryWindow::N5Click() { addCategory(true); }

void TCategoryWindow::N2Click()
{
    TTreeUtils* utils = tree_->utils();
    if (!utils || tree_->view()->topLevelItemCount() == 0)
        return;
    // SelectedCategory must be set first, because openSelectedRows hands it to OpenCategoryRows.
    SelectedCategory = utils->GetSelectedCaption();
    if (SelectedCategory.isEmpty()) {
        Msg::show(NoRegion);
        return;
    }
    // The grid's query is reopened to this category's rows, and any row left there blocks the
    // delete; the grid then keeps showing that category.
    tree_->openSelectedRows();
    if (!query().isEmpty()) {
        Msg::show(QStringLiteral("此类别下面还有记录，不能删除！"));
        return;
    }
    if (!Msg::confirmDestructive(QStringLiteral("你确认要删除\"%1\"吗?").arg(SelectedCategory), QStringLiteral("提示")))
        return;
    try {
        // An error from deleting the node is shown in a box instead of being thrown on.
        utils->DeleteNode(tree_->view()->currentItem());
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
}

void TCategoryWindow::N7Click()
{
    QTreeWidgetItem* node = tree_->view()->currentItem();
    // Nothing chosen, or the root, which is no stored category: nothing to rename.
    if (!node || !tree_->utils() || node == tree_->view()->firstNode())
        return;
    TFormxgt dialog(this);
    dialog.Edit1->setText(TNodeData::of(node).Caption);
    if (ExecHeld(Formxgt, dialog) != 6)
        return;
    const QString name = dialog.Edit1->text();
    if (name.trimmed().isEmpty()) {
        Msg::show(EmptyCategoryName);
        return;
    }
    // The labels are refreshed only when RenameNode reports success, so a renamed selection
    // reaches them.
    if (tree_->utils()->RenameNode(name, node))
        tree_->selectionChanged();
}

void TCategoryWindow::dbgrid3CellClick()
{
    // Remembers the clicked row's code so that ModifyClick can return the cursor to it.
    if (rowsShown())
        SelectedCode = query().field(shape_.kind->codeField).asString();
}

void TCategoryWindow::NewClick()
{
    // A new row needs a chosen category, which prepareNew takes from the labels.
    if (!labels.chosen()) {
        Msg::show(shape_.noCategoryForNew);
        return;
    }
    std::unique_ptr<TMasterEditor> editor(createEditor());
    editor->prepareNew(labels);
    editor->execModal();
}

void TCategoryWindow::loadForModify(TMasterEditor& editor) { editor.loadRow(query()); }

void TCategoryWindow::ModifyClick()
{
    if (!rowsShown())
        return;
    {
        // The editor sits in its own block, so it is destroyed before the query is searched for
        // SelectedCode.
        std::unique_ptr<TMasterEditor> editor(createEditor());
        editor->prepareModify();
        loadForModify(*editor);
        editor->execModal();
    }
    // The cursor goes to SelectedCode, the code last set by a grid click, with both LocateOptions
    // flags on.
    if (rowsShown())
        query().locate(shape_.kind->codeField, SelectedCode, LocateOptions{true, true});
}

void TCategoryWindow::ExportClick()
{
    if (rowsShown())
        ExportGridEhXls(&query(), grid_);
}

void TCategoryWindow::ImportClick()
{
    // An empty noCategoryForImport means importing needs no chosen category.
    if (!shape_.noCategoryForImport.isEmpty() && !labels.chosen()) {
        Msg::show(shape_.noCategoryForImport);
        return;
    }
    std::unique_ptr<TMasterImport> import(createImport());
    // A null from createImport means this window has no import, and nothing happens.
    if (!import)
        return;
    prepareImport(*import);
    import->execModal();
}

// By default the import window gets a copy of the chosen category.
void TCategoryWindow::prepareImport(TMasterImport& import) { import.labels.copyFrom(labels); }

void TCategoryWindow::SearchClick()
{
    TFormspcxts prompt(this);
    prompt.Label1->setText(shape_.searchPrompt);
    // Only result 6 runs the search, using the layout's columns over the text typed in the prompt.
    if (ExecHeld(Formspcxts, prompt) == 6)
        shape_.search.run(query(), prompt.Edit1->text());
}

void TCategoryWindow::N3Click()
{
    if (!rowsShown())
        return;
    const QString code = query().field(shape_.kind->codeField).asString();
    // A row that ReferenceTo reports as still in use is not deleted. The message names the
    // layout's noun, the code and what refers to it.
    if (const std::optional<MasterReference> used = ReferenceTo(*shape_.kind, code)) {
        Msg::show(QStringLiteral("%1“%2”已有%3，不能删除！").arg(shape_.noun, code, used->what));
        return;
    }
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    const int row = query().row();
    DeleteMasterRow(*shape_.kind, code);
    ReopenQuiet(query());
    // The row number is kept so the cursor lands at the same position or on the last row: with 10
    // rows and row 9 deleted, 9 rows remain and the cursor goes to min(9, 8) = 8.
    if (rowsShown())
        query().setRow(qMin(row, query().recordCount() - 1));
}
