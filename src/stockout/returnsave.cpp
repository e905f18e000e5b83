#include "stockout/returnsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "ledger/returned.h"
#include "documents/entrycore.h"
#include "stockout/points.h"

#include <vector>

namespace {

const DocumentStore& kStore = StockOutReturnStore();

// What the stored return did, undone; its rows removed. The stock-out
// document it returned is left to the caller. Returns that document's number.
QString takeBack(const QString& xsdh)
{
    for (const StockLine& line : StoredStockLines(kStore, xsdh))
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(header, QStringLiteral("select * from dd_ckhzbth where xsdh= :xsdh "), {{QStringLiteral("xsdh"), xsdh}});
    QString source;
    if (!header.isEmpty()) {
        source = header.field(QStringLiteral("ddbh")).asString();
        // The points the return took back go back to the customer it was saved for.
        AddPoints(header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("jf")).asFloat());
    }
    header.close();
    DeleteStoredDocument(kStore, xsdh);
    return source;
}

} // namespace

void SetReturnedFigures(const QString& xsdh)
{
    if (xsdh.isEmpty())
        return;
    SpreadReturned(StockOutReturnBooks(), xsdh);
    // Each line gives back what came back on it less its cost at the
    // purchase price the line carries (a box at the cost of a box).
    Entry::exec(dbhouse->qup, QStringLiteral("update dd_ckhzb set thllje=(select ifnull(sum(thje-thsl*ifnull(jhdj,0)),0) "
                                             "from dd_ckmxb where xsdh= :xsdh) where xsdh= :xsdh "),
                {{QStringLiteral("xsdh"), xsdh}});
}

const ReturnBooks& StockOutReturnBooks()
{
    static const ReturnBooks books = ReturnsAgainst(StockOutStore(), QStringLiteral("出库单"), kStore);
    return books;
}

StockOutReturnSaved SaveStockOutReturn(const StockOutReturnHeader& header, const QString& opened)
{
    StockOutReturnHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    const DocumentTotals totals = NumberAndTotal(kStore, h.xsdh, opened, [] { return NewStockOutReturnNo(); });
    h.xsdh = totals.number;
    // The points the returned amount had earned (a ratio that is no number
    // stops the save here).
    const double points = PointsEarned(totals.amount);

    QString oldSource;
    if (Entry::stored(kStore.header, kStore.key, h.xsdh))
        oldSource = takeBack(h.xsdh);

    // The lines keep the operator they carry.
    StampScratchLines(kStore, h, h.xsdh, h.ddbh, false);

    const ScratchLines scratch = ReadScratchLines(kStore);
    const std::vector<StockLine>& lines = scratch.lines;

    // No more of a goods item comes back than the stock-out document sold.
    RefuseOverReturn(StockOutReturnBooks(), h.ddbh, h.xsdh, lines);

    CopyScratchLines(kStore, h.drq,
                     {{QStringLiteral("skfs"), QStringLiteral(":skfs")}, {QStringLiteral("xslx"), QStringLiteral(":xslx")}},
                     {{QStringLiteral("skfs"), h.skfs}, {QStringLiteral("xslx"), QString()}});

    // The goods come back into the header's warehouse, whole boxes in pieces.
    for (const StockLine& line : lines)
        MoveStock(line, h.ckmc, LinePieces(line));

    InsertDocumentHeader(kStore, h, h.xsdh, h.ddbh, totals, scratch.state,
                         {{QStringLiteral("llje"), 0.0}, {QStringLiteral("jf"), points}, {QStringLiteral("skfs"), h.skfs}});
    TakeBackPoints(h.khbh, points);

    // The stock-out document shows what its one return now holds; one the
    // return no longer names goes back to nothing returned.
    SetReturnedFigures(h.ddbh);
    if (oldSource.compare(h.ddbh, Qt::CaseInsensitive) != 0)
        SetReturnedFigures(oldSource);

    tx.commit();
    return {h.xsdh, totals.renumbered, totals.qty, totals.amount};
}

void DeleteStockOutReturn(const QString& xsdh)
{
    SetReturnedFigures(takeBack(xsdh));
}
