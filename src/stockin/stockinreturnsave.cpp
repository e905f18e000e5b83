#include "stockin/stockinreturnsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "stockin/entrycore.h"

namespace {

const DocumentTables& kTables = StockInReturnTables();

// The source the stored return names, its stock given back (each line from
// its own warehouse), its rows deleted.
QString takeBack(const QString& ddbh)
{
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(header, QStringLiteral("select cgdh from dd_rkhzbth where ddbh= :ddbh "), {{QStringLiteral("ddbh"), ddbh}});
    const QString source = header.isEmpty() ? QString() : header.field(QStringLiteral("cgdh")).asString();
    header.close();
    for (const StockLine& line : StoredStockLines(kTables, ddbh))
        MoveStock(line, line.ckmc, LinePieces(line));
    DeleteStoredDocument(kTables, ddbh);
    return source;
}

} // namespace

const ReturnBooks& StockInReturnBooks()
{
    static const ReturnBooks books = ReturnsAgainst(StockInTables(), QStringLiteral("入库单"), kTables);
    return books;
}

StockInReturnSaved SaveStockInReturn(const StockInReturnHeader& header, const QString& opened)
{
    StockInReturnHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    const DocumentTotals totals = NumberAndTotal(kTables, h.ddbh, opened, [] { return NewStockInReturnNo(); });
    h.ddbh = totals.number;

    const ScratchLines scratch = ReadScratchLines(kTables);
    const std::vector<StockLine>& lines = scratch.lines;
    RefuseOverReturn(StockInReturnBooks(), h.cgdh, h.ddbh, lines);

    QString earlierSource;
    if (Entry::stored(kTables.header, kTables.key, h.ddbh))
        earlierSource = takeBack(h.ddbh);

    // Every line carries the header's supplier, source and warehouse.
    StampScratchLines(kTables, h, h.ddbh, h.cgdh, true);
    CopyScratchLines(kTables, h.drq);
    for (const StockLine& line : lines)
        MoveStock(line, h.ckmc, -LinePieces(line));

    InsertDocumentHeader(kTables, h, h.ddbh, h.cgdh, totals, scratch.state);

    SpreadReturned(StockInReturnBooks(), h.cgdh);
    if (earlierSource.compare(h.cgdh, Qt::CaseInsensitive) != 0)
        SpreadReturned(StockInReturnBooks(), earlierSource);

    tx.commit();
    return {h.ddbh, totals.renumbered, totals.qty, totals.amount};
}

void DeleteStockInReturn(const QString& ddbh)
{
    SpreadReturned(StockInReturnBooks(), takeBack(ddbh));
}
