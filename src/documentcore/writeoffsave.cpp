/*
 * Saves, takes back and deletes write-offs of WriteOffKind(). SaveWriteOff runs in one
 * Transaction: the entry checks run first, NumberAndTotal settles the number, and a stored
 * write-off of that number is taken back. Then the scratch lines are stamped and copied, the
 * optional stock check runs, stock falls by each line's quantity and the header is inserted.
 * TakeBackWriteOff relies on the caller's transaction, and DeleteWriteOff supplies one.
 */
#include "documentcore/writeoffsave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"
#include "documentcore/stockcheck.h"

void TakeBackWriteOff(const QString& xsdh)
{
    // Each stored line's quantity goes back to that line's own ckmc, not to the header's
    // warehouse.
    for (const StockLine& line : StoredStockLines(WriteOffKind(), xsdh, QStringLiteral("spbh,spmc,xhgg,dw,sl,ckmc")))
        ChangeStock(line.spbh, line.ckmc, line.sl);
    // The stock is returned before the rows are deleted, because the quantities are read from
    // those rows.
    DeleteStoredDocument(WriteOffKind(), xsdh);
}

void DeleteWriteOff(const QString& xsdh)
{
    Transaction tx(dbhouse->adoconn);
    TakeBackWriteOff(xsdh);
    AnnounceDocument(WriteOffKind(), xsdh);
    tx.commit();
}

SavedDocument SaveWriteOff(const DocumentHeader& header, const QString& opened)
{
    const DocumentKind& kind = WriteOffKind();
    DocumentHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(kind);
    Entry::refuseUnitsNotOfTheirGoods(kind);
    Entry::refuseLinesOfOtherWarehouses(kind, h);

    const SavedDocument totals = NumberAndTotal(kind, h.number, opened, [] { return NewWriteOffNo(); });
    h.number = totals.number;
    // Taking back before the stock check counts a replaced write-off's quantities as held again.
    // For example, stock 5 after a stored write-off of 3 reads 8 for the new lines.
    if (Entry::stored(kind, h.number))
        TakeBackWriteOff(h.number);

    StampScratchLines(kind, h, StampFor::Save);
    CopyScratchLines(kind, h.drq, {{QStringLiteral("skfs"), QString()}, {QStringLiteral("xslx"), QStringLiteral("批发")}});

    const ScratchLines scratch = ReadScratchLines(kind);
    if (Global->s_kc == QStringLiteral("是")) {
        // The stock read is that before the write-off, a stored one taken back.
        std::vector<StockTake> takes;
        for (const StockLine& line : scratch.lines)
            takes.push_back({line.spbh, line.spmc, h.ckmc, line.sl});
        if (const auto shortage = StockTakenShortage(takes))
            throw LedgerError(shortage->message());
    }
    // The negative quantity lowers the stock at the header's warehouse ckmc.
    for (const StockLine& line : scratch.lines)
        MoveStock(line, h.ckmc, -line.sl);

    // A write-off names no source, keeps no llje or jf, and has an empty skfs.
    InsertDocumentHeader(kind, h, h.number, QString(), totals, scratch.state,
                         {{QStringLiteral("llje"), 0},
                          {QStringLiteral("skfs"), QString()},
                          {QStringLiteral("xslx"), QStringLiteral("批发")},
                          {QStringLiteral("jf"), 0}});
    AnnounceDocument(kind, h.number);
    tx.commit();
    // h.number already equals totals.number; renumbered, qty and amount come from NumberAndTotal.
    return {h.number, totals.renumbered, totals.qty, totals.amount};
}
