#include "documentcore/transfersave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

#include <vector>

namespace {

struct MovedLine {
    StockLine stock;
    QString dcckmc, drckmc;
};

std::vector<MovedLine> linesOf(Query& q)
{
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
    std::vector<MovedLine> lines;
    {
        Query q(QStringLiteral("qstored"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("select * from dd_dbmxb where djh= :djh order by iid "), {{QStringLiteral("djh"), djh}});
        lines = linesOf(q);
    }
    // Each line goes back between its own two warehouses.
    for (const MovedLine& l : lines)
        ChangeStock(l.stock.spbh, l.dcckmc, l.stock.sl);
    for (const MovedLine& l : lines)
        ChangeStock(l.stock.spbh, l.drckmc, -l.stock.sl);
    const QVariantMap no{{QStringLiteral("djh"), djh}};
    dbhouse->qup.run(QStringLiteral("delete from dd_dbmxb where djh= :djh "), no);
    dbhouse->qup.run(QStringLiteral("delete from dd_dbhzb where djh= :djh "), no);
}

void DeleteTransfer(const QString& djh)
{
    Transaction tx(dbhouse->adoconn);
    TakeBackTransfer(djh);
    Changes::announce({QStringLiteral("dd_dbhzb"), djh});
    tx.commit();
}

SavedDocument SaveTransfer(const DocumentHeader& header, const QString& opened)
{
    DocumentHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(QStringLiteral("dd_dbbls"));

    SavedDocument out;
    h.number = Entry::numberForSave(h.number, opened, QStringLiteral("dd_dbhzb"), QStringLiteral("djh"), [] { return NewTransferNo(); });
    out.number = h.number;
    out.renumbered = h.number != header.number;
    const LineTotals totals = ScratchTotals(TransferKind());
    RefuseFiguresBeyondLimit(TransferKind(), totals);
    out.qty = totals.qty;

    if (Entry::stored(QStringLiteral("dd_dbhzb"), QStringLiteral("djh"), h.number))
        TakeBackTransfer(h.number);

    StampScratchLines(TransferKind(), h, StampFor::Save);
    // Transfers move no money: the lines keep no price or amount.
    CopyScratchLines(TransferKind(), h.drq,
                     {{QStringLiteral("dbdj"), 0}, {QStringLiteral("dbje"), 0}, {QStringLiteral("czy"), OperatorName},
                      {QStringLiteral("sqdh"), h.source}});

    std::vector<MovedLine> lines;
    {
        Query q(QStringLiteral("qscratch"), &dbhouse->adobd);
        q.reopen(QStringLiteral("select * from dd_dbbls order by iid "));
        lines = linesOf(q);
    }
    // The quantity moves as typed, whole boxes too; neither side loses it
    // for want of a stock row.
    for (const MovedLine& l : lines) {
        EnsureStockRow(l.stock, h.drckmc);
        MoveStock(l.stock, h.ckmc, -l.stock.sl);
        ChangeStock(l.stock.spbh, h.drckmc, l.stock.sl);
    }

    dbhouse->qin.run(QStringLiteral("insert into dd_dbhzb(djh,drckmc,dcckmc,drq,dbsl,czy,sqdh,bzsm) "
                               "values(:djh,:drckmc,:dcckmc,:drq,:dbsl,:czy,:sqdh,:bzsm)"),
                {{QStringLiteral("djh"), h.number},
                 {QStringLiteral("drckmc"), h.drckmc},
                 {QStringLiteral("dcckmc"), h.ckmc},
                 {QStringLiteral("drq"), h.drq},
                 {QStringLiteral("dbsl"), out.qty},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("sqdh"), h.source},
                 {QStringLiteral("bzsm"), h.bzsm}});

    // Only a named request is marked; a transfer without one marks nothing.
    if (!h.source.isEmpty()) {
        const QVariantMap request{{QStringLiteral("ddzt"), QStringLiteral("已调拨")}, {QStringLiteral("cgdh"), h.source}};
        dbhouse->qup.run(QStringLiteral("update dd_cgmxb set ddzt= :ddzt where cgdh= :cgdh  "), request);
        dbhouse->qup.run(QStringLiteral("update dd_cghzb set ddzt= :ddzt where cgdh= :cgdh  "), request);
    }

    Changes::announce({QStringLiteral("dd_dbhzb"), h.number});
    tx.commit();
    return out;
}
