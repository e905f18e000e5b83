/*
 * Adds, changes and deletes loan slips in x_jzd, each call within its own transaction. Each call
 * runs its statement, announces the change under x_jzd and commits as its last step. valuesOf
 * refuses a zero amount before any statement runs.
 */
#include "finance/loanslips.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/docnumbers.h"
#include "core/money.h"
#include "documentcore/entrycore.h"

#include <QDate>

namespace {

// What a slip writes; its amount in cents, refused when that is 0.00
// (RecordedAmount), before anything is written.
QVariantMap valuesOf(const LoanSlip& s, const QString& djh)
{
    return {{QStringLiteral("dwmc"), s.dwmc}, {QStringLiteral("jbr"), s.jbr}, {QStringLiteral("jkr"), s.jkr},
            {QStringLiteral("je"), RecordedAmount(s.je)}, {QStringLiteral("djh"), djh}};
}

} // namespace

QString AddLoanSlip(const LoanSlip& s)
{
    Transaction unit(dbhouse->adoconn);
    // Keeps the dialog's number, or takes a fresh one from NewLoanSlipNo when that number is
    // already stored.
    const QString no = Entry::numberForSave(s.djh, QString(), DocNumbers::LoanSlip, [] { return NewLoanSlipNo(); });
    QVariantMap values = valuesOf(s, no);
    // Only an added slip gets a date, today's; a change keeps it.
    values.insert(QStringLiteral("drq"), QDate::currentDate());
    dbwrites->qin.run(QStringLiteral("insert into x_jzd(dwmc,jbr,jkr,drq,je,djh) values(:dwmc,:jbr,:jkr,:drq,:je,:djh)"), values);
    Changes::announce({QStringLiteral("x_jzd"), no});
    unit.commit();
    return no;
}

void ChangeLoanSlip(const LoanSlip& s)
{
    Transaction unit(dbhouse->adoconn);
    // The slip is matched by its number, so djh itself is never changed here.
    dbwrites->qup.run(QStringLiteral("update x_jzd set dwmc= :dwmc,jbr= :jbr,jkr= :jkr,je= :je where djh= :djh "),
                     valuesOf(s, s.djh));
    Changes::announce({QStringLiteral("x_jzd"), s.djh});
    unit.commit();
}

void DeleteLoanSlip(qint64 iid)
{
    Transaction unit(dbhouse->adoconn);
    // Deletes by row id, so the change is announced under the id as text, not a slip number.
    dbwrites->qup.run(QStringLiteral("delete from x_jzd where iid= :iid "), {{QStringLiteral("iid"), iid}});
    Changes::announce({QStringLiteral("x_jzd"), QString::number(iid)});
    unit.commit();
}
