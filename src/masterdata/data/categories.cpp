#include "masterdata/data/categories.h"
#include "platform/db/connection.h"
#include "platform/db/editablequery.h"

#include <QSet>

namespace {

void collectSubtree(const CategoryTable& t, int id, QList<int>& out, QSet<int>& seen)
{
    if (seen.contains(id))  // a loop in the table's parents
        return;
    seen.insert(id);
    Query q(QStringLiteral("treedel"), t.conn);
    q.reopen(QStringLiteral("select %1 from %2 where %3 = :pid").arg(t.idField, t.table, t.parentField), {{QStringLiteral("pid"), id}});
    QList<int> children;
    for (q.first(); !q.eof(); q.next())
        children << int(q.field(0).asInteger());
    q.close();
    for (int c : children)
        collectSubtree(t, c, out, seen);
    out << id;
}

} // namespace

int FreeCategoryId(const CategoryTable& t, int candidate)
{
    Query q(QStringLiteral("treeid"), t.conn);
    q.sql().add(QStringLiteral("select count(*) as expr1000 from %1 where %2= :id").arg(t.table, t.idField));
    for (;; ++candidate) {
        q.close();
        q.param(QStringLiteral("id")) = candidate;
        q.open();
        if (q.field(0).asInteger() == 0)
            return candidate;
    }
}

void AddCategory(const CategoryTable& t, int id, int parentId, const QString& caption)
{
    EditableQuery q(QStringLiteral("treeutils"), t.conn);
    q.run(QStringLiteral("insert into %1 (%2,%3,%4,kmh,kmm) values(:id,:pid,:caption,:kmh,:kmm)")
              .arg(t.table, t.idField, t.parentField, t.captionField),
          {{QStringLiteral("id"), id},
           {QStringLiteral("pid"), parentId},
           {QStringLiteral("caption"), caption},
           {QStringLiteral("kmh"), QString::number(id)},
           {QStringLiteral("kmm"), caption}});
}

void RenameCategory(const CategoryTable& t, int id, const QString& caption)
{
    EditableQuery q(QStringLiteral("treeutils"), t.conn);
    q.run(QStringLiteral("update %1 set %2= :caption  where %3 = :id").arg(t.table, t.captionField, t.idField),
          {{QStringLiteral("caption"), caption}, {QStringLiteral("id"), id}});
}

void DeleteCategories(const CategoryTable& t, int id)
{
    QList<int> ids;  // children before their parents
    QSet<int> seen;
    collectSubtree(t, id, ids, seen);
    Transaction unit(*t.conn);
    EditableQuery q(QStringLiteral("treeutils"), t.conn);
    for (int each : ids)
        q.run(QStringLiteral("delete from %1 where %2 = :id").arg(t.table, t.idField), {{QStringLiteral("id"), each}});
    unit.commit();
}
