#include "documentcore/stockoutsave.h"
#include "platform/db/nocase.h"
#include "core/booklimit.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/linemath.h"
#include "platform/db/figuretotal.h"
#include "core/wholebox.h"
#include "ledger/ledger.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"
#include "documentcore/points.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockcheck.h"

#include <QSet>
#include <vector>

namespace {

const DocumentKind& kKind = StockOutKind();

// A scratch line as the save needs it.
struct SavedLine {
    StockLine stock;
    double dj = 0;
    double pieces = 0;
    // Its profit as sold: its amount less its cost at the purchase price it
    // carries (per box on a whole-box line), in cents.
    double profit = 0;
    QString ddzt;
};

// Each scratch line takes as its cost price the goods' current purchase
// price, of a piece or, on a whole-box line, of a box, read from the goods'
// first row however the code was typed: the line is stored with the price
// its cost is reckoned at, so that the document's profit, its lines' and
// every summary's are one figure.
void costLinesAtGoodsPrices()
{
    dbwrites->qupbd.run(QStringLiteral("update %1 set jhdj=(select case when ifnull(%1.sfzx,0)<>0 then g.zxjhdj else g.jhdj end "
                                      "from dd_spmcb g where g.spbh=%1.spbh) ")
                           .arg(kKind.scratch));
}

std::vector<SavedLine> scratchLines()
{
    Query q(QStringLiteral("qscratch"), &dbhouse->adobd);
    q.reopen(QStringLiteral("select spbh,spmc,xhgg,dw,sl,dj,sfzx,zxs,scrq,yxrq,ph,pzwh,bzsm,ckmc,ddzt,%2 as profit "
                            "from %1 s order by iid ").arg(kKind.scratch, LineMath::soldProfitSql()));
    std::vector<SavedLine> lines;
    lines.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next()) {
        SavedLine l;
        l.stock = StockLineOf(q);
        l.dj = q.field(QStringLiteral("dj")).asFloat();
        // A whole-box line of goods without pieces per box stops the save here.
        l.pieces = LinePieces(l.stock);
        l.profit = q.field(QStringLiteral("profit")).asFloat();
        l.ddzt = q.field(QStringLiteral("ddzt")).asString();
        lines.push_back(l);
    }
    return lines;
}

// Delivered quantities of the order lines the document's lines name: the
// sum over every stored stock-out line of that order and goods, in pieces,
// written in the order line's own unit (boxes on a whole-box order line).
// Lines that name no order touch no order line.
void updateOrderQuantities(const QString& ddbh, const std::vector<SavedLine>& lines)
{
    if (ddbh.isEmpty())
        return;
    const DocumentKind& orders = SalesOrderKind();
    QSet<QString> done;
    for (const SavedLine& l : lines) {
        if (done.contains(NocaseKey(l.stock.spbh)))
            continue;
        done.insert(NocaseKey(l.stock.spbh));
        const QVariantMap key{{QStringLiteral("ddbh"), ddbh}, {QStringLiteral("spbh"), l.stock.spbh}};
        Query& sum = dbhouse->qsum;
        sum.reopen(QStringLiteral("select sum(%1) as expr1001 from %2 where %3= :ddbh and %3 <> '' and spbh= :spbh ")
                       .arg(WholeBox::piecesSql(kKind.lines), kKind.lines, kKind.source),
                   key);
        const double delivered = WithinQuantityLimit(sum.field(QStringLiteral("expr1001")).asFloat(), QStringLiteral("已交数量"));
        sum.close();
        QVariantMap params = key;
        params.insert(QStringLiteral("yjsl"), delivered);
        dbwrites->qup.run(QStringLiteral("update %2 set yjsl= :yjsl/%1 where %3= :ddbh and spbh= :spbh ")
                             .arg(WholeBox::perUnitSql(orders.lines), orders.lines, orders.key),
                         params);
    }
}

} // namespace

