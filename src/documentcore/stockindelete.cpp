#include "documentcore/stockindelete.h"
#include "core/changes.h"
#include "documentcore/documentsave.h"
#include "documentcore/documentkind.h"
#include "core/dbhouse.h"
#include "ledger/ledger.h"

#include <QStringList>

QString StockInDeleteRefusal(const QString& ddbh) { return ReturnedSourceRefusal(StockInReturnKind(), QStringLiteral("入库单"), ddbh); }

void DeleteStockInDocument(const QString& ddbh)
{
    Transaction unit(dbhouse->adoconn);
    // Asked again inside the unit: a return stored since the list asked
    // still stops the delete.
    if (const QString refusal = StockInDeleteRefusal(ddbh); !refusal.isEmpty())
        throw LedgerError(refusal);
    DeletePayments(ddbh);
    const QVariantMap no{{QStringLiteral("ddbh"), ddbh}};
    Query& lines = dbhouse->qcx;
    lines.reopen(QStringLiteral("select * from dd_rkmxb where ddbh= :ddbh order by iid "), no);
    for (lines.first(); !lines.eof(); lines.next()) {
        const StockLine line = StockLineOf(lines);
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    }
    lines.close();
    dbhouse->qup.run(QStringLiteral("delete from dd_rkmxb where ddbh= :ddbh "), no);
    dbhouse->qup.run(QStringLiteral("delete from dd_rkhzb where ddbh= :ddbh "), no);
    Changes::announce({QStringLiteral("dd_rkhzb"), ddbh});
    unit.commit();
}

void DeleteStockInDocuments(const QStringList& numbers)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& no : numbers)
        DeleteStockInDocument(no);
    unit.commit();
}
