/*
 * Saves a stock-out document from the scratch lines on adobd into dd_ckmxb and dd_ckhzb, and
 * undoes a stored one. SaveStockOut first settles the number, the line amounts and the totals,
 * then runs every check that can refuse the document. A document being replaced is then taken back
 * through TakeBackStockOut, which restores its stock and points and deletes its rows. Next the
 * scratch lines are stamped with the header, copied, and moved out of stock; delivered order
 * quantities, last prices, the header with profit and points, and the returned figures follow. The
 * batch register runs last under its own Transaction.
 */
#include "stockout/stockoutsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "platform/db/dberror.h"
#include "stockin/entrycore.h"
#include "stockout/points.h"
#include "stockout/returnsave.h"
#include "stockout/stockcheck.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

const QString kHeader = QStringLiteral("dd_ckhzb");
const QString kKey = QStringLiteral("xsdh");

QVariantMap byNumber(const QString& xsdh) { return {{kKey, xsdh}}; }

// A scratch line as the save needs it.
struct SavedLine {
    StockLine stock;
    double dj = 0;
    // The line's quantity in pieces, used to move stock; stock.sl stays the quantity as typed and
    // drives the profit.
    double pieces = 0;
};

// The purchase price a line's profit is reckoned against: the goods'
// current price per piece, or per box on a whole-box line.
class Costs {
public:
    // Each goods is read once per save, keyed by its lower-cased code. Goods missing from dd_spmcb
    // cost 0, so their whole price counts as profit.
    double of(const SavedLine& line)
    {
        const QString key = line.stock.spbh.toLower();
        auto it = goods_.constFind(key);
        if (it == goods_.cend()) {
            Query q(QStringLiteral("qcost"), &dbhouse->adoconn);
            Entry::open(q, QStringLiteral("select jhdj,zxjhdj from dd_spmcb where spbh= :spbh "),
                        {{QStringLiteral("spbh"), line.stock.spbh}});
            const std::pair<double, double> prices = q.isEmpty()
                ? std::pair<double, double>(0, 0)
                : std::pair<double, double>(q.field(QStringLiteral("jhdj")).asFloat(), q.field(QStringLiteral("zxjhdj")).asFloat());
            it = goods_.insert(key, prices);
        }
        // A whole-box line takes the per-box price zxjhdj; any other line takes the per-piece
        // jhdj.
        return line.stock.sfzx ? it.value().second : it.value().first;
    }

private:
    QHash<QString, std::pair<double, double>> goods_;
};

std::vector<SavedLine> scratchLines()
{
    Query q(QStringLiteral("qscratch"), &dbhouse->adobd);
    // Lines are read in iid order, the same order the copy into dd_ckmxb uses.
    Entry::open(q, QStringLiteral("select spbh,spmc,xhgg,dw,sl,dj,sfzx,scrq,yxrq,ph,pzwh,bzsm,ckmc from dd_ckmxbls order by iid "));
    std::vector<SavedLine> lines;
    lines.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next()) {
        SavedLine l;
        l.stock = StockLineOf(q);
        l.dj = q.field(QStringLiteral("dj")).asFloat();
        // A whole-box line of goods without pieces per box stops the save here.
        l.pieces = LinePieces(l.stock);
        lines.push_back(l);
    }
    return lines;
}

// Delivered quantities of the order lines the document's lines name: the
// sum over every stored stock-out line of that order and goods. Lines that
// name no order touch no order line.
void updateOrderQuantities(const QString& ddbh, const std::vector<SavedLine>& lines)
{
    if (ddbh.isEmpty())
        return;
    // done holds lower-cased codes, so each goods of the order is summed and updated once, even
    // when several lines name it.
    QSet<QString> done;
    for (const SavedLine& l : lines) {
        if (done.contains(l.stock.spbh.toLower()))
            continue;
        done.insert(l.stock.spbh.toLower());
        const QVariantMap key{{QStringLiteral("ddbh"), ddbh}, {QStringLiteral("spbh"), l.stock.spbh}};
        Query& sum = dbhouse->qsum;
        // This runs after the document's lines are inserted, and after a replaced document's old
        // lines are deleted. The sum therefore holds the new quantities: an earlier stock-out of 3
        // and this one of 5 set yjsl to 8.
        Entry::open(sum, QStringLiteral("select sum(sl) as expr1001 from dd_ckmxb where ddbh= :ddbh and spbh= :spbh "), key);
        const double delivered = sum.field(QStringLiteral("expr1001")).asFloat();
        sum.close();
        QVariantMap params = key;
        params.insert(QStringLiteral("yjsl"), delivered);
        Entry::exec(dbhouse->qup, QStringLiteral("update dd_mxb set yjsl= :yjsl where ddbh= :ddbh and spbh= :spbh "), params);
    }
}

} // namespace

