/*
 * Decides whether a stock-in document may be deleted and deletes it. StockInDeleteRefusal lists
 * the returns that name the document as their source. DeleteStockInDocument drops the document's
 * payments, takes each line's pieces out of stock, then removes its lines and its header.
 */
#include "stockin/stockindelete.h"
#include "core/dbhouse.h"
#include "ledger/ledger.h"

#include <QStringList>

namespace {

// Resets a shared query: it is closed, given new SQL and one bound parameter, and the caller then
// opens or executes it.
Query& run(Query& q, const QString& sql, const QString& param, const QString& value)
{
    q.close();
    q.sql().clear();
    q.sql().add(sql);
    q.param(param) = value;
    return q;
}

} // namespace

QString StockInDeleteRefusal(const QString& ddbh)
{
    Query& returns = run(dbhouse->qcx, QStringLiteral("select ddbh from dd_rkhzbth where cgdh= :cgdh order by ddbh "),
                         QStringLiteral("cgdh"), ddbh);
    returns.open();
    QStringList returnNos;
    for (returns.first(); !returns.eof(); returns.next())
        returnNos << returns.field(QStringLiteral("ddbh")).asString();
    returns.close();
    // An empty number never gives a refusal, even though the query still runs. With returns R1 and
    // R2 the text reads 入库单…已有退货单R1、R2….
    if (ddbh.isEmpty() || returnNos.isEmpty())
        return QString();
    return QStringLiteral("入库单%1已有退货单%2，不能删除！请先删除退货单。").arg(ddbh, returnNos.join(QStringLiteral("、")));
}

void DeleteStockInDocument(const QString& ddbh)
{
    DeletePayments(ddbh);
    Query& lines = run(dbhouse->qcx, QStringLiteral("select * from dd_rkmxb where ddbh= :ddbh order by iid "),
                       QStringLiteral("ddbh"), ddbh);
    lines.open();
    for (lines.first(); !lines.eof(); lines.next()) {
        const StockLine line = StockLineOf(lines);
        // Each line leaves the stock of its own warehouse.
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    }
    lines.close();
    // The lines are deleted only after the loop has read them for the stock changes.
    run(dbhouse->qup, QStringLiteral("delete from dd_rkmxb where ddbh= :ddbh "), QStringLiteral("ddbh"), ddbh).execSQL();
    run(dbhouse->qup, QStringLiteral("delete from dd_rkhzb where ddbh= :ddbh "), QStringLiteral("ddbh"), ddbh).execSQL();
}
