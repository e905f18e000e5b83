/*
 * Writes the single-row print buffers and the learned summary phrases. Each print writer empties
 * its table and inserts the new row inside one transaction. Then, after that block, it closes the
 * dbhouse query its report reads: qkdst2 for vouchers, qjzd for loan slips. LearnDescription
 * checks for the phrase before inserting, so each text is stored once.
 */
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
        QVariantMap row{{QStringLiteral("drq"), v.drq},
                        {QStringLiteral("dwmc"), v.dwmc},
                        {QStringLiteral("skfs"), v.skfs},
                        {QStringLiteral("je"), MoneyToWrite(v.je, QStringLiteral("金额"))},  // printed as the books keep it
                        {QStringLiteral("jedx"), v.jedx},
                        {QStringLiteral("zy"), v.zy},
                        {QStringLiteral("czy"), OperatorName},
                        {QStringLiteral("cn"), QString()},
                        {QStringLiteral("djh"), v.djh}};
        // The own company read by ReadOwnCompany is put into the row before it is inserted.
        PutOwnCompany(row, ReadOwnCompany());
        dbwrites->qin.insertRow(QStringLiteral("x_hkdyb"), row);
        t.commit();
    }
    dbhouse->qkdst2.close();
}

void WriteLoanSlipPrint(const LoanSlipPrint& s)
{
    {
        Transaction t(dbhouse->adoconn);
        dbwrites->qdel.run(QStringLiteral("delete from x_jzddy "));
        QVariantMap row{{QStringLiteral("dwmc"), s.dwmc},
                        {QStringLiteral("jbr"), s.jbr},
                        {QStringLiteral("jkr"), s.jkr},
                        {QStringLiteral("drq"), s.drq},
                        {QStringLiteral("jedx"), s.jedx},
                        {QStringLiteral("djh"), s.djh}};
        PutOwnCompany(row, ReadOwnCompany());
        dbwrites->qin.insertRow(QStringLiteral("x_jzddy"), row);
        t.commit();
    }
    dbhouse->qjzd.close();
}

void LearnDescription(const QString& text)
{
    if (text.isEmpty())
        return;
    // Only DbError is swallowed; other exceptions still reach the caller.
    try {
        Query q(QStringLiteral("description"), &dbhouse->adoconn);
        // Counts the rows with exactly this zymc; only a count of zero leads to the insert below.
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
