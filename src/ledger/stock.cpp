#include "ledger/stock.h"

#include "core/pinyin.h"
#include "ledger/books.h"
#include "ledger/ledgererror.h"

using Books::dateValue;
using Books::OwnQuery;

namespace {

QString textOf(Query& q, const QString& column)
{
    return q.hasField(column) ? q.field(column).asString() : QString();
}

const QString kPairCount = QStringLiteral(
    "select count(*) as expr1001 from dd_kcb where spbh= :spbh and ckmc= :ckmc");
const QString kChange = QStringLiteral(
    "update dd_kcb set kcsl=kcsl+ :t0 where  spbh= :spbh and ckmc= :ckmc");
const QString kBatchInsert = QStringLiteral(
    "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(:spbh,:spmc,:xhgg,:scrq,:yxrq,:ph,:drq)");

QVariantMap pair(const QString& spbh, const QString& ckmc)
{
    return {{QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}};
}

// What a new row holds when only the goods code is known: the master's
// name, model and unit, no batch data.
StockLine goodsLine(const QString& spbh)
{
    StockLine line;
    line.spbh = spbh;
    OwnQuery q(QStringLiteral("select * from dd_spmcb where spbh= :spbh"), {{QStringLiteral("spbh"), spbh}});
    if (!q.isEmpty()) {
        line.spmc = q.field(QStringLiteral("spmc")).asString();
        line.xhgg = q.field(QStringLiteral("xhgg")).asString();
        line.dw = q.field(QStringLiteral("dw")).asString();
    }
    return line;
}

void insertBatch(const StockLine& line)
{
    Books::exec(dbhouse->qin, kBatchInsert,
                {{QStringLiteral("spbh"), line.spbh},
                 {QStringLiteral("spmc"), line.spmc},
                 {QStringLiteral("xhgg"), line.xhgg},
                 {QStringLiteral("scrq"), dateValue(line.scrq)},
                 {QStringLiteral("yxrq"), dateValue(line.yxrq)},
                 {QStringLiteral("ph"), line.ph},
                 {QStringLiteral("drq"), QDate::currentDate()}});
}

} // namespace

StockLine StockLineOf(Query& q)
{
    StockLine line;
    line.spbh = textOf(q, QStringLiteral("spbh"));
    line.spmc = textOf(q, QStringLiteral("spmc"));
    line.xhgg = textOf(q, QStringLiteral("xhgg"));
    line.dw = textOf(q, QStringLiteral("dw"));
    const QString qty = q.hasField(QStringLiteral("sl")) ? QStringLiteral("sl") : QStringLiteral("dbsl");
    if (q.hasField(qty))
        line.sl = q.field(qty).asFloat();
    if (q.hasField(QStringLiteral("sfzx")))
        line.sfzx = q.field(QStringLiteral("sfzx")).asBoolean();
    if (q.hasField(QStringLiteral("scrq")))
        line.scrq = q.field(QStringLiteral("scrq")).asDate();
    if (q.hasField(QStringLiteral("yxrq")))
        line.yxrq = q.field(QStringLiteral("yxrq")).asDate();
    line.ph = textOf(q, QStringLiteral("ph"));
    line.pzwh = textOf(q, QStringLiteral("pzwh"));
    line.cd = textOf(q, q.hasField(QStringLiteral("sccj")) ? QStringLiteral("sccj") : QStringLiteral("bzsm"));
    line.ckmc = textOf(q, QStringLiteral("ckmc"));
    return line;
}

double LinePieces(const StockLine& line)
{
    if (!line.sfzx)
        return line.sl;
    OwnQuery q(QStringLiteral("select * from dd_spmcb where spbh= :spbh"), {{QStringLiteral("spbh"), line.spbh}});
    const qint64 perBox = q.isEmpty() ? 0 : q.field(QStringLiteral("zxs")).asInteger();
    if (perBox <= 0) {
        // Moving nothing would leave the boxes out of the books unnoticed.
        const QString goods = line.spmc.isEmpty() ? line.spbh
                                                  : QStringLiteral("%1（%2）").arg(line.spmc, line.spbh);
        throw LedgerError(QStringLiteral("商品「%1」没有设置每箱数量，不能按整箱出入库").arg(goods));
    }
    return line.sl * double(perBox);
}

