#include "stockout/returnsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "ledger/returned.h"
#include "stockin/entrycore.h"
#include "stockout/points.h"

#include <vector>

namespace {

const QString kHeader = QStringLiteral("dd_ckhzbth");
const QString kKey = QStringLiteral("xsdh");

// The lines of a line table of returns as the stock books see them.
std::vector<StockLine> stockLines(const QString& sql, const QVariantMap& params)
{
    Query q(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(q, sql, params);
    std::vector<StockLine> out;
    out.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next())
        out.push_back(StockLineOf(q));
    return out;
}

// The returned figures of a stock-out document set from the returns stored
// against it (none: all 0), its returned profit with them.
void setReturnedFigures(const QString& source, double profit)
{
    if (source.isEmpty())
        return;
    SpreadReturned(StockOutReturnBooks(), source);
    Entry::exec(dbhouse->qup, QStringLiteral("update dd_ckhzb set thllje= :t0 where xsdh= :xsdh  "),
                {{QStringLiteral("t0"), profit}, {QStringLiteral("xsdh"), source}});
}

// What the stored return did, undone; its rows removed. The stock-out
// document it returned is left to the caller. Returns that document's number.
QString takeBack(const QString& xsdh)
{
    for (const StockLine& line :
         stockLines(QStringLiteral("select * from dd_ckmxbth where xsdh= :xsdh order by iid "), {{kKey, xsdh}}))
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    Entry::open(header, QStringLiteral("select * from dd_ckhzbth where xsdh= :xsdh "), {{kKey, xsdh}});
    QString source;
    if (!header.isEmpty()) {
        source = header.field(QStringLiteral("ddbh")).asString();
        // The points the return took back go back to the customer it was saved for.
        AddPoints(header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("jf")).asFloat());
    }
    header.close();
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_ckmxbth where xsdh= :xsdh "), {{kKey, xsdh}});
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_ckhzbth where xsdh= :xsdh "), {{kKey, xsdh}});
    return source;
}

// Pieces per box of a whole-box line's goods; 1 for a line of single pieces.
double piecesPerUnit(const StockLine& line)
{
    StockLine one = line;
    one.sl = 1;
    return LinePieces(one);
}

} // namespace

const ReturnBooks& StockOutReturnBooks()
{
    static const ReturnBooks books{QStringLiteral("dd_ckhzb"),   QStringLiteral("dd_ckmxb"),   QStringLiteral("xsdh"),
                                   QStringLiteral("出库单"),     kHeader,                      QStringLiteral("dd_ckmxbth"),
                                   kKey,                         QStringLiteral("ddbh")};
    return books;
}

StockOutReturnSaved SaveStockOutReturn(const StockOutReturnHeader& header, const QString& opened)
{
    StockOutReturnHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    StockOutReturnSaved out;
    out.xsdh = Entry::numberForSave(h.xsdh, opened, kHeader, kKey, [] { return NewStockOutReturnNo(); });
    out.renumbered = out.xsdh != h.xsdh;
    h.xsdh = out.xsdh;

    // Line amounts as quantity × price, unrounded; then the totals.
    Entry::exec(dbhouse->qsjbd, QStringLiteral("update dd_ckmxblsth set je=ifnull(sl,0)*ifnull(dj,0) "));
    Query& sums = dbhouse->qsumbd;
    Entry::open(sums, QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckmxblsth "));
    out.qty = sums.field(QStringLiteral("expr1001")).asFloat();
    out.amount = sums.field(QStringLiteral("expr1002")).asFloat();
    sums.close();
    // The points the returned amount had earned (a ratio that is no number
    // stops the save here).
    const double points = PointsEarned(out.amount);

    QString oldSource;
    if (Entry::stored(kHeader, kKey, h.xsdh))
        oldSource = takeBack(h.xsdh);

    Entry::exec(dbhouse->qupbd,
                QStringLiteral("update dd_ckmxblsth set khbh= :khbh,khmc= :khmc,khdz= :khdz,khpyzjh= :khpyzjh,lxr= :lxr,lxdh= :lxdh,ywy= :ywy "
                               ",htbh= :htbh ,drq= :drq,xsdh= :xsdh,ddbh= :ddbh,ckmc= :ckmc "),
                {{QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("khpyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("xsdh"), h.xsdh},
                 {QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("ckmc"), h.ckmc}});

    Query& scratch = dbhouse->qsjbd;
    Entry::open(scratch, QStringLiteral("select * from dd_ckmxblsth order by iid "));
    const QString state = scratch.isEmpty() ? QString() : scratch.field(QStringLiteral("ddzt")).asString();
    std::vector<StockLine> lines;
    std::vector<double> prices;
    for (scratch.first(); !scratch.eof(); scratch.next()) {
        lines.push_back(StockLineOf(scratch));
        prices.push_back(scratch.field(QStringLiteral("dj")).asFloat());
    }
    scratch.close();

    // No more of a goods item comes back than the stock-out document sold.
    const QString refusal = ReturnLimitRefusal(StockOutReturnBooks(), h.ddbh, h.xsdh, lines);
    if (!refusal.isEmpty())
        throw LedgerError(refusal);

    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_ckmxbth(ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je "
                               " ,czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,skfs,xslx,yxrq,ph,pzwh,ckmc)"
                               " select ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,"
                               "ifnull(sl,0),ifnull(dj,0),ifnull(je,0),czy, :drq,bzsm,ifnull(jhdj,0),htbh,ddzt,sfzx,scrq,"
                               "ifnull(cast(qx as integer),0),qxdw, :skfs, :xslx,yxrq,ph,pzwh,ckmc "
                               " from dd_ckmxblsth order by iid "),
                {{QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("skfs"), h.skfs},
                 {QStringLiteral("xslx"), QString()}});

    // The goods come back into the header's warehouse, whole boxes in pieces;
    // the profit given back compares each price with the purchase cost of
    // the same unit (a box costs its pieces).
    double profit = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const StockLine& line = lines[i];
        MoveStock(line, h.ckmc, LinePieces(line));
        Query& goods = dbhouse->qy;
        Entry::open(goods, QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), line.spbh}});
        const double jhdj = goods.isEmpty() ? 0.0 : goods.field(QStringLiteral("jhdj")).asFloat();
        goods.close();
        profit += line.sl * (prices[i] - jhdj * piecesPerUnit(line));
    }

    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_ckhzbth(ddbh,xsdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,llje,ddzt,jf,ckmc,skfs)"
                               " values(:ddbh,:xsdh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:sl,:je,:drq,:czy,:bzsm,:htbh,:llje,:ddzt,:jf,:ckmc,:skfs )"),
                {{QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("xsdh"), h.xsdh},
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
                 {QStringLiteral("llje"), 0.0},
                 {QStringLiteral("ddzt"), state},
                 {QStringLiteral("jf"), points},
                 {QStringLiteral("ckmc"), h.ckmc},
                 {QStringLiteral("skfs"), h.skfs}});
    TakeBackPoints(h.khbh, points);

    // The stock-out document shows what its one return now holds; one the
    // return no longer names goes back to nothing returned.
    setReturnedFigures(h.ddbh, profit);
    if (oldSource.compare(h.ddbh, Qt::CaseInsensitive) != 0)
        setReturnedFigures(oldSource, 0);

    tx.commit();
    return out;
}

void DeleteStockOutReturn(const QString& xsdh)
{
    const QString source = takeBack(xsdh);
    setReturnedFigures(source, 0);
}
