/*
 * Builds a picker dialog over a master table that sits in a category tree: a search row on top, a
 * CategoryTree on the left and the inherited grid dbgrid3 on the right. The tree writes the
 * selected node into hidden labels, a click on a node filters the picker's query to that category,
 * and 查询 runs the layout's SearchColumns over the same query. 新增 and 修改 open an editor from
 * createEditor(), which each concrete picker supplies, and run it modally.
 */
#include "masterdata/categorypicker.h"
#include "masterdata/categorytree.h"
#include "masterdata/mastereditor.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TCategoryPicker::TCategoryPicker(const CategoryPickerLayout& shape, QWidget* owner)
    : TPickerDialog(shape.picker, owner), shape_(shape)
{
    Label1 = named(new QLabel(shape.searchLabel, this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(180);
    auto button = [this](const char* name, const char* caption) {
        return named(new QPushButton(QString::fromUtf8(caption), this), name);
    };
    searchButton = button(shape.searchName, "查询");
    newButton = button(shape.newName, "新增");
    modifyButton = button(shape.modifyName, "修改");
    expandButton = button(shape.expandName, "树型展开");
    collapseButton = button(shape.collapseName, "树型收缩");
    newButton->hide();
    modifyButton->hide();

    auto* hidden = named(new QWidget(this), "Panel2");
    // The labels are created in the hidden Panel2 before the CategoryTree that writes into them is
    // built.
    labels.create(hidden);
    hidden->hide();

    // The tree shares the picker's own query, so a category click filters the rows the grid shows.
    tree_ = new CategoryTree(this, *shape.kind, *query(), labels, "Timer2");
    tree_->view()->setFixedWidth(220);
    connect(tree_->view(), &QTreeWidget::currentItemChanged, this, &TCategoryPicker::tree1Change);
    connect(tree_->view(), &QTreeWidget::itemClicked, this, &TCategoryPicker::tree1Click);
    connect(searchButton, &QPushButton::clicked, this, &TCategoryPicker::SearchClick);
    connect(newButton, &QPushButton::clicked, this, &TCategoryPicker::NewClick);
    connect(modifyButton, &QPushButton::clicked, this, &TCategoryPicker::ModifyClick);
    connect(expandButton, &QPushButton::clicked, this, &TCategoryPicker::ExpandClick);
    connect(collapseButton, &QPushButton::clicked, this, &TCategoryPicker::CollapseClick);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    // The row wraps onto more rows in a narrower window; the search text
    // stays with its label.
    auto* top = topRow_ = new FlowLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(Edit1);
    top->addLayout(search);
    top->addWidget(searchButton);
    // selectAll joins the row only when the base dialog created it.
    if (selectAll)
        top->addWidget(selectAll);
    top->addWidget(chooseButton);
    top->addWidget(cancelButton);
    top->addWidget(newButton);
    top->addWidget(modifyButton);
    top->addWidget(expandButton);
    top->addWidget(collapseButton);
    v->addLayout(top);
    auto* body = new QHBoxLayout;
    body->addWidget(tree_->view());
    body->addWidget(dbgrid3, 1);
    v->addLayout(body, 1);
    resize(960, 560);
}

TCategoryPicker::~TCategoryPicker() = default;

void TCategoryPicker::FormShow()
{
    labels.clear();
    // The delayed expansion clicks 树型展开, so it runs through ExpandClick like a user click.
    tree_->load([this] { expandButton->click(); });
    dbgrid3->setFocus();
}

void TCategoryPicker::tree1Change() { tree_->selectionChanged(); }

void TCategoryPicker::tree1Click() { tree_->filterBySelection(); }

void TCategoryPicker::ExpandClick() { tree_->expandAll(); }

void TCategoryPicker::CollapseClick() { tree_->collapseAll(); }

// The search runs with whatever is in Edit1, including an empty text.
void TCategoryPicker::SearchClick() { shape_.search.run(*query(), Edit1->text()); }

void TCategoryPicker::NewClick()
{
    // 新增 needs a chosen category, and the message for its absence comes from the layout.
    if (!labels.chosen()) {
        Msg::show(shape_.noCategoryForNew);
        return;
    }
    // The editor lives only for this call. ini is clicked before the labels are copied in, then
    // the editor runs modally.
    std::unique_ptr<TMasterEditor> editor(createEditor());
    editor->ini->click();
    editor->labels.copyFrom(labels);
    editor->execModal();
}

void TCategoryPicker::ModifyClick()
{
    Query* q = query();
    // 修改 needs an open query with a current row; otherwise it does nothing.
    if (!q || !q->active() || q->isEmpty())
        return;
    // The code stays writable; a code changed to a new one files the row
    // under the root (the editor holds no category here).
    std::unique_ptr<TMasterEditor> editor(createEditor());
    // ini is clicked first, and then the current row of the picker's query is loaded into the
    // editor.
    editor->ini->click();
    editor->loadRow(*q);
    editor->execModal();
}
