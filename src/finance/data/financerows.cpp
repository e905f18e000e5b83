#include "finance/data/financerows.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/money.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

void WriteVoucher(const Voucher& v)
{
    {
        Transaction t(dbhouse->adoconn);
        dbwrites->qdel.run(QStringLiteral("delete from x_hkdyb  "));
        const OwnCompany company = ReadOwnCompany();
        dbwrites->qin.run(QStringLiteral("insert into x_hkdyb(drq,dwmc,skfs,je,jedx,zy,czy,cn,djh,gsmc,gsdz,gsdh)"
                                        " values(:drq,:dwmc,:skfs,:je,:jedx,:zy,:czy,:cn,:djh,:gsmc,:gsdz,:gsdh)"),
                         {{QStringLiteral("gsmc"), company.name},
                          {QStringLiteral("gsdz"), company.address},
                          {QStringLiteral("gsdh"), company.phone},
                          {QStringLiteral("drq"), v.drq},
                          {QStringLiteral("dwmc"), v.dwmc},
                          {QStringLiteral("skfs"), v.skfs},
                          {QStringLiteral("je"), MoneyToWrite(v.je, QStringLiteral("金额"))},  // printed as the books keep it
                          {QStringLiteral("jedx"), v.jedx},
                          {QStringLiteral("zy"), v.zy},
                          {QStringLiteral("czy"), OperatorName},
                          {QStringLiteral("cn"), QString()},
                          {QStringLiteral("djh"), v.djh}});
        t.commit();
    }
    dbhouse->qkdst2.close();
}

void WriteLoanSlipPrint(const LoanSlipPrint& s)
{
    {
        Transaction t(dbhouse->adoconn);
        dbwrites->qdel.run(QStringLiteral("delete from x_jzddy "));
        const OwnCompany company = ReadOwnCompany();
        dbwrites->qin.run(QStringLiteral("insert into x_jzddy(dwmc,jbr,jkr,drq,jedx,djh,gsmc,gsdz,gsdh)"
                                        " values(:dwmc,:jbr,:jkr,:drq,:jedx,:djh,:gsmc,:gsdz,:gsdh)"),
                         {{QStringLiteral("gsmc"), company.name},
                          {QStringLiteral("gsdz"), company.address},
                          {QStringLiteral("gsdh"), company.phone},
                          {QStringLiteral("dwmc"), s.dwmc},
                          {QStringLiteral("jbr"), s.jbr},
                          {QStringLiteral("jkr"), s.jkr},
                          {QStringLiteral("drq"), s.drq},
                          {QStringLiteral("jedx"), s.jedx},
                          {QStringLiteral("djh"), s.djh}});
        t.commit();
    }
    dbhouse->qjzd.close();
}

void LearnDescription(const QString& text)
{
    if (text.isEmpty())
        return;
    try {
        Query q(QStringLiteral("description"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("select count(*) as expr1001 from x_zyb where zymc= :zymc "), {{QStringLiteral("zymc"), text}});
        const bool known = q.field(QStringLiteral("expr1001")).asInteger() != 0;
        q.close();
        if (!known)
            dbwrites->qins.run(QStringLiteral("insert into x_zyb(zymc) values(:zymc)"), {{QStringLiteral("zymc"), text}});
    } catch (const DbError&) {
    }
}

void RemoveDescription(qint64 iid)
{
    dbwrites->qup.run(QStringLiteral("delete from x_zyb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
