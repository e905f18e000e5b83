#include "documentcore/transfersave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"
#include "documentcore/stockcheck.h"

#include <vector>

namespace {

const DocumentKind& kKind = TransferKind();

// A stored line and the two warehouses it moved between.
struct MovedLine {
    StockLine stock;
    QString dcckmc, drckmc;
};

std::vector<MovedLine> storedLines(const QString& djh)
{
    Query q(QStringLiteral("qstored"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from %1 where %2= :no order by iid ").arg(kKind.lines, kKind.key),
             {{QStringLiteral("no"), djh}});
    std::vector<MovedLine> out;
    out.reserve(size_t(q.recordCount()));
    const StockLineReader reader(q);
    for (q.first(); !q.eof(); q.next())
        out.push_back({reader.read(), q.field(QStringLiteral("dcckmc")).asString(), q.field(QStringLiteral("drckmc")).asString()});
    return out;
}

} // namespace

void TakeBackTransfer(const QString& djh)
{
    const std::vector<MovedLine> lines = storedLines(djh);
    // Each line goes back between its own two warehouses.
    for (const MovedLine& l : lines)
        ChangeStock(l.stock.spbh, l.dcckmc, l.stock.sl);
    for (const MovedLine& l : lines)
        ChangeStock(l.stock.spbh, l.drckmc, -l.stock.sl);
    DeleteStoredDocument(kKind, djh);
}

void DeleteTransfer(const QString& djh)
{
    Transaction tx(dbhouse->adoconn);
    TakeBackTransfer(djh);
    AnnounceDocument(kKind, djh);
    tx.commit();
}

SavedDocument SaveTransfer(const DocumentHeader& header, const QString& opened)
{
    DocumentHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(kKind);
    Entry::refuseUnitsNotOfTheirGoods(kKind);
    Entry::refuseLinesOfOtherWarehouses(kKind, h);

    const SavedDocument totals = NumberAndTotal(kKind, h.number, opened, [] { return NewTransferNo(); });
    h.number = totals.number;
    if (Entry::stored(kKind, h.number))
        TakeBackTransfer(h.number);

    StampScratchLines(kKind, h, StampFor::Save);
    // Transfers move no money: the lines keep no price or amount.
    CopyScratchLines(kKind, h.drq,
                     {{QStringLiteral("dbdj"), 0}, {QStringLiteral("dbje"), 0}, {QStringLiteral("czy"), OperatorName},
                      {kKind.source, h.source}});

    // The quantity moves as typed, whole boxes too; neither side loses it
    // for want of a stock row.
    const ScratchLines scratch = ReadScratchLines(kKind);
    if (Global->s_kc == QStringLiteral("是")) {
        // Neither warehouse may give more than it holds (the in-warehouse
        // gives on a negative line); the stock read is that before the
        // transfer, a stored one taken back.
        std::vector<StockTake> takes;
        for (const StockLine& l : scratch.lines) {
            takes.push_back({l.spbh, l.spmc, h.ckmc, l.sl});
            takes.push_back({l.spbh, l.spmc, h.drckmc, -l.sl});
        }
        if (const auto shortage = StockTakenShortage(takes))
            throw LedgerError(shortage->message());
    }
    for (const StockLine& l : scratch.lines) {
        EnsureStockRow(l, h.drckmc);
        MoveStock(l, h.ckmc, -l.sl);
        ChangeStock(l.spbh, h.drckmc, l.sl);
    }

    InsertDocumentHeader(kKind, h, h.number, h.source, totals, scratch.state);

    // Only a named request is marked; a transfer without one marks nothing.
    if (!h.source.isEmpty()) {
        const DocumentKind& requests = PurchaseKind();  // a branch request is kept as a purchase document
        const QVariantMap marked{{QStringLiteral("ddzt"), QStringLiteral("已调拨")}, {QStringLiteral("no"), h.source}};
        for (const QString& table : {requests.lines, requests.header})
            dbhouse->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :no ").arg(table, requests.key), marked);
    }

    AnnounceDocument(kKind, h.number);
    tx.commit();
    return totals;
}
