/*
 * Ties a tree view to one master kind's category table. Loading goes through TTreeFill. Each
 * change runs its statement inside write first and touches the view only when that statement
 * succeeded. Ids and captions are kept in each item's TNodeData, and parent ids, the largest id
 * and the selection answers are all read from there. write records the outcome in lastMessage_,
 * which the add, rename and delete paths append to their failure messages.
 */
#include "masterdata/treeutils.h"

#include "masterdata/data/categories.h"
#include "core/dbhouse.h"
#include "masterdata/data/masterkind.h"
#include "masterdata/treefill.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <stdexcept>

TTreeUtils::TTreeUtils(TreeView* view, const MasterKind& kind, const QString& rootCaption)
    : view_(view),
      kind_(kind),
      conn_(&dbhouse->adoconn),
      table_(kind.treeTable),
      idField_(QStringLiteral("ID")),
      parentField_(QStringLiteral("PID")),
      captionField_(QStringLiteral("Caption2")),
      rootCaption_(rootCaption)
{
}

bool TTreeUtils::LoadTree()
{
    // A temporary TTreeFill does the whole load in its constructor; only its ok flag is kept.
    return TTreeFill(view_, conn_, table_, rootCaption_, idField_, parentField_, captionField_).ok();
}


// Only DbError is caught; any other exception from change reaches the caller with lastMessage_
// unchanged.
bool TTreeUtils::write(const std::function<void()>& change)
{
    try {
        change();
        lastMessage_ = QStringLiteral("执行成功！");
        return true;
    } catch (const DbError& e) {
        lastMessage_ = e.message();
        return false;
    }
}

// Order of choice: the given node, then the current item, then the first top-level node; null only
// when the view is empty.
QTreeWidgetItem* TTreeUtils::resolve(QTreeWidgetItem* reference) const
{
    if (reference)
        return reference;
    if (QTreeWidgetItem* cur = view_->currentItem())
        return cur;
    return view_->firstNode();
}

int TTreeUtils::MaxNodeID() const
{
    int max = 0;
    // Every node is scanned, the root with id 0 included, so a view holding only the root gives 0.
    for (const QTreeWidgetItem* n : view_->allNodes())
        max = qMax(max, TNodeData::of(n).ID);
    return max;
}

bool TTreeUtils::addNode(const QString& caption, QTreeWidgetItem* reference, bool asChild)
{
    QTreeWidgetItem* ref = resolve(reference);
    if (!ref)
        return false;
    // The reference node's level is checked for siblings and children alike, so a sibling of a
    // level-8 node is refused as well.
    if (TreeView::level(ref) >= MaxLevel) {
        Msg::show(QStringLiteral("最多只能创建8级目录"));
        return false;
    }
    QTreeWidgetItem* root = view_->firstNode();
    // A sibling of the root, or of an item without a parent, goes under the root; e.g. ref = root
    // with asChild false gives parent = root.
    QTreeWidgetItem* parent = asChild ? ref : (ref == root || !ref->parent() ? root : ref->parent());
    const int parentId = TNodeData::of(parent).ID;

    int id = 0;
    try {
        // Ids follow the largest id in the view.
        id = FreeCategoryId(kind_, MaxNodeID() + 1);
    } catch (const DbError& e) {
        // This failure happens outside write, so the message is recorded here by hand.
        lastMessage_ = e.message();
        Msg::show(QStringLiteral("新增类别失败：") + lastMessage_);
        return false;
    }
    if (!write([&] { AddCategory(kind_, id, parentId, caption); })) {
        Msg::show(QStringLiteral("新增类别失败：") + lastMessage_);
        return false;
    }
    // The view item is created only after the row is stored, under the same parent whose id went
    // into the row.
    auto* node = new QTreeWidgetItem(parent, QStringList{caption});
    TNodeData::attach(node, {id, caption});
    view_->setItemImages(node, 1, 2);
    return true;
}

bool TTreeUtils::AddSibling(const QString& caption, QTreeWidgetItem* reference)
{
    return addNode(caption, reference, false);
}

bool TTreeUtils::AddChild(const QString& caption, QTreeWidgetItem* reference)
{
    return addNode(caption, reference, true);
}

bool TTreeUtils::RenameNode(const QString& caption, QTreeWidgetItem* node)
{
    if (!node)
        return false;
    TNodeData data = TNodeData::of(node);
    if (!write([&] { RenameCategory(kind_, data.ID, caption); })) {
        node->setText(0, data.Caption);  // the caller may have shown the new name already
        Msg::show(QStringLiteral("修改类别失败：") + lastMessage_);
        return false;
    }
    // The record is updated only after success, so at the failure branch data still held the old
    // caption.
    data.Caption = caption;
    TNodeData::attach(node, data);
    node->setText(0, caption);
    return true;
}

bool TTreeUtils::DeleteNode(QTreeWidgetItem* node)
{
    if (!node)
        return false;
    if (node == view_->firstNode())
        throw std::runtime_error(QStringLiteral("禁止删除根节点！").toStdString());
    const int id = TNodeData::of(node).ID;
    if (!write([&] { DeleteCategories(kind_, id); })) {
        Msg::show(QStringLiteral("删除类别失败：") + lastMessage_);
        return false;
    }
    // Deleting the item also deletes its child items, matching the categories removed below it.
    delete node;
    return true;
}

int TTreeUtils::GetSelectedID() const
{
    const QTreeWidgetItem* cur = view_->currentItem();
    return cur ? TNodeData::of(cur).ID : -1;
}

QString TTreeUtils::GetSelectedCaption() const
{
    const QTreeWidgetItem* cur = view_->currentItem();
    return cur ? TNodeData::of(cur).Caption : QString();
}

TNodeData TTreeUtils::GetNodeData(const QTreeWidgetItem* node) const
{
    return TNodeData::of(node ? node : view_->firstNode());
}
