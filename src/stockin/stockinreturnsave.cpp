#include "stockin/stockinreturnsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "stockin/entrycore.h"

namespace {

const QString kHeader = QStringLiteral("dd_rkhzbth");
const QString kKey = QStringLiteral("ddbh");

std::vector<StockLine> linesOf(Query& q)
{
    std::vector<StockLine> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(StockLineOf(q));
    return out;
}

// The source the stored return names, its stock given back (each line from
// its own warehouse), its rows deleted.
QString takeBack(const QString& ddbh)
{
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(header, QStringLiteral("select cgdh from dd_rkhzbth where ddbh= :ddbh "), {{kKey, ddbh}});
    const QString source = header.isEmpty() ? QString() : header.field(QStringLiteral("cgdh")).asString();
    header.close();
    Query stored(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(stored, QStringLiteral("select * from dd_rkmxbth where ddbh= :ddbh order by iid "), {{kKey, ddbh}});
    for (const StockLine& line : linesOf(stored))
        MoveStock(line, line.ckmc, LinePieces(line));
    stored.close();
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_rkmxbth where ddbh= :ddbh "), {{kKey, ddbh}});
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_rkhzbth where ddbh= :ddbh "), {{kKey, ddbh}});
    return source;
}

} // namespace

const ReturnBooks& StockInReturnBooks()
{
    static const ReturnBooks books{QStringLiteral("dd_rkhzb"),   QStringLiteral("dd_rkmxb"),   QStringLiteral("ddbh"),
                                   QStringLiteral("入库单"),     QStringLiteral("dd_rkhzbth"), QStringLiteral("dd_rkmxbth"),
                                   QStringLiteral("ddbh"),       QStringLiteral("cgdh")};
    return books;
}

StockInReturnSaved SaveStockInReturn(const StockInReturnHeader& header, const QString& opened)
{
    StockInReturnHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    StockInReturnSaved out;
    out.ddbh = Entry::numberForSave(h.ddbh, opened, kHeader, kKey, [] { return NewStockInReturnNo(); });
    out.renumbered = out.ddbh != h.ddbh;
    h.ddbh = out.ddbh;

    // Line amounts as quantity × price, unrounded; then the totals.
    Entry::exec(dbhouse->qsjbd, QStringLiteral("update dd_rkmxblsth set je=ifnull(sl,0)*ifnull(dj,0) "));
    Query& sums = dbhouse->qsumbd;
    Entry::open(sums, QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_rkmxblsth "));
    out.qty = sums.field(QStringLiteral("expr1001")).asFloat();
    out.amount = sums.field(QStringLiteral("expr1002")).asFloat();
    sums.close();

    Query& scratch = dbhouse->qsjbd;
    Entry::open(scratch, QStringLiteral("select * from dd_rkmxblsth order by iid "));
    const QString state = scratch.isEmpty() ? QString() : scratch.field(QStringLiteral("ddzt")).asString();
    const std::vector<StockLine> lines = linesOf(scratch);
    scratch.close();

    const QString refusal = ReturnLimitRefusal(StockInReturnBooks(), h.cgdh, h.ddbh, lines);
    if (!refusal.isEmpty())
        throw LedgerError(refusal);

    QString earlierSource;
    if (Entry::stored(kHeader, kKey, h.ddbh))
        earlierSource = takeBack(h.ddbh);

    // Every line carries the header's supplier, source and warehouse.
    Entry::exec(dbhouse->qupbd,
                QStringLiteral("update dd_rkmxblsth set khbh= :khbh,khmc= :khmc,khdz= :khdz,khpyzjh= :khpyzjh,lxr= :lxr,lxdh= :lxdh,ywy= :ywy "
                               ",htbh= :htbh ,drq= :drq,ddbh= :ddbh,cgdh= :cgdh,czy= :czy,ckmc= :ckmc "),
                {{QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("khpyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("cgdh"), h.cgdh},
                 {QStringLiteral("czy"), CurrentUserName},
                 {QStringLiteral("ckmc"), h.ckmc}});
    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_rkmxbth(ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je "
                               " ,czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh,ckmc)"
                               " select ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,"
                               "ifnull(sl,0),ifnull(dj,0),ifnull(je,0),czy, :drq,bzsm,ifnull(jhdj,0),htbh,ddzt,sfzx,scrq,"
                               "ifnull(cast(qx as integer),0),qxdw,yxrq,ph,pzwh,ckmc "
                               " from dd_rkmxblsth order by iid "),
                {{QStringLiteral("drq"), Entry::dateValue(h.drq)}});
    for (const StockLine& line : lines)
        MoveStock(line, h.ckmc, -LinePieces(line));

    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_rkhzbth(ddbh,cgdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,ckmc)"
                               " values(:ddbh,:cgdh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:sl,:je,:drq,:czy,:bzsm,:htbh,:ddzt,:ckmc)"),
                {{QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("cgdh"), h.cgdh},
                 {QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("pyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("sl"), out.qty},
                 {QStringLiteral("je"), out.amount},
                 {QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), h.bzsm},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("ddzt"), state},
                 {QStringLiteral("ckmc"), h.ckmc}});

    SpreadReturned(StockInReturnBooks(), h.cgdh);
    if (earlierSource.compare(h.cgdh, Qt::CaseInsensitive) != 0)
        SpreadReturned(StockInReturnBooks(), earlierSource);

    tx.commit();
    return out;
}

void DeleteStockInReturn(const QString& ddbh)
{
    SpreadReturned(StockInReturnBooks(), takeBack(ddbh));
}
