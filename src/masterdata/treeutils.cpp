#include "masterdata/treeutils.h"

#include "masterdata/treefill.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <stdexcept>

TTreeUtils::TTreeUtils(TreeView* view, Connection* conn, const QString& table, const QString& idField,
                       const QString& parentField, const QString& captionField, const QString& rootCaption)
    : view_(view),
      conn_(conn),
      q_(QStringLiteral("treeutils"), conn),
      table_(table),
      idField_(idField),
      parentField_(parentField),
      captionField_(captionField),
      rootCaption_(rootCaption)
{
}

bool TTreeUtils::LoadTree()
{
    return TTreeFill(view_, conn_, table_, rootCaption_, idField_, parentField_, captionField_).ok();
}

bool TTreeUtils::ExecuteSQL(const QString& sql, const QVariantMap& params)
{
    lastSql_ = sql;
    try {
        q_.run(sql, params);
        lastMessage_ = QStringLiteral("执行成功！");
        return true;
    } catch (const DbError& e) {
        lastMessage_ = e.message();
        return false;
    }
}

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
    for (const QTreeWidgetItem* n : view_->allNodes())
        max = qMax(max, TNodeData::of(n).ID);
    return max;
}

// Ids follow the largest id in the view; rows the view does not show (a
// parent that no longer exists) may hold the next ones, so skip those.
int TTreeUtils::freeId(int candidate)
{
    Query q(QStringLiteral("treeid"), conn_);
    q.sql().add(QStringLiteral("select count(*) as expr1000 from %1 where %2= :id").arg(table_, idField_));
    for (;; ++candidate) {
        q.close();
        q.param(QStringLiteral("id")) = candidate;
        q.open();
        if (q.field(QStringLiteral("expr1000")).asInteger() == 0)
            return candidate;
    }
}

bool TTreeUtils::addNode(const QString& caption, QTreeWidgetItem* reference, bool asChild)
{
    QTreeWidgetItem* ref = resolve(reference);
    if (!ref)
        return false;
    if (TreeView::level(ref) >= MaxLevel) {
        Msg::show(QStringLiteral("最多只能创建8级目录"));
        return false;
    }
    QTreeWidgetItem* root = view_->firstNode();
    QTreeWidgetItem* parent = asChild ? ref : (ref == root || !ref->parent() ? root : ref->parent());
    const int parentId = TNodeData::of(parent).ID;

    int id = 0;
    try {
        id = freeId(MaxNodeID() + 1);
    } catch (const DbError& e) {
        lastMessage_ = e.message();
        Msg::show(QStringLiteral("新增类别失败：") + lastMessage_);
        return false;
    }
    const QString sql = QStringLiteral("insert into %1 (%2,%3,%4,kmh,kmm) values(:id,:pid,:caption,:kmh,:kmm)")
                            .arg(table_, idField_, parentField_, captionField_);
    const QVariantMap params{{QStringLiteral("id"), id},
                             {QStringLiteral("pid"), parentId},
                             {QStringLiteral("caption"), caption},
                             {QStringLiteral("kmh"), QString::number(id)},
                             {QStringLiteral("kmm"), caption}};
    if (!ExecuteSQL(sql, params)) {
        Msg::show(QStringLiteral("新增类别失败：") + lastMessage_);
        return false;
    }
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
    const QString sql = QStringLiteral("update %1 set %2= :caption  where %3 = :id").arg(table_, captionField_, idField_);
    if (!ExecuteSQL(sql, {{QStringLiteral("caption"), caption}, {QStringLiteral("id"), data.ID}})) {
        node->setText(0, data.Caption);  // the caller may have shown the new name already
        Msg::show(QStringLiteral("修改类别失败：") + lastMessage_);
        return false;
    }
    data.Caption = caption;
    TNodeData::attach(node, data);
    node->setText(0, caption);
    return true;
}

void TTreeUtils::collectSubtree(int id, QList<int>& out)
{
    if (out.contains(id))  // a loop in the table's parents
        return;
    Query q(QStringLiteral("treedel"), conn_);
    q.sql().add(QStringLiteral("select %1 from %2 where %3 = :pid").arg(idField_, table_, parentField_));
    q.param(QStringLiteral("pid")) = id;
    q.open();
    QList<int> children;
    for (q.first(); !q.eof(); q.next())
        children << int(q.field(idField_).asInteger());
    q.close();
    for (int c : children)
        collectSubtree(c, out);
    out << id;
}

bool TTreeUtils::DeleteNode(QTreeWidgetItem* node)
{
    if (!node)
        return false;
    if (node == view_->firstNode())
        throw std::runtime_error(QStringLiteral("禁止删除根节点！").toStdString());
    const int id = TNodeData::of(node).ID;
    try {
        QList<int> ids;  // children before their parents
        collectSubtree(id, ids);
        Transaction t(*conn_);
        const QString sql = QStringLiteral("delete from %1 where %2 = :id").arg(table_, idField_);
        for (int each : ids) {
            if (!ExecuteSQL(sql, {{QStringLiteral("id"), each}}))
                throw DbError(lastMessage_);
        }
        t.commit();
    } catch (const DbError& e) {
        lastMessage_ = e.message();
        Msg::show(QStringLiteral("删除类别失败：") + lastMessage_);
        return false;
    }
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