void TakeBackStockOut(const QString& xsdh)
{
    for (const StockLine& line : StoredStockLines(kKind, xsdh, QStringLiteral("spbh,spmc,xhgg,dw,sl,sfzx,zxs,ckmc")))
        ChangeStock(line.spbh, line.ckmc, LinePieces(line));
    {
        // The points go back from the customer the document was saved for.
        Query header(QStringLiteral("qstored"), &dbhouse->adoconn);
        header.reopen(QStringLiteral("select khbh,jf from %1 where %2= :no ").arg(kKind.header, kKind.key),
                      {{QStringLiteral("no"), xsdh}});
        for (header.first(); !header.eof(); header.next())
            TakeBackPoints(header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("jf")).asFloat());
    }
    DeleteStoredDocument(kKind, xsdh);
}

SavedDocument SaveStockOut(const DocumentHeader& header, const QString& opened)
{
    DocumentHeader h = header;
    const bool keepsLastPrices = Global->strdcjg == QStringLiteral("是");
    const bool checksStock = Global->s_kc == QStringLiteral("是");
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(kKind);
    Entry::refuseUnitsNotOfTheirGoods(kKind);
    Entry::refuseLinesOfOtherWarehouses(kKind, h);
    h = Entry::partyOnFile(kKind, h);

    const SavedDocument totals = NumberAndTotal(kKind, h.number, opened, [] { return NewStockOutNo(); });
    h.number = totals.number;
    const bool replaces = Entry::stored(kKind, h.number);

    // Everything that can refuse the document, before the books change.
    const double points = PointsEarned(totals.amount);
    costLinesAtGoodsPrices();
    const std::vector<SavedLine> lines = scratchLines();
    if (checksStock) {
        std::vector<NeededPieces> needed;
        needed.reserve(lines.size());
        for (const SavedLine& l : lines)
            needed.push_back({l.stock.spbh, l.stock.spmc, l.pieces});
        if (const auto shortage = LinesStockShortage(needed, h.ckmc, replaces ? h.number : QString()))
            throw LedgerError(shortage->message());
    }
    // The document's profit is the sum of its lines', added in cents.
    FigureTotal lineProfits;
    for (const SavedLine& l : lines)
        lineProfits.add(l.profit);
    const double profit = WithinLimit(lineProfits.value(), QStringLiteral("利润"));

    // A document customers have returned goods against must still hold
    // what they returned; its returned figures are set again on its new lines.
    const bool returned = replaces && HasReturns(StockOutReturnBooks(), h.number);
    if (returned)
        RefuseReturnedShortfall(StockOutReturnBooks(), h.number, kKind.scratch);

    if (replaces)
        TakeBackStockOut(h.number);

    StampScratchLines(kKind, h, StampFor::Save);
    CopyScratchLines(kKind, h.drq, {{QStringLiteral("skfs"), h.skfs}, {QStringLiteral("xslx"), QStringLiteral("批发")}});

    for (const SavedLine& l : lines)
        MoveStock(l.stock, h.ckmc, -l.pieces);
    updateOrderQuantities(h.source, lines);
    if (keepsLastPrices)
        for (const SavedLine& l : lines)
            RememberLastPrice({h.khbh, h.khmc, l.stock.spbh, l.stock.spmc, l.stock.xhgg, l.dj, l.stock.sfzx});

    // The header takes the state of the first line.
    const QString state = lines.empty() ? QString() : lines.front().ddzt;
    InsertDocumentHeader(kKind, h, h.number, h.source, totals, state,
                         {{QStringLiteral("llje"), profit},
                          {QStringLiteral("skfs"), h.skfs},
                          {QStringLiteral("xslx"), QStringLiteral("批发")},
                          {QStringLiteral("jf"), points}});
    AddPoints(h.khbh, points);
    if (returned)
        SetReturnedFigures(h.number);

    // The save records no payment: the receipts follow the customer, the
    // amounts the rows recorded.
    SettleSavedDocument(SettledDocument::StockOut, h.number);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    const bool batchesRegistered = KeepingDocumentOnFailure([&] {
        for (SavedLine l : lines) {
            l.stock.ckmc = h.ckmc;
            RegisterFirstBatch(l.stock);
        }
    });

    AnnounceDocument(kKind, h.number);
    tx.commit();
    SavedDocument saved{h.number, totals.renumbered, totals.qty, totals.amount};
    saved.batchesNotRegistered = !batchesRegistered;
    return saved;
}
