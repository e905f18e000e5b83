#include "documentcore/handovers.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "core/wholebox.h"
#include "documentcore/documentkind.h"
#include "platform/db/query.h"

#include <map>

namespace {

// The goods line of a source's lines as a select list: each column of the
// goods line as it stands, or as `taken` works it out, without the source's
// state (ddzt); the document made starts its own. A whole-box line keeps the
// pieces per box it came with (zxs).
QString goodsLineTaken(const std::map<QString, QString>& taken = {})
{
    QStringList out{QStringLiteral("zxs")};
    for (const QString& column : GoodsLineColumns()) {
        if (column == QLatin1String("ddzt"))
            continue;
        const auto it = taken.find(column);
        out << (it == taken.end() ? column : QStringLiteral("%1 as %2").arg(it->second, column));
    }
    return out.join(QLatin1Char(','));
}

// Every row of `sql` as a line: each column under its name, as stored.
LineRows rowsOf(const QString& sql, const QVariantMap& params)
{
    Query q(QStringLiteral("qhandover"), &dbhouse->adoconn);
    q.reopen(sql, params);
    LineRows rows;
    rows.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.fieldName(i), q.field(i).value());
        rows.push_back(std::move(row));
    }
    return rows;
}

// The header a document made from `source` starts with: numbered `number`,
// dated today, in the operator's warehouse, paid in cash.
DocumentHeader startingHeader(const QString& number, const QString& source)
{
    DocumentHeader h;
    h.number = number;
    h.source = source;
    h.drq = QDate::currentDate();
    h.ckmc = Global->str_ckmc;
    h.skfs = DefaultPaymentMethod();
    return h;
}

// The stored header `number` of kind `k`, each column its header keeps (a
// transfer moves out of dcckmc); only one of the kind's own (kindColumn)
// where `ofKindOnly`.
std::optional<DocumentHeader> readHeader(const DocumentKind& k, const QString& number, bool ofKindOnly)
{
    Query q(QStringLiteral("qhandoverheader"), &dbhouse->adoconn);
    QString sql = QStringLiteral("select * from %1 where %2= :no ").arg(k.header, k.key);
    QVariantMap params{{QStringLiteral("no"), number}};
    if (ofKindOnly && !k.kindColumn.isEmpty()) {
        sql += QStringLiteral("and %1= :kind ").arg(k.kindColumn);
        params.insert(QStringLiteral("kind"), k.kindValue);
    }
    q.reopen(sql, params);
    if (q.isEmpty())
        return std::nullopt;
    auto text = [&q](const QString& c) { return q.hasField(c) ? q.field(c).asString() : QString(); };
    DocumentHeader h;
    h.number = number;
    h.source = k.source.isEmpty() ? QString() : text(k.source);
    h.drq = q.field(QStringLiteral("drq")).asDate();
    h.khbh = text(QStringLiteral("khbh"));
    h.khmc = text(QStringLiteral("khmc"));
    h.khdz = text(QStringLiteral("khdz"));
    h.lxr = text(QStringLiteral("lxr"));
    h.lxdh = text(QStringLiteral("lxdh"));
    h.ywy = text(QStringLiteral("ywy"));
    h.htbh = text(QStringLiteral("htbh"));
    h.bzsm = text(QStringLiteral("bzsm"));
    h.ckmc = text(k.id == DocKind::Transfer ? QStringLiteral("dcckmc") : QStringLiteral("ckmc"));
    h.drckmc = text(QStringLiteral("drckmc"));
    if (k.storesPaymentMethod)
        h.skfs = text(QStringLiteral("skfs"));
    h.djlx = text(QStringLiteral("djlx"));
    return h;
}

// The header of source document `number` of kind `k`; empty values when
// there is none.
DocumentHeader sourceHeader(const DocumentKind& k, const QString& number)
{
    return readHeader(k, number, false).value_or(DocumentHeader{});
}

// The note and the salesperson of `from`.
void takeNote(DocumentHeader& to, const DocumentHeader& from)
{
    to.bzsm = from.bzsm;
    to.ywy = from.ywy;
}

// The party, its contract, the note and the salesperson of `from`.
void takeParty(DocumentHeader& to, const DocumentHeader& from)
{
    to.khbh = from.khbh;
    to.khmc = from.khmc;
    to.lxr = from.lxr;
    to.lxdh = from.lxdh;
    to.khdz = from.khdz;
    to.htbh = from.htbh;
    takeNote(to, from);
}

