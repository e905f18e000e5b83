/*
 * Defines the three master kinds and the statements that list a kind's rows, either all of them or
 * those filed under one category subtree. A kind's constructor is private, so MasterKindTable is
 * the only place one is built. Callers are left holding references to these three objects.
 */
#include "masterdata/data/masterkind.h"
#include "platform/db/query.h"

// As the friend of MasterKind, this class is the only code that can call its private constructor.
class MasterKindTable {
public:
    static MasterKind made(const char* table, const char* codeField, const char* nameField, const char* autoCodeField,
                           const char* treeTable)
    {
        return MasterKind(table, codeField, nameField, autoCodeField, treeTable);
    }
};

MasterKind::MasterKind(const char* table, const char* codeField, const char* nameField, const char* autoCodeField,
                       const char* treeTable)
    : table(QString::fromLatin1(table)),
      codeField(QString::fromLatin1(codeField)),
      nameField(QString::fromLatin1(nameField)),
      autoCodeField(QString::fromLatin1(autoCodeField)),
      treeTable(QString::fromLatin1(treeTable))
{
}

// Each kind is built from its table, code column, name column, generated-code column and category
// tree table, in that order.
const MasterKind CustomerMaster = MasterKindTable::made("dd_khmcb", "khbh", "khmc", "zdkhbh", "jf_qyb");
const MasterKind SupplierMaster = MasterKindTable::made("dd_gysmcb", "gysbh", "gysmc", "zdgysbh", "jf_qybgys");
const MasterKind GoodsMaster = MasterKindTable::made("dd_spmcb", "spbh", "spmc", "zdspbh", "jf_qybsp");

QString AllRowsSql(const MasterKind& kind) { return QStringLiteral("select * from %1  order by iid ").arg(kind.table); }

QString CategoryRowsSql(const MasterKind& kind)
{
    // A row matches if the id sits in jiid or in any ancestor column, so a category shows its own
    // rows and every row below it.
    return QStringLiteral("select * from %1  where ( fid= :fid or jiid= :jiid or fid2= :fid2 or fid3= :fid3 or fid4= :fid4 "
                          "or fid5= :fid5 or fid6= :fid6 or fid7= :fid7 or fid8= :fid8 )   order by iid ")
        .arg(kind.table);
}

void OpenCategoryRows(Query& q, const MasterKind& kind, const QString& caption, int id)
{
    // The root caption gets every row, the same caption CategoryFiling gives a row filed under the
    // root.
    if (caption == QStringLiteral("所有")) {
        q.reopen(AllRowsSql(kind));
        return;
    }
    q.setStatement(CategoryRowsSql(kind));
    // Every parameter gets the same id, whatever its name; that includes fid8, which
    // CategoryFiling never writes.
    for (const QString& p : q.paramNames())
        q.param(p) = id;
    q.open();
}

void ReopenQuiet(Query& q)
{
    // Any std::exception from close or open is swallowed here, so a failed refresh never reaches
    // the caller.
    try {
        q.close();
        q.open();
    } catch (const std::exception&) {
    }
}
