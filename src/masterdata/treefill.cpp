/*
 * Reads every category row of a table in one query, groups the rows by parent id, then builds the
 * tree items depth first from the root id 0. addChildren places one parent's rows in the order
 * they were read and recurses into each one. Along the way it keeps onPath, the ids on the branch
 * now being built, so that a cycle in the parent links ends instead of recursing forever. ok_ is
 * set only when the whole result has been read. After a DbError the tree is still built from the
 * rows gathered so far.
 */
#include "masterdata/treefill.h"

#include "masterdata/nodedata.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/treeview.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

struct Row {
    qint32 id;
    QString caption;
};

void addChildren(TreeView* view, QTreeWidgetItem* parent, qint32 parentId,
                 const QHash<qint32, std::vector<Row>>& byParent, QSet<qint32>& onPath)
{
    const auto it = byParent.constFind(parentId);
    if (it == byParent.cend())
        return;
    // The parent is on the path only while its own subtree is built (removed again at the end), so
    // a row is cut off only when its id is an ancestor on the current branch; e.g. rows (1, pid 0)
    // and (1, pid 1): the second is shown under the first but not expanded further.
    onPath.insert(parentId);
    for (const Row& r : *it) {
        auto* node = new QTreeWidgetItem(parent, QStringList{r.caption});
        TNodeData::attach(node, {r.id, r.caption});
        view->setItemImages(node, 1, 2);
        // A row that names one of its own ancestors as parent would loop.
        if (!onPath.contains(r.id))
            addChildren(view, node, r.id, byParent, onPath);
    }
    onPath.remove(parentId);
}

} // namespace

TTreeFill::TTreeFill(TreeView* view, Connection* conn, const QString& table, const QString& rootCaption,
                     const QString& idField, const QString& parentField, const QString& captionField)
{
    // Painting is off while the tree is rebuilt and switched back on at the end.
    view->setUpdatesEnabled(false);
    view->clear();
    auto* root = new QTreeWidgetItem(view, QStringList{rootCaption});
    // The root's record carries id 0, the parent id that top-level rows must have to be reached at
    // all.
    TNodeData::attach(root, {0, rootCaption});
    view->setItemImages(root, 0, 0);

    QHash<qint32, std::vector<Row>> byParent;
    try {
        Query q(QStringLiteral("treefill"), conn);
        // Only field and table names go into the text; the statement has no values.
        q.sql().add(QStringLiteral("select %1, %2, %3 from %4").arg(idField, parentField, captionField, table));
        q.open();
        for (q.first(); !q.eof(); q.next())
            byParent[qint32(q.field(parentField).asInteger())].push_back(
                {qint32(q.field(idField).asInteger()), q.field(captionField).asString()});
        ok_ = true;
    } catch (const DbError&) {
    }
    QSet<qint32> onPath;
    addChildren(view, root, 0, byParent, onPath);

    view->expandAll();
    root->setExpanded(root->childCount() == 0);
    view->setUpdatesEnabled(true);
}
