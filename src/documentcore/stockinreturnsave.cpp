/*
 * Saves and deletes stock-in returns. The save hands SaveReturnDocument a bundle of steps: number
 * drawing, the stock sign, takeBack and respreading. The delete runs takeBack, then sets the
 * returned quantities of the source it named, all in one transaction.
 */
#include "documentcore/stockinreturnsave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "documentcore/entrycore.h"

namespace {

const DocumentKind& kKind = StockInReturnKind();

// The source the stored return names, its stock given back (each line from
// its own warehouse), its rows deleted.
QString takeBack(const QString& ddbh)
{
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    header.reopen(QStringLiteral("select %1 from %2 where %3= :no ").arg(kKind.source, kKind.header, kKind.key),
                  {{QStringLiteral("no"), ddbh}});
    // The source is read before DeleteStoredDocument removes the header that names it; a missing
    // header yields an empty source.
    const QString source = header.isEmpty() ? QString() : header.field(kKind.source).asString();
    header.close();
    for (const StockLine& line : StoredStockLines(kKind, ddbh))
        MoveStock(line, line.ckmc, LinePieces(line));
    DeleteStoredDocument(kKind, ddbh);
    return source;
}

} // namespace

const ReturnBooks& StockInReturnBooks()
{
    static const ReturnBooks books = ReturnsAgainst(kKind, QStringLiteral("入库单"));
    return books;
}

SavedDocument SaveStockInReturn(const DocumentHeader& h, const QString& opened)
{
    ReturnSaveSteps r;
    r.kind = &kKind;
    r.books = &StockInReturnBooks();
    r.draw = [] { return NewStockInReturnNo(); };
    r.stockSign = -1;  // the goods go back to the supplier
    r.takeBack = takeBack;
    r.spreadReturned = [](const QString& source) { SpreadReturned(StockInReturnBooks(), source); };
    return SaveReturnDocument(r, h, opened);
}

void DeleteStockInReturn(const QString& ddbh)
{
    Transaction unit(dbhouse->adoconn);
    // takeBack's result feeds SpreadReturned, so the source is recomputed without the deleted
    // return's quantities.
    SpreadReturned(StockInReturnBooks(), takeBack(ddbh));
    AnnounceDocument(kKind, ddbh);
    unit.commit();
}
