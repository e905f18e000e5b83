/*
 * Reads and writes salesperson rows in dd_ywyb, each with a name, phone, id card number and
 * address. Each write is one statement built from the same map of four values.
 */
#include "masterdata/data/salespersons.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"

namespace {
QVariantMap valuesOf(const Salesperson& s)
{
    // The map's keys are the statements' parameter names, so one map binds both the insert and the
    // name-matched update.
    return {{QStringLiteral("xm"), s.xm}, {QStringLiteral("lxdh"), s.lxdh}, {QStringLiteral("sfzh"), s.sfzh}, {QStringLiteral("addr"), s.addr}};
}
} // namespace

bool SalespersonNameTaken(const QString& xm, qint64 exceptRow)
{
    Query q(QStringLiteral("salesperson"), &dbhouse->adoconn);
    // With exceptRow 0, the iid<>:iid test leaves out no row that has a nonzero iid.
    q.reopen(QStringLiteral("select count(*) as expr1001 from dd_ywyb where xm= :xm and iid<> :iid "),
             {{QStringLiteral("xm"), xm}, {QStringLiteral("iid"), exceptRow}});
    return q.field(0).asInteger() > 0;
}

void AddSalesperson(const Salesperson& s)
{
    dbwrites->qin.run(QStringLiteral("insert into dd_ywyb(xm,lxdh,sfzh,addr) values(:xm,:lxdh,:sfzh,:addr)"), valuesOf(s));
}

void ChangeSalesperson(qint64 iid, const Salesperson& s)
{
    QVariantMap v = valuesOf(s);
    v.insert(QStringLiteral("iid"), iid);
    // The update is matched by iid, so this is the one path that can rename a row.
    dbwrites->qin.run(QStringLiteral("update  dd_ywyb set xm= :xm,lxdh= :lxdh,sfzh= :sfzh,addr= :addr where iid= :iid "), v);
}

void ChangeSalespersonByName(const Salesperson& s)
{
    // The name is only the match key here, so every row holding it gets the same phone, id card
    // and address.
    dbwrites->qin.run(QStringLiteral("update  dd_ywyb set lxdh= :lxdh,sfzh= :sfzh,addr= :addr where xm= :xm "), valuesOf(s));
}

void DeleteSalesperson(qint64 iid)
{
    // Removes only the row with that iid.
    dbwrites->qup.run(QStringLiteral("delete from dd_ywyb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
