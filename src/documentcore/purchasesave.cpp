#include "documentcore/purchasesave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "platform/db/connection.h"
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

SavedDocument SavePurchase(const DocumentHeader& h, const QString& opened)
{
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(QStringLiteral("dd_cgmxbls"));
    SavedDocument out;
    out.number = Entry::numberForSave(h.number, opened, QStringLiteral("dd_cghzb"), QStringLiteral("cgdh"),
                                    [] { return NewPurchaseNo(); });
    out.renumbered = out.number != h.number;
    const QVariantMap no{{QStringLiteral("cgdh"), out.number}};

    // Amounts as quantity × price, unrounded, and the tax with them.
    RecomputeScratchAmounts(PurchaseKind());
    const LineTotals sums = ScratchTotals(PurchaseKind());
    out.qty = sums.qty;
    out.amount = sums.amount;
    out.tax = sums.tax;

    // A purchase moves no stock: replacing it is deleting it.
    dbhouse->qup.run(QStringLiteral("delete from dd_cgmxb where cgdh= :cgdh "), no);
    dbhouse->qup.run(QStringLiteral("delete from dd_cghzb where cgdh= :cgdh "), no);

    DocumentHeader stamped = h;
    stamped.number = out.number;
    StampScratchLines(PurchaseKind(), stamped, StampFor::Save);

    Query& first = dbhouse->qsjbd;
    first.reopen(QStringLiteral("select ddzt from dd_cgmxbls order by iid limit 1"));
    const QString state = first.isEmpty() ? QString() : first.field(QStringLiteral("ddzt")).asString();
    first.close();

    CopyScratchLines(PurchaseKind(), h.drq, {{QStringLiteral("djlx"), h.djlx}});
    dbhouse->qin.run(QStringLiteral("insert into dd_cghzb(ddbh,cgdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,se,djlx)"
                               " values(:ddbh,:cgdh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:sl,:je,:drq,:czy,:bzsm,:htbh,:ddzt,:se,:djlx)"),
                {{QStringLiteral("ddbh"), h.source},
                 {QStringLiteral("cgdh"), out.number},
                 {QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("pyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("sl"), out.qty},
                 {QStringLiteral("je"), out.amount},
                 {QStringLiteral("drq"), h.drq},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), h.bzsm},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("ddzt"), state},
                 {QStringLiteral("se"), out.tax},
                 {QStringLiteral("djlx"), h.djlx}});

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
    dbhouse->qup.run(QStringLiteral("delete from dd_cgmxb where cgdh= :cgdh "), no);
    dbhouse->qup.run(QStringLiteral("delete from dd_cghzb where cgdh= :cgdh "), no);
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