double StockOf(const QString& spbh, const QString& ckmc)
{
    OwnQuery q(QStringLiteral("select * from dd_kcb where spbh= :spbh and ckmc= :ckmc"), pair(spbh, ckmc));
    return q.isEmpty() ? 0 : q.field(QStringLiteral("kcsl")).asFloat();
}

void ChangeStock(const QString& spbh, const QString& ckmc, double n)
{
    QVariantMap params = pair(spbh, ckmc);
    params.insert(QStringLiteral("t0"), n);
    if (Books::exec(dbhouse->qup, kChange, params) > 0)
        return;
    // No row for the pair: give it one at 0 so the movement is kept.
    CreateStockRow(goodsLine(spbh), ckmc, 0);
    Books::exec(dbhouse->qup, kChange, params);
}

void MoveStock(const StockLine& line, const QString& ckmc, double n)
{
    EnsureStockRow(line, ckmc);
    ChangeStock(line.spbh, ckmc, n);
}

void CreateStockRow(const StockLine& values, const QString& ckmc, double kcsl)
{
    Books::exec(dbhouse->qin,
                QStringLiteral("insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,ckmc)"
                               "values( :spbh,:spmc,:xhgg,:sppyzjh,:dw,:kcsl,:dj,:kcje,:scrq,:yxrq,:ph,:pzwh,:cd,:ckmc )"),
                {{QStringLiteral("spbh"), values.spbh},
                 {QStringLiteral("spmc"), values.spmc},
                 {QStringLiteral("xhgg"), values.xhgg},
                 {QStringLiteral("sppyzjh"), PinyinInitials(values.spmc)},
                 {QStringLiteral("dw"), values.dw},
                 {QStringLiteral("kcsl"), kcsl},
                 {QStringLiteral("dj"), 0.0},
                 {QStringLiteral("kcje"), 0.0},
                 {QStringLiteral("scrq"), dateValue(values.scrq)},
                 {QStringLiteral("yxrq"), dateValue(values.yxrq)},
                 {QStringLiteral("ph"), values.ph},
                 {QStringLiteral("pzwh"), values.pzwh},
                 {QStringLiteral("cd"), values.cd},
                 {QStringLiteral("ckmc"), ckmc}});
}

bool EnsureStockRow(const StockLine& line, const QString& ckmc, double startQuantity)
{
    if (Books::count(kPairCount, pair(line.spbh, ckmc)) != 0)
        return false;
    CreateStockRow(line, ckmc, startQuantity);
    return true;
}

void SetStockQuantity(const QString& spbh, const QString& ckmc, double n)
{
    QVariantMap params = pair(spbh, ckmc);
    params.insert(QStringLiteral("sl"), n);
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set kcsl= :sl   where spbh= :spbh  and ckmc= :ckmc"), params);
}

