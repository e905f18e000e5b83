/*
 * Builds where a new master row is filed in its category tree and writes that into an insert. `of`
 * reads the chosen node's id and walks its parents one query at a time through CategoryParent.
 * `columns`, `parameters` and `bind` then give an insert the column list, the placeholders and the
 * values, all in the same order: lb, jiid, fid ... fid7.
 */
#include "masterdata/data/categoryfiling.h"
#include "core/dbhouse.h"

namespace {
const QString RootCaption = QStringLiteral("所有");

// Index 0 is named fid and each later index gets its number plus one, so i 1 gives fid2 and i 6
// gives fid7.
QString fidName(int i) { return i == 0 ? QStringLiteral("fid") : QStringLiteral("fid%1").arg(i + 1); }
} // namespace

int CategoryParent(const QString& treeTable, int id)
{
    Query& q = dbhouse->qcx.reopen(QStringLiteral("select * from %1 where id= :id ").arg(treeTable), {{QStringLiteral("id"), id}});
    // An id with no row gives 0, which ends the parent walk in `of`.
    const int parent = q.isEmpty() ? 0 : int(q.field(QStringLiteral("pid")).asInteger());
    q.close();
    return parent;
}

CategoryFiling CategoryFiling::of(const CategoryChoice& chosen, const QString& treeTable)
{
    CategoryFiling f;
    bool ok = false;
    // Surrounding blanks are dropped before the number is read, so " 12 " still counts as id 12.
    const int id = chosen.nodeIndex.trimmed().toInt(&ok);
    if (!ok) {
        f.lb = RootCaption;
        return f;
    }
    f.lb = chosen.nodeCaption;
    f.jiid = id;
    // The chain of parents, read seven times; it stays 0 past the root.
    int at = id;
    // For example, id 12 whose parent is 5, where 5 sits under the root, gives fid 5,0,0,0,0,0,0:
    // once `at` is 0, no more queries run.
    for (int i = 0; i < 7; ++i) {
        at = at == 0 ? 0 : CategoryParent(treeTable, at);
        f.fid[size_t(i)] = at;
    }
    bool parentOk = false;
    const int parent = chosen.parentIndex.trimmed().toInt(&parentOk);
    // A whole-number parent id from the labels replaces the first parent read from the tree; the
    // ancestors after it still come from the tree walk.
    if (parentOk)
        f.fid[0] = parent;
    return f;
}

QString CategoryFiling::columns()
{
    QStringList c{QStringLiteral("lb"), QStringLiteral("jiid")};
    for (int i = 0; i < 7; ++i)
        c << fidName(i);
    return c.join(QLatin1Char(','));
}

QString CategoryFiling::parameters()
{
    QString p = columns();
    // A colon goes in front of each name, so "lb,jiid,fid" becomes ":lb,:jiid,:fid".
    return QLatin1Char(':') + p.replace(QLatin1Char(','), QStringLiteral(",:"));
}

void CategoryFiling::bind(Query& q) const
{
    q.param(QStringLiteral("lb")) = lb;
    q.param(QStringLiteral("jiid")) = jiid;
    for (int i = 0; i < 7; ++i)
        q.param(fidName(i)) = fid[size_t(i)];
}