// The stock-in's lines as stock-out lines, costed at the goods' purchase
// price; text and numbers as the stock-out's scratch lines keep them. The
// stock-in's state stays behind: the stock-out starts its own (未打印).
LineRows stockOutLinesOfStockIn(const QString& stockInNo, const QString& stockOutNo)
{
    const DocumentKind& from = StockInKind();
    // The goods' cost comes with each line, in the one query.
    Query lines(QStringLiteral("qtostockout"), &dbhouse->adoconn);
    lines.reopen(QStringLiteral("select m.*,ifnull((select case when ifnull(m.sfzx,0)<>0 then g.zxjhdj else g.jhdj end "
                                "from dd_spmcb g where g.spbh=m.spbh limit 1),0) as goodscost "
                                "from %1 m where m.%2= :no order by m.iid ")
                     .arg(from.lines, from.key),
                 {{QStringLiteral("no"), stockInNo}});
    LineRows out;
    out.reserve(size_t(lines.recordCount()));
    for (lines.first(); !lines.eof(); lines.next()) {
        QVariantMap values;
        for (const char* column : {"ddbh", "khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc",
                                   "xhgg", "sppyzjh", "dw", "czy", "bzsm", "htbh"})
            values.insert(QLatin1String(column), lines.field(QLatin1String(column)).asString());
        // No warehouse: the lines leave the one the stock-out's header names.
        values.insert(QStringLiteral("ckmc"), QString());
        for (const char* column : {"sl", "dj", "je"})
            values.insert(QLatin1String(column), lines.field(QLatin1String(column)).asFloat());
        values.insert(StockOutKind().key, stockOutNo);
        values.insert(QStringLiteral("drq"), lines.field(QStringLiteral("drq")).asDate());
        values.insert(QStringLiteral("jhdj"), lines.field(QStringLiteral("goodscost")).asFloat());
        values.insert(QStringLiteral("sfzx"), lines.field(QStringLiteral("sfzx")).asBoolean());
        values.insert(QStringLiteral("zxs"), lines.field(QStringLiteral("zxs")).value());  // as the boxes came in
        values.insert(QStringLiteral("scrq"), QVariant());
        values.insert(QStringLiteral("yxrq"), QVariant());
        values.insert(QStringLiteral("qx"), 0);
        for (const char* column : {"qxdw", "skfs", "ph", "pzwh"})
            values.insert(QLatin1String(column), QStringLiteral(""));
        values.insert(QStringLiteral("xslx"), QStringLiteral("批发"));
        out.push_back(values);
    }
    return out;
}

} // namespace

QString DefaultPaymentMethod() { return QStringLiteral("现金"); }

HandOver LinesOfPurchaseForStockIn(const QString& cgdh, const QString& stockInNo)
{
    HandOver h;
    h.header = startingHeader(stockInNo, cgdh);
    takeParty(h.header, sourceHeader(PurchaseKind(), cgdh));
    const DocumentKind& from = PurchaseKind();
    h.lines = rowsOf(QStringLiteral("select :no as %1,%2,slz,se from %3 where %4= :src order by iid ")
                         .arg(StockInKind().key, goodsLineTaken(), from.lines, from.key),
                     {{QStringLiteral("no"), stockInNo}, {QStringLiteral("src"), cgdh}});
    return h;
}

HandOver LinesOfStockInForStockOut(const QString& ddbh, const QString& stockOutNo)
{
    HandOver h;
    h.header = startingHeader(stockOutNo, ddbh);
    // The customer is still to be chosen; the note and salesperson stay.
    takeNote(h.header, sourceHeader(StockInKind(), ddbh));
    h.lines = stockOutLinesOfStockIn(ddbh, stockOutNo);
    return h;
}