bool SetOpeningStock(const StockLine& goods, const QString& ckmc, double n)
{
    if (Books::count(kPairCount, pair(goods.spbh, ckmc)) != 0) {
        QVariantMap params = pair(goods.spbh, ckmc);
        params.insert(QStringLiteral("sl"), n);
        params.insert(QStringLiteral("qcsl"), n);
        Books::exec(dbhouse->qup,
                    QStringLiteral("update dd_kcb set kcsl= :sl,qcsl= :qcsl   where spbh= :spbh  and ckmc= :ckmc"), params);
        return false;
    }
    Books::exec(dbhouse->qin,
                QStringLiteral("insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,ckmc,qcsl)"
                               "values( :spbh,:spmc,:xhgg,:sppyzjh,:dw,:kcsl,:dj,:kcje,:scrq,:yxrq,:ph,:pzwh,:cd,:ckmc,:qcsl )"),
                {{QStringLiteral("spbh"), goods.spbh},
                 {QStringLiteral("spmc"), goods.spmc},
                 {QStringLiteral("xhgg"), goods.xhgg},
                 {QStringLiteral("sppyzjh"), PinyinInitials(goods.spmc)},
                 {QStringLiteral("dw"), goods.dw},
                 {QStringLiteral("kcsl"), n},
                 {QStringLiteral("dj"), 0.0},
                 {QStringLiteral("kcje"), 0.0},
                 {QStringLiteral("scrq"), QVariant()},
                 {QStringLiteral("yxrq"), QVariant()},
                 // empty text, not NULL, as the stock count writes them
                 {QStringLiteral("ph"), QStringLiteral("")},
                 {QStringLiteral("pzwh"), QStringLiteral("")},
                 {QStringLiteral("cd"), QStringLiteral("")},
                 {QStringLiteral("ckmc"), ckmc},
                 {QStringLiteral("qcsl"), n}});
    return true;
}

void SetOpeningQuantity(const QString& spbh, const QString& ckmc, double n)
{
    QVariantMap params = pair(spbh, ckmc);
    params.insert(QStringLiteral("sl"), n);
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set qcsl= :sl  where  spbh= :spbh and ckmc= :ckmc"), params);
}

void SetStockLimits(qint64 iid, double sx, double xx, double kcsl)
{
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set sx= :sx,xx= :xx ,kczt= :kczt where iid= :iid"),
                {{QStringLiteral("sx"), sx},
                 {QStringLiteral("xx"), xx},
                 {QStringLiteral("kczt"), StockState(kcsl, sx, xx)},
                 {QStringLiteral("iid"), iid}});
}

QString StockState(double kcsl, double sx, double xx)
{
    if (kcsl > sx)
        return QStringLiteral("过量");
    if (kcsl <= xx)
        return QStringLiteral("不足");
    return QStringLiteral("正常");
}

void SetStockState(qint64 iid, double kcsl, double upper, double lower)
{
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set  kczt= :kczt where iid= :iid "),
                {{QStringLiteral("kczt"), StockState(kcsl, upper, lower)}, {QStringLiteral("iid"), iid}});
}

void ClearStockTicks()
{
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set sfxz= :t0 "), {{QStringLiteral("t0"), false}});
}

void SetStockTick(qint64 iid, bool ticked)
{
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set sfxz= :sfxz where iid= :iid"),
                {{QStringLiteral("sfxz"), ticked}, {QStringLiteral("iid"), iid}});
}

void DeleteStockRow(qint64 iid)
{
    Books::exec(dbhouse->qup, QStringLiteral("delete from dd_kcb where iid= :iid"), {{QStringLiteral("iid"), iid}});
}

void RegisterFirstBatch(const StockLine& line)
{
    if (Books::count(QStringLiteral("select count(*) as expr1001 from dd_jyphb where spbh= :spbh"),
                     {{QStringLiteral("spbh"), line.spbh}}) == 0)
        insertBatch(line);
}

void RegisterBatch(const StockLine& line)
{
    if (!line.scrq.isValid() || !line.yxrq.isValid())
        return;
    const qint64 known = Books::count(
        QStringLiteral("select count(*) as expr1001 from dd_jyphb where spbh= :spbh and scrq= :scrq and yxrq= :yxrq and ph= :ph"),
        {{QStringLiteral("spbh"), line.spbh},
         {QStringLiteral("scrq"), line.scrq},
         {QStringLiteral("yxrq"), line.yxrq},
         {QStringLiteral("ph"), line.ph}});
    if (known == 0)
        insertBatch(line);
}

void DeleteBatch(qint64 iid)
{
    Books::exec(dbhouse->qup, QStringLiteral("delete from dd_jyphb where iid= :iid"), {{QStringLiteral("iid"), iid}});
}
