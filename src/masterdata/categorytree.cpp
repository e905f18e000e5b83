/*
 * Runs the category tree of the master windows and pickers. load builds a TTreeUtils over the view
 * and reads the kind's tree table, and selectionChanged copies the selected node into the shared
 * labels. filterBySelection and openSelectedRows reopen the grid's query for the selected category
 * through OpenCategoryRows and the global SelectedCategory. Until load builds a TTreeUtils, utils_
 * is null; selectionChanged then does nothing, filterBySelection treats nothing as selected, and
 * openSelectedRows passes -1 as the id.
 */
#include "masterdata/categorytree.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "masterdata/treeutils.h"
#include "masterdata/categorylabels.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <QTimer>

CategoryTree::CategoryTree(QWidget* owner, const MasterKind& kind, Query& query, CategoryLabels& labels,
                           const char* timerName)
    : QObject(owner), owner_(owner), kind_(kind), query_(query), labels_(labels)
{
    view_ = new TreeView(owner);
    view_->setObjectName(QStringLiteral("tree1"));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Items are sorted ascending by the first column, so siblings show in that order whatever
    // order they are loaded in.
    view_->setSortingEnabled(true);
    view_->sortByColumn(0, Qt::AscendingOrder);
    view_->setMouseTracking(true);  // hot tracking
    // Expanding or collapsing repaints the tree.
    connect(view_, &QTreeWidget::itemExpanded, view_->viewport(), qOverload<>(&QWidget::update));
    connect(view_, &QTreeWidget::itemCollapsed, view_->viewport(), qOverload<>(&QWidget::update));
    connect(view_, &QTreeWidget::currentItemChanged, this, &CategoryTree::selectionChanged);
    timer_ = new QTimer(owner);
    timer_->setObjectName(QLatin1String(timerName));
    // Single-shot with a 300 ms interval: each start of the timer gives exactly one expansion, 300
    // ms later.
    timer_->setInterval(300);
    timer_->setSingleShot(true);
}

CategoryTree::~CategoryTree() = default;

void CategoryTree::load(std::function<void()> expand)
{
    labels_.clear();
    try {
        // Each load replaces any earlier TTreeUtils, and errors from building or loading are
        // swallowed.
        utils_ = std::make_unique<TTreeUtils>(view_, kind_, QStringLiteral("所有"));
        utils_->LoadTree();
    } catch (const std::exception&) {
    }
    // The window starts with no category chosen, so the first click on any
    // node, the root included, is a change of selection.
    view_->setCurrentItem(nullptr);
    view_->clearSelection();
    labels_.clear();
    // All earlier timeout connections are dropped, so a repeated show runs only the latest expand
    // callback.
    timer_->disconnect();
    connect(timer_, &QTimer::timeout, this, [expand = std::move(expand)] {
        if (expand)
            expand();
    });
    timer_->start();
}

void CategoryTree::selectionChanged()
{
    if (!utils_)
        return;
    try {
        labels_.takeSelection(*utils_);
    } catch (const std::exception&) {
    }
}

void CategoryTree::openSelectedRows()
{
    // With no utils_ the id is -1; SelectedCategory is passed as it currently stands.
    const int id = utils_ ? utils_->GetSelectedID() : -1;
    OpenCategoryRows(query_, kind_, SelectedCategory, id);
}

bool CategoryTree::filterBySelection()
{
    // An empty tree filters nothing and shows no message.
    if (view_->topLevelItemCount() == 0)
        return false;
    const QTreeWidgetItem* cur = view_->currentItem();
    // SelectedCategory becomes empty when nothing is current, which leads to the message below.
    SelectedCategory = cur && utils_ ? utils_->GetSelectedCaption() : QString();
    if (SelectedCategory.isEmpty()) {
        Msg::show(QStringLiteral("请先选择一个区域!"));
        return false;
    }
    openSelectedRows();
    return true;
}

void CategoryTree::expandAll()
{
    // Updates are off while every node with children changes state, so the view repaints once at
    // the end.
    view_->setUpdatesEnabled(false);
    for (QTreeWidgetItem* n : view_->allNodes())
        if (n->childCount() > 0)
            n->setExpanded(true);
    view_->setUpdatesEnabled(true);
}

void CategoryTree::collapseAll()
{
    view_->setUpdatesEnabled(false);
    for (QTreeWidgetItem* n : view_->allNodes())
        if (n->childCount() > 0)
            n->setExpanded(false);
    view_->setUpdatesEnabled(true);
}
