#include "masterdata/data/warehouses.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"

QString MainWarehouseName()
{
    Query q(QStringLiteral("mainwarehouse"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select ckmc from dd_ckmcb where sfzck= :sfzck "), {{QStringLiteral("sfzck"), QStringLiteral("是")}});
    return q.isEmpty() ? QString() : q.field(0).asString();
}

bool HasMainWarehouse()
{
    Query q(QStringLiteral("mainwarehouse"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select count(*) as expr1001 from dd_ckmcb where  sfzck= :sfzck  "),
             {{QStringLiteral("sfzck"), QStringLiteral("是")}});
    return q.field(0).asInteger() != 0;
}

void AddWarehouse(const QString& ckmc, const QString& ckbh, const QString& sfzck)
{
    dbwrites->qin.run(QStringLiteral("insert into dd_ckmcb(ckmc,sfzck,ckbh) values(:ckmc,:sfzck,:ckbh)"),
                     {{QStringLiteral("ckmc"), ckmc}, {QStringLiteral("sfzck"), sfzck}, {QStringLiteral("ckbh"), ckbh}});
}

void DeleteWarehouse(qint64 iid)
{
    dbwrites->qup.run(QStringLiteral("delete from dd_ckmcb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
