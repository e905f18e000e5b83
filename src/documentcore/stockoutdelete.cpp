#include "documentcore/stockoutdelete.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "ledger/ledger.h"
#include "documentcore/entrycore.h"
#include "documentcore/stockoutsave.h"

#include <QStringList>

QString StockOutDeleteRefusal(const QString& xsdh)
{
    if (xsdh.isEmpty())
        return QString();
    Query q(QStringLiteral("qrefusal"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select xsdh from dd_ckhzbth where ddbh= :ddbh order by xsdh "), {{QStringLiteral("ddbh"), xsdh}});
    QStringList returns;
    for (q.first(); !q.eof(); q.next())
        returns << q.field(QStringLiteral("xsdh")).asString();
    if (returns.isEmpty())
        return QString();
    return QStringLiteral("出库单%1已有退货单%2，不能删除！请先删除退货单。").arg(xsdh, returns.join(QStringLiteral("、")));
}

void DeleteStockOutDocument(const QString& xsdh)
{
    Transaction unit(dbhouse->adoconn);
    // Asked again inside the unit: a return stored since the list asked
    // still stops the delete.
    if (const QString refusal = StockOutDeleteRefusal(xsdh); !refusal.isEmpty())
        throw LedgerError(refusal);
    TakeBackStockOut(xsdh);
    DeletePayments(xsdh);
    dbhouse->qup.run(QStringLiteral("delete from dd_ckwjb where xsdh= :xsdh "), {{QStringLiteral("xsdh"), xsdh}});
    Changes::announce({QStringLiteral("dd_ckhzb"), xsdh});
    unit.commit();
}
