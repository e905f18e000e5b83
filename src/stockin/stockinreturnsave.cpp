/*
 * Saves and deletes stock-in returns against their source stock-ins. A save runs in one
 * transaction: it numbers and totals the scratch lines, refuses a return larger than its source
 * allows, and undoes a stored version of the same number. It then stamps and copies the lines,
 * takes their pieces out of stock, writes the header and spreads the returned figures over the
 * source. A delete undoes the return and spreads the figures over its former source.
 */
#include "stockin/stockinreturnsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "documents/entrycore.h"

namespace {

const DocumentStore& kStore = StockInReturnStore();

// The source the stored return names, its stock given back (each line from
// its own warehouse), its rows deleted.
QString takeBack(const QString& ddbh)
{
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(header, QStringLiteral("select cgdh from dd_rkhzbth where ddbh= :ddbh "), {{QStringLiteral("ddbh"), ddbh}});
    // A missing header gives an empty source.
    const QString source = header.isEmpty() ? QString() : header.field(QStringLiteral("cgdh")).asString();
    header.close();
    for (const StockLine& line : StoredStockLines(kStore, ddbh))
        MoveStock(line, line.ckmc, LinePieces(line));
    DeleteStoredDocument(kStore, ddbh);
    return source;
}

} // namespace

const ReturnBooks& StockInReturnBooks()
{
    static const ReturnBooks books = ReturnsAgainst(StockInStore(), QStringLiteral("入库单"), kStore);
    return books;
}

StockInReturnSaved SaveStockInReturn(const StockInReturnHeader& header, const QString& opened)
{
    StockInReturnHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    const DocumentTotals totals = NumberAndTotal(kStore, h.ddbh, opened, [] { return NewStockInReturnNo(); });
    h.ddbh = totals.number;

    const ScratchLines scratch = ReadScratchLines(kStore);
    const std::vector<StockLine>& lines = scratch.lines;
    // This check runs before anything is written.
    RefuseOverReturn(StockInReturnBooks(), h.cgdh, h.ddbh, lines);

    QString earlierSource;
    // Re-saving a stored return first undoes it and keeps its former source, so that source can
    // also be recomputed.
    if (Entry::stored(kStore.header, kStore.key, h.ddbh))
        earlierSource = takeBack(h.ddbh);

    // Every line carries the header's supplier, source and warehouse.
    StampScratchLines(kStore, h, h.ddbh, h.cgdh, true);
    CopyScratchLines(kStore, h.drq);
    for (const StockLine& line : lines)
        MoveStock(line, h.ckmc, -LinePieces(line));

    InsertDocumentHeader(kStore, h, h.ddbh, h.cgdh, totals, scratch.state);

    SpreadReturned(StockInReturnBooks(), h.cgdh);
    // When the return now names a different source, the former source is recomputed too. A name
    // that differs only in letter case counts as the same source and is not recomputed twice.
    if (earlierSource.compare(h.cgdh, Qt::CaseInsensitive) != 0)
        SpreadReturned(StockInReturnBooks(), earlierSource);

    tx.commit();
    return {h.ddbh, totals.renumbered, totals.qty, totals.amount};
}

void DeleteStockInReturn(const QString& ddbh)
{
    // The source that takeBack read has its returned figures spread again once the return is gone.
    SpreadReturned(StockInReturnBooks(), takeBack(ddbh));
}
