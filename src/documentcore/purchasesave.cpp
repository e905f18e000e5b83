#include "documentcore/purchasesave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

SavedDocument SavePurchase(const DocumentHeader& h, const QString& opened)
{
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(PurchaseKind());
    const SavedDocument out = NumberAndTotal(PurchaseKind(), h.number, opened, [] { return NewPurchaseNo(); });

    // A purchase moves no stock: replacing it is deleting it.
    DeleteStoredDocument(PurchaseKind(), out.number);

    DocumentHeader stamped = h;
    stamped.number = out.number;
    StampScratchLines(PurchaseKind(), stamped, StampFor::Save);

    Query& first = dbhouse->qsjbd;
    first.reopen(QStringLiteral("select ddzt from dd_cgmxbls order by iid limit 1"));
    const QString state = first.isEmpty() ? QString() : first.field(QStringLiteral("ddzt")).asString();
    first.close();

    CopyScratchLines(PurchaseKind(), h.drq, {{QStringLiteral("djlx"), h.djlx}});
    InsertDocumentHeader(PurchaseKind(), h, out.number, h.source, out, state,
                         {{QStringLiteral("se"), out.tax}, {QStringLiteral("djlx"), h.djlx}});

    KeepPurchaseDeposit(out.number, h.deposit, {h.khbh, h.khmc, h.lxdh, h.drq});
    SettleSavedDocument(SettledDocument::Purchase, out.number);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    KeepingDocumentOnFailure([] {
        Query lines(QStringLiteral("qbatches"), &dbhouse->adobd);
        lines.reopen(QStringLiteral("select * from dd_cgmxbls where scrq is not null and yxrq is not null order by iid "));
        const StockLineReader reader(lines);
        for (lines.first(); !lines.eof(); lines.next())
            RegisterBatch(reader.read());
    });

    Changes::announce({QStringLiteral("dd_cghzb"), out.number});
    tx.commit();
    return out;
}

void DeletePurchaseDocument(const QString& cgdh)
{
    Transaction tx(dbhouse->adoconn);
    const QVariantMap no{{QStringLiteral("cgdh"), cgdh}};
    dbhouse->qsj.run(QStringLiteral("delete from dd_cgwjb where cgdh= :cgdh "), no);
    DeletePayments(cgdh);
    DeleteStoredDocument(PurchaseKind(), cgdh);
    Changes::announce({QStringLiteral("dd_cghzb"), cgdh});
    tx.commit();
}

QString StockInOfPurchase(const QString& cgdh)
{
    Query q(QStringLiteral("qconverted"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select ddbh from dd_rkhzb where cgdh= :cgdh order by ddbh desc limit 1"),
                {{QStringLiteral("cgdh"), cgdh}});
    return q.isEmpty() ? QString() : q.field(QStringLiteral("ddbh")).asString();
}
