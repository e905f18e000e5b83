/*
 * Deletes stored stock-in documents within a database transaction. Each delete first checks
 * whether any return names the document. If none does, it drops the payments, lowers stock by each
 * stored line's pieces in that line's own warehouse, and removes the document. The batch form runs
 * every single delete inside one outer unit.
 */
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
    const DocumentKind& kind = StockInKind();
    // The stock-in raised stock, so each line's pieces (whole boxes converted) are subtracted
    // here, before its rows go.
    for (const StockLine& line : StoredStockLines(kind, ddbh, QStringLiteral("spbh,spmc,xhgg,dw,sl,sfzx,zxs,ckmc")))
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    DeleteStoredDocument(kind, ddbh);
    AnnounceDocument(kind, ddbh);
    unit.commit();
}

void DeleteStockInDocuments(const QStringList& numbers)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& no : numbers)
        DeleteStockInDocument(no);
    unit.commit();
}