HandOver LinesOfRequestForTransfer(const QString& sqdh, const QString& transferNo)
{
    HandOver h;
    h.header.number = transferNo;
    h.header.source = sqdh;
    h.header.ckmc = MainWarehouse;
    h.header.drckmc = sourceHeader(PurchaseKind(), sqdh).khmc;  // the branch the request is made out to
    const DocumentKind& transfer = TransferKind();
    const DocumentKind& from = PurchaseKind();
    // A transfer moves its plain quantity: a whole-box line comes over in
    // pieces.
    Query q(QStringLiteral("qhandover"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select *,%1 as pieces from %2 where %3= :src and sfxz<>0 order by iid ")
                 .arg(WholeBox::piecesSql(from.lines), from.lines, from.key),
             {{QStringLiteral("src"), sqdh}});
    for (q.first(); !q.eof(); q.next()) {
        auto text = [&q](const char* c) { return q.field(QLatin1String(c)).asString(); };
        // No warehouses: the lines move between those the header names.
        h.lines.push_back({{transfer.key, transferNo},
                           {QStringLiteral("spbh"), text("spbh")},
                           {QStringLiteral("spmc"), text("spmc")},
                           {QStringLiteral("xhgg"), text("xhgg")},
                           {QStringLiteral("dw"), text("dw")},
                           {QStringLiteral("scrq"), q.field(QStringLiteral("scrq")).asDate()},
                           {QStringLiteral("yxrq"), q.field(QStringLiteral("yxrq")).asDate()},
                           {QStringLiteral("ph"), text("ph")},
                           {QStringLiteral("pzwh"), text("pzwh")},
                           {QStringLiteral("sccj"), text("bzsm")},
                           {QStringLiteral("dbsl"), q.field(QStringLiteral("pieces")).asFloat()},
                           {QStringLiteral("dbdj"), 0},
                           {QStringLiteral("dbje"), 0},
                           {QStringLiteral("czy"), OperatorName},
                           {QStringLiteral("drq"), q.field(QStringLiteral("drq")).asDate()},
                           {QStringLiteral("sfzx"), q.field(QStringLiteral("sfzx")).asBoolean()},
                           {transfer.source, sqdh}});
    }
    return h;
}

HandOver LinesOfSalesOrderForPurchase(const QString& ddbh, const QString& purchaseNo)
{
    HandOver h;
    h.header = startingHeader(purchaseNo, ddbh);
    // The supplier or branch is still to be chosen.
    const DocumentHeader order = sourceHeader(SalesOrderKind(), ddbh);
    h.header.htbh = order.htbh;
    takeNote(h.header, order);
    h.lines = rowsOf(QStringLiteral("select ddbh, :cgdh as cgdh,%1 "
                                    "from (select m.*,ifnull((select case when m.sfzx<>0 then g.zxjhdj else g.jhdj end "
                                    "from dd_spmcb g where g.spbh=m.spbh limit 1),0) as price "
                                    "from %2 m where m.ddbh= :ddbh and m.sfxz<>0) order by iid ")
                         .arg(goodsLineTaken({{QStringLiteral("sl"), QStringLiteral("ifnull(ddsl,0)")},
                                              {QStringLiteral("dj"), QStringLiteral("price")},
                                              {QStringLiteral("je"), QStringLiteral("ifnull(ddsl,0)*price")},
                                              {QStringLiteral("jhdj"), QStringLiteral("price")},
                                              {QStringLiteral("qx"), CopyValueExpression(QStringLiteral("qx"))}}),
                              SalesOrderKind().lines),
                     {{QStringLiteral("cgdh"), purchaseNo}, {QStringLiteral("ddbh"), ddbh}});
    return h;
}

HandOver LinesOfSalesOrderForStockOut(const QString& ddbh, const QString& stockOutNo)
{
    HandOver h;
    h.header = startingHeader(stockOutNo, ddbh);
    const DocumentHeader order = sourceHeader(SalesOrderKind(), ddbh);
    takeParty(h.header, order);
    h.header.ckmc = order.ckmc;  // none without an order header
    h.lines = rowsOf(QStringLiteral("select ddbh, :xsdh as xsdh,%1,ckmc from %2 where ddbh= :ddbh and sfxz<>0 order by iid ")
                         .arg(goodsLineTaken({{QStringLiteral("sl"), QStringLiteral("ddsl")},
                                              {QStringLiteral("je"), QStringLiteral("ddje")},
                                              {QStringLiteral("qx"), CopyValueExpression(QStringLiteral("qx"))}}),
                              SalesOrderKind().lines),
                     {{QStringLiteral("xsdh"), stockOutNo}, {QStringLiteral("ddbh"), ddbh}});
    return h;
}

std::optional<HandOver> LinesOfSourceForReturn(const DocumentKind& returns, const QString& source,
                                               const QString& ownNo, const QString& returnNo)
{
    Query q(QStringLiteral("qhandoverheader"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select count(*) as expr1001 from %1 where %2= :src and %3<> :own ")
                 .arg(returns.header, returns.source, returns.key),
             {{QStringLiteral("src"), source}, {QStringLiteral("own"), ownNo}});
    if (q.field(QStringLiteral("expr1001")).asInteger() != 0)
        return std::nullopt;
    const DocumentKind& from = *returns.returnsAgainst;
    HandOver h;
    h.header = startingHeader(returnNo, source);
    const DocumentHeader taken = sourceHeader(from, source);
    takeParty(h.header, taken);
    h.header.ckmc = taken.ckmc;
    h.header.skfs = returns.storesPaymentMethod ? taken.skfs : QString();
    // The source's number names the return's source, and each line the
    // number of the source line it comes from; the conditions name the
    // source's own columns, not the return's under the same names.
    h.lines = rowsOf(QStringLiteral("select :no as %1,s.%2 as %3,%4,ifnull(s.hh,s.iid) as yhh from %5 s "
                                    "where s.%2= :src and s.sfxz<>0 order by s.iid ")
                         .arg(returns.key, from.key, returns.source, returns.takenFromSource.join(QLatin1Char(',')),
                              from.lines),
                     {{QStringLiteral("no"), returnNo}, {QStringLiteral("src"), source}});
    return h;
}

std::optional<DocumentHeader> StoredHeader(const DocumentKind& k, const QString& number)
{
    return readHeader(k, number, true);
}
