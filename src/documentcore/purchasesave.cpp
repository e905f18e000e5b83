/*
 * Saves, deletes and traces purchase documents of PurchaseKind(). A save first refuses unknown
 * goods and mismatched units, settles the party, number and totals, and drops any stored document
 * of that number. It then stamps and copies the scratch lines, writes the header, keeps the
 * deposit, settles paid amounts and registers batches, all under one transaction committed last. A
 * delete clears the dd_cgwjb rows, payments and stored document the same way.
 */
#include "documentcore/purchasesave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/docnumbers.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

namespace {

const DocumentKind& kKind = PurchaseKind();

} // namespace

SavedDocument SavePurchase(const DocumentHeader& typed, const QString& opened)
{
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(kKind);
    Entry::refuseUnitsNotOfTheirGoods(kKind);
    const DocumentHeader h = Entry::partyOnFile(kKind, typed);
    SavedDocument out = NumberAndTotal(kKind, h.number, opened, [] { return NewPurchaseNo(); });

    // A purchase moves no stock: replacing it is deleting it.
    DeleteStoredDocument(kKind, out.number);

    // The lines are stamped with the settled number, which may differ from the typed one, before
    // they are copied, so the stored lines carry it.
    DocumentHeader stamped = h;
    stamped.number = out.number;
    StampScratchLines(kKind, stamped, StampFor::Save);

    EditableQuery& first = dbwrites->qsjbd;
    first.reopen(QStringLiteral("select ddzt from %1 order by iid limit 1").arg(kKind.scratch));
    // The header takes the state of the first scratch line by iid, or an empty state when there
    // are no lines.
    const QString state = first.isEmpty() ? QString() : first.field(QStringLiteral("ddzt")).asString();
    first.close();

    CopyScratchLines(kKind, h.drq, {{QStringLiteral("djlx"), h.djlx}});
    InsertDocumentHeader(kKind, h, out.number, h.source, out, state,
                         {{QStringLiteral("se"), out.tax}, {QStringLiteral("djlx"), h.djlx}});

    KeepPurchaseDeposit(out.number, h.deposit, {h.khbh, h.khmc, h.lxdh, h.drq});
    SettleSavedDocument(SettledDocument::Purchase, out.number);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    out.batchesNotRegistered = !KeepingDocumentOnFailure([] {
        Query lines(QStringLiteral("qbatches"), &dbhouse->adobd);
        // Only lines with both scrq and yxrq set are registered as batches.
        lines.reopen(QStringLiteral("select * from %1 where scrq is not null and yxrq is not null order by iid ").arg(kKind.scratch));
        const StockLineReader reader(lines);
        for (lines.first(); !lines.eof(); lines.next())
            RegisterBatch(reader.read());
    });

    AnnounceDocument(kKind, out.number);
    // Nothing written above is committed until here.
    tx.commit();
    return out;
}

void DeletePurchaseDocument(const QString& cgdh)
{
    Transaction tx(dbhouse->adoconn);
    const QVariantMap no{{QStringLiteral("cgdh"), cgdh}};
    dbwrites->qsj.run(QStringLiteral("delete from dd_cgwjb where cgdh= :cgdh "), no);
    DeletePayments(cgdh);
    DeleteStoredDocument(kKind, cgdh);
    AnnounceDocument(kKind, cgdh);
    tx.commit();
}

QString StockInOfPurchase(const QString& cgdh)
{
    Query q(QStringLiteral("qconverted"), &dbhouse->adoconn);
    const DocumentKind& stockIns = StockInKind();
    q.reopen(QStringLiteral("select %1 from %2 where %3= :no order by %1 desc limit 1").arg(stockIns.key, stockIns.header, stockIns.source),
             {{QStringLiteral("no"), cgdh}});
    // The highest key among stock-ins naming this purchase as their source, or empty when none
    // names it.
    return q.isEmpty() ? QString() : q.field(stockIns.key).asString();
}