void TakeBackStockOut(const QString& xsdh)
{
    {
        Query stored(QStringLiteral("qstored"), &dbhouse->adoconn);
        Entry::open(stored, QStringLiteral("select spbh,spmc,xhgg,dw,sl,sfzx,ckmc from dd_ckmxb where xsdh= :xsdh order by iid "),
                    byNumber(xsdh));
        for (stored.first(); !stored.eof(); stored.next()) {
            const StockLine line = StockLineOf(stored);
            // Puts each stored line's pieces back into the warehouse that the line itself names.
            ChangeStock(line.spbh, line.ckmc, LinePieces(line));
        }
    }
    {
        // The points go back from the customer the document was saved for.
        Query header(QStringLiteral("qstored"), &dbhouse->adoconn);
        Entry::open(header, QStringLiteral("select khbh,jf from dd_ckhzb where xsdh= :xsdh "), byNumber(xsdh));
        for (header.first(); !header.eof(); header.next())
            TakeBackPoints(header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("jf")).asFloat());
    }
    // The rows are deleted only after the stock and points have been read back from them; the
    // lines go before the header.
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_ckmxb where xsdh= :xsdh "), byNumber(xsdh));
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_ckhzb where xsdh= :xsdh "), byNumber(xsdh));
}

StockOutSaved SaveStockOut(const StockOutHeader& header, const QString& opened)
{
    StockOutHeader h = header;
    // Each setting turns on only when it reads exactly "是".
    const bool keepsLastPrices = Global->strdcjg == QStringLiteral("是");
    const bool checksStock = Global->s_kc == QStringLiteral("是");
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    StockOutSaved out;
    // The number the document is stored under comes from Entry::numberForSave, which is given the
    // typed number and the opened one, with NewStockOutNo as the generator. renumbered tells the
    // caller when that number differs from the typed one.
    out.xsdh = Entry::numberForSave(h.xsdh, opened, kHeader, kKey, [] { return NewStockOutNo(); });
    out.renumbered = out.xsdh != h.xsdh;
    h.xsdh = out.xsdh;
    // True when a header with the final number is already stored, so the save overwrites that
    // document.
    const bool replaces = Entry::stored(kHeader, kKey, h.xsdh);

    // Line amounts as quantity × price, unrounded; then the totals.
    Entry::exec(dbhouse->qsjbd, QStringLiteral("update dd_ckmxbls set je=ifnull(sl,0)*ifnull(dj,0) "));
    Query& sums = dbhouse->qsumbd;
    Entry::open(sums, QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckmxbls "));
    out.qty = sums.field(QStringLiteral("expr1001")).asFloat();
    out.amount = sums.field(QStringLiteral("expr1002")).asFloat();
    sums.close();

    // Everything that can refuse the document, before the books change.
    const double points = PointsEarned(out.amount);
    const std::vector<SavedLine> lines = scratchLines();
    // A replaced document passes its own number, so its stored lines count as available; they go
    // back to stock before the new ones move out. A new document passes an empty number.
    if (checksStock)
        if (const auto shortage = ScratchStockShortage(h.ckmc, replaces ? h.xsdh : QString()))
            throw LedgerError(shortage->message());
    Costs costs;
    double profit = 0;
    // Profit is the sum of (price − cost) × typed quantity. For example, 10 pieces at 12 against a
    // cost of 9 add 30.
    for (const SavedLine& l : lines)
        profit += (l.dj - costs.of(l)) * l.stock.sl;

    // A document customers have returned goods against must still hold
    // what they returned; its returned figures are kept through the save.
    const bool returned = replaces && HasReturns(StockOutReturnBooks(), h.xsdh);
    double returnedProfit = 0;
    if (returned) {
        const QString refusal = ReturnedShortfallRefusal(StockOutReturnBooks(), h.xsdh, QStringLiteral("dd_ckmxbls"));
        if (!refusal.isEmpty())
            throw LedgerError(refusal);
        Query stored(QStringLiteral("qstored"), &dbhouse->adoconn);
        Entry::open(stored, QStringLiteral("select thllje from dd_ckhzb where xsdh= :xsdh "), byNumber(h.xsdh));
        // thllje is read now because TakeBackStockOut deletes the header. It is written onto the
        // new header at the end.
        returnedProfit = stored.field(QStringLiteral("thllje")).asFloat();
    }

    // Taking back comes after every check, so a refused save never reaches the stored document.
    if (replaces)
        TakeBackStockOut(h.xsdh);

    // The header's fields are stamped on every scratch line, so that the insert-select can copy
    // the lines as they stand; khpyzjh is built from the customer name.
    Entry::exec(dbhouse->qupbd,
                QStringLiteral("update dd_ckmxbls set khbh= :khbh,khmc= :khmc,khdz= :khdz,khpyzjh= :khpyzjh,lxr= :lxr,lxdh= :lxdh,ywy= :ywy "
                               ",htbh= :htbh ,drq= :drq,xsdh= :xsdh,ddbh= :ddbh,czy= :czy,ckmc= :ckmc "),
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
                 {QStringLiteral("czy"), CurrentUserName},
                 {QStringLiteral("ckmc"), h.ckmc}});

    // The lines, copied as stamped; numbers without a value count 0, empty
    // dates stay empty.
    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_ckmxb(ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je "
                               " ,czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,skfs,xslx,yxrq,ph,pzwh,ckmc)"
                               " select ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,"
                               "ifnull(sl,0),ifnull(dj,0),ifnull(je,0),czy, :drq,bzsm,ifnull(jhdj,0),htbh,ddzt,sfzx,scrq,"
                               "ifnull(cast(qx as integer),0),qxdw, :skfs, :xslx,yxrq,ph,pzwh,ckmc "
                               " from dd_ckmxbls order by iid "),
                {{QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("skfs"), h.skfs},
                 {QStringLiteral("xslx"), QStringLiteral("批发")}});

    // Stock leaves the header's warehouse, whatever ckmc a line carries, counted in pieces.
    for (const SavedLine& l : lines)
        MoveStock(l.stock, h.ckmc, -l.pieces);
    // This runs after the insert, so the delivered sums see this document's lines.
    updateOrderQuantities(h.ddbh, lines);
    // Each line's price and whole-box flag are remembered for this customer and goods.
    if (keepsLastPrices)
        for (const SavedLine& l : lines)
            RememberLastPrice({h.khbh, h.khmc, l.stock.spbh, l.stock.spmc, l.stock.xhgg, l.dj, l.stock.sfzx});

    QString state;
    {
        // The header's order state is the first scratch line's ddzt; with no lines it stays empty.
        Query first(QStringLiteral("qscratch"), &dbhouse->adobd);
        Entry::open(first, QStringLiteral("select ddzt from dd_ckmxbls order by iid limit 1 "));
        if (!first.isEmpty())
            state = first.field(QStringLiteral("ddzt")).asString();
    }
    // sl and je are the totals summed above, llje is the profit, and jf is the points that
    // TakeBackStockOut later reads to take them back.
    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_ckhzb(ddbh,xsdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,llje,ddzt,skfs,xslx,jf,ckmc)"
                               " values(:ddbh,:xsdh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:sl,:je,:drq,:czy,:bzsm,:htbh,:llje,:ddzt,:skfs,:xslx,:jf,:ckmc )"),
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
                 {QStringLiteral("llje"), profit},
                 {QStringLiteral("ddzt"), state},
                 {QStringLiteral("skfs"), h.skfs},
                 {QStringLiteral("xslx"), QStringLiteral("批发")},
                 {QStringLiteral("jf"), points},
                 {QStringLiteral("ckmc"), h.ckmc}});
    // The points are added only after the header that records them as jf is written.
    AddPoints(h.khbh, points);
    if (returned) {
        // The returned figures are spread over the new lines. thllje is restored because the new
        // header was inserted without it.
        SpreadReturned(StockOutReturnBooks(), h.xsdh);
        Entry::exec(dbhouse->qup, QStringLiteral("update dd_ckhzb set thllje= :thllje where xsdh= :xsdh "),
                    {{QStringLiteral("thllje"), returnedProfit}, {kKey, h.xsdh}});
    }

    // The save records no payment: the amounts follow the rows recorded.
    RecomputePaidAmounts(SettledDocument::StockOut, h.xsdh);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    try {
        Transaction batches(dbhouse->adoconn);
        for (SavedLine l : lines) {
            // Each batch registers under the header's warehouse, where its stock moved.
            l.stock.ckmc = h.ckmc;
            RegisterFirstBatch(l.stock);
        }
        batches.commit();
    } catch (const DbError&) {
    }

    // The commit comes only once every step has run, the batch attempt included. A throw earlier
    // leaves the transaction uncommitted.
    tx.commit();
    return out;
}
