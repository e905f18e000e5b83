#include "documentcore/writeoffsave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/entrycore.h"

const DocumentStore& WriteOffStore()
{
    static const DocumentStore t{QStringLiteral("dd_bshzb"), QStringLiteral("dd_bsmxb"), QStringLiteral("dd_bsmxbls"),
                                  QStringLiteral("xsdh"), QStringLiteral("ddbh")};
    return t;
}

void TakeBackWriteOff(const QString& xsdh)
{
    for (const StockLine& line : StoredStockLines(WriteOffStore(), xsdh, QStringLiteral("spbh,spmc,xhgg,dw,sl,ckmc")))
        ChangeStock(line.spbh, line.ckmc, line.sl);
    DeleteStoredDocument(WriteOffStore(), xsdh);
}

void DeleteWriteOff(const QString& xsdh)
{
    Transaction tx(dbhouse->adoconn);
    TakeBackWriteOff(xsdh);
    Changes::announce({WriteOffStore().header, xsdh});
    tx.commit();
}

WriteOffSaved SaveWriteOff(const WriteOffHeader& header, const QString& opened)
{
    const DocumentStore& store = WriteOffStore();
    WriteOffHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(store.scratch);

    const DocumentTotals totals = NumberAndTotal(store, h.xsdh, opened, [] { return NewWriteOffNo(); });
    h.xsdh = totals.number;
    if (Entry::stored(store.header, store.key, h.xsdh))
        TakeBackWriteOff(h.xsdh);

    StampScratchLines(store, h, h.xsdh, QString(), true);
    CopyScratchLines(store, h.drq,
                     {{QStringLiteral("skfs"), QStringLiteral(":skfs")}, {QStringLiteral("xslx"), QStringLiteral(":xslx")}},
                     {{QStringLiteral("skfs"), QString()}, {QStringLiteral("xslx"), QStringLiteral("批发")}});

    const ScratchLines scratch = ReadScratchLines(store);
    for (const StockLine& line : scratch.lines)
        MoveStock(line, h.ckmc, -line.sl);

    InsertDocumentHeader(store, h, h.xsdh, QString(), totals, scratch.state,
                         {{QStringLiteral("llje"), 0},
                          {QStringLiteral("skfs"), QString()},
                          {QStringLiteral("xslx"), QStringLiteral("批发")},
                          {QStringLiteral("jf"), 0}});
    Changes::announce({store.header, h.xsdh});
    tx.commit();
    return {h.xsdh, totals.renumbered, totals.qty, totals.amount};
}
