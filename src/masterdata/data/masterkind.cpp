#include "masterdata/data/masterkind.h"
#include "platform/db/query.h"

const MasterKind CustomerMaster{QStringLiteral("dd_khmcb"), QStringLiteral("khbh"), QStringLiteral("khmc"),
                                QStringLiteral("zdkhbh"), QStringLiteral("jf_qyb")};
const MasterKind SupplierMaster{QStringLiteral("dd_gysmcb"), QStringLiteral("gysbh"), QStringLiteral("gysmc"),
                                QStringLiteral("zdgysbh"), QStringLiteral("jf_qybgys")};
const MasterKind GoodsMaster{QStringLiteral("dd_spmcb"), QStringLiteral("spbh"), QStringLiteral("spmc"),
                             QStringLiteral("zdspbh"), QStringLiteral("jf_qybsp")};

QString AllRowsSql(const MasterKind& kind) { return QStringLiteral("select * from %1  order by iid ").arg(kind.table); }

QString CategoryRowsSql(const MasterKind& kind)
{
    return QStringLiteral("select * from %1  where ( fid= :fid or jiid= :jiid or fid2= :fid2 or fid3= :fid3 or fid4= :fid4 "
                          "or fid5= :fid5 or fid6= :fid6 or fid7= :fid7 or fid8= :fid8 )   order by iid ")
        .arg(kind.table);
}

void OpenCategoryRows(Query& q, const MasterKind& kind, const QString& caption, int id)
{
    if (caption == QStringLiteral("所有")) {
        q.reopen(AllRowsSql(kind));
        return;
    }
    q.setStatement(CategoryRowsSql(kind));
    for (const QString& p : q.paramNames())
        q.param(p) = id;
    q.open();
}

void ReopenQuiet(Query& q)
{
    try {
        q.close();
        q.open();
    } catch (const std::exception&) {
    }
}
