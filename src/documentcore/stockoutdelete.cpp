/*
 * Deletes one stored stock-out document in a transaction. The return check is repeated inside it,
 * and TakeBackStockOut restores stock and points and removes the lines and header. Then the
 * payments and the dd_ckwjb rows of the number go, and the change is announced before commit.
 */
#include "documentcore/stockoutdelete.h"
#include "core/changes.h"
#include "documentcore/documentsave.h"
#include "documentcore/documentkind.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "ledger/ledger.h"
#include "documentcore/entrycore.h"
#include "documentcore/stockoutsave.h"

#include <QStringList>

QString StockOutDeleteRefusal(const QString& xsdh) { return ReturnedSourceRefusal(StockOutReturnKind(), QStringLiteral("出库单"), xsdh); }

void DeleteStockOutDocument(const QString& xsdh)
{
    Transaction unit(dbhouse->adoconn);
    // Asked again inside the unit: a return stored since the list asked
    // still stops the delete.
    if (const QString refusal = StockOutDeleteRefusal(xsdh); !refusal.isEmpty())
        throw LedgerError(refusal);
    TakeBackStockOut(xsdh);
    DeletePayments(xsdh);
    dbwrites->qup.run(QStringLiteral("delete from dd_ckwjb where xsdh= :xsdh "), {{QStringLiteral("xsdh"), xsdh}});
    AnnounceDocument(StockOutKind(), xsdh);
    unit.commit();
}
