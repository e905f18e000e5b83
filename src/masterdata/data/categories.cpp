/*
 * Adds, renames and deletes rows of a master kind's category table through dbhouse->adoconn. A
 * caller picks a free id with FreeCategoryId before calling AddCategory, which inserts without
 * checking the id. DeleteCategories gathers the whole subtree first with collectSubtree, then
 * deletes it in one transaction.
 */
#include "masterdata/data/categories.h"
#include "core/dbhouse.h"
#include "masterdata/data/masterkind.h"
#include "platform/db/connection.h"
#include "platform/db/editablequery.h"

#include <QSet>

namespace {

// The columns of every category tree.
const QString kId = QStringLiteral("ID"), kParent = QStringLiteral("PID"), kCaption = QStringLiteral("Caption2");

// Records children before their parent: for 5 with children 7 and 8, and 9 under 7, out becomes 9,
// 7, 8, 5. `seen` stops a revisit, so a loop or a repeated id ends that branch.
void collectSubtree(const MasterKind& t, int id, QList<int>& out, QSet<int>& seen)
{
    if (seen.contains(id))  // a loop in the table's parents
        return;
    seen.insert(id);
    Query q(QStringLiteral("treedel"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select %1 from %2 where %3 = :pid").arg(kId, t.treeTable, kParent), {{QStringLiteral("pid"), id}});
    QList<int> children;
    for (q.first(); !q.eof(); q.next())
        children << int(q.field(0).asInteger());
    // The children are read and the query closed before the recursion, so each deeper level opens
    // its query only after this one is done.
    q.close();
    for (int c : children)
        collectSubtree(t, c, out, seen);
    out << id;
}

} // namespace

int FreeCategoryId(const MasterKind& t, int candidate)
{
    Query q(QStringLiteral("treeid"), &dbhouse->adoconn);
    q.sql().add(QStringLiteral("select count(*) as expr1000 from %1 where %2= :id").arg(t.treeTable, kId));
    // Tries ids upward from candidate: with 12 and 13 taken and candidate 12, the counts go 1, 1,
    // 0 and 14 is returned.
    for (;; ++candidate) {
        q.close();
        q.param(QStringLiteral("id")) = candidate;
        q.open();
        if (q.field(0).asInteger() == 0)
            return candidate;
    }
}

void AddCategory(const MasterKind& t, int id, int parentId, const QString& caption)
{
    EditableQuery q(QStringLiteral("treeutils"), &dbhouse->adoconn);
    q.run(QStringLiteral("insert into %1 (%2,%3,%4,kmh,kmm) values(:id,:pid,:caption,:kmh,:kmm)")
              .arg(t.treeTable, kId, kParent, kCaption),
          {{QStringLiteral("id"), id},
           {QStringLiteral("pid"), parentId},
           {QStringLiteral("caption"), caption},
           {QStringLiteral("kmh"), QString::number(id)},
           {QStringLiteral("kmm"), caption}});
}

void RenameCategory(const MasterKind& t, int id, const QString& caption)
{
    EditableQuery q(QStringLiteral("treeutils"), &dbhouse->adoconn);
    q.run(QStringLiteral("update %1 set %2= :caption  where %3 = :id").arg(t.treeTable, kCaption, kId),
          {{QStringLiteral("caption"), caption}, {QStringLiteral("id"), id}});
}

void DeleteCategories(const MasterKind& t, int id)
{
    QList<int> ids;  // children before their parents
    QSet<int> seen;
    // The subtree is read before the transaction begins; only the deletes are inside it.
    collectSubtree(t, id, ids, seen);
    Transaction unit(dbhouse->adoconn);
    EditableQuery q(QStringLiteral("treeutils"), &dbhouse->adoconn);
    for (int each : ids)
        q.run(QStringLiteral("delete from %1 where %2 = :id").arg(t.treeTable, kId), {{QStringLiteral("id"), each}});
    unit.commit();
}
