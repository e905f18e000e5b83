#include "ledger/stock.h"

#include "core/rounding.h"
#include "core/pinyin.h"
#include "ledger/books.h"
#include "ledger/ledgererror.h"
#include "platform/db/statement.h"

#include <cmath>
#include <vector>

using Books::dateValue;
using Books::OwnQuery;

namespace {

// Statements run row by row, bound by position.
const QString kPairCount = QStringLiteral(
    "select count(*) as expr1001 from dd_kcb where spbh= :spbh and ckmc= :ckmc");
const QString kPairExists = QStringLiteral("select 1 from dd_kcb where spbh=?1 and ckmc=?2 limit 1");
const QString kPairRows = QStringLiteral("select iid,kcsl from dd_kcb where spbh=?1 and ckmc=?2");
const QString kSetRow = QStringLiteral("update dd_kcb set kcsl=?1 where iid=?2");
const QString kCreate = QStringLiteral(
    "insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,ckmc)"
    " values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)");
const QString kPerBox = QStringLiteral("select zxs from dd_spmcb where spbh=?1");
const QString kBatchInsert = QStringLiteral(
    "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(?1,?2,?3,?4,?5,?6,?7)");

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
    Statement q(&dbhouse->adoconn, kBatchInsert);
    q.bind(1, line.spbh)
        .bind(2, line.spmc)
        .bind(3, line.xhgg)
        .bind(4, line.scrq)
        .bind(5, line.yxrq)
        .bind(6, line.ph)
        .bind(7, QDate::currentDate())
        .exec();
}

// A quantity about to be written: one that is no finite number would stay
// in the row and spoil every later movement, so it is refused.
double toStore(const QString& spbh, double n)
{
    if (!std::isfinite(n))
        throw LedgerError(QStringLiteral("商品「%1」的库存数量不是有效的数字").arg(spbh));
    return StockQuantity(n);
}

// kcsl + n on the pair's rows, each stored as a stock quantity; the rows
// changed. The sum is taken here rather than in the statement, so that the
// stored value is the rounded one.
int changeStock(const QString& spbh, const QString& ckmc, double n)
{
    toStore(spbh, n);
    std::vector<std::pair<qint64, double>> rows;
    {
        Statement q(&dbhouse->adoconn, kPairRows);
        q.bind(1, spbh).bind(2, ckmc);
        while (q.next())
            rows.emplace_back(q.asInteger(0), q.asFloat(1));
    }
    Statement u(&dbhouse->adoconn, kSetRow);
    for (const auto& [iid, kcsl] : rows)
        u.bind(1, StockQuantity(StockQuantity(kcsl) + n)).bind(2, iid).exec();
    return int(rows.size());
}

} // namespace

StockLineReader::StockLineReader(Query& q) : q_(q)
{
    auto at = [&q](const char* column) { return q.fieldIndex(QLatin1String(column)); };
    spbh_ = at("spbh");
    spmc_ = at("spmc");
    xhgg_ = at("xhgg");
    dw_ = at("dw");
    sl_ = q.hasField(QStringLiteral("sl")) ? at("sl") : at("dbsl");
    sfzx_ = at("sfzx");
    scrq_ = at("scrq");
    yxrq_ = at("yxrq");
    ph_ = at("ph");
    pzwh_ = at("pzwh");
    cd_ = q.hasField(QStringLiteral("sccj")) ? at("sccj") : at("bzsm");
    ckmc_ = at("ckmc");
}

StockLine StockLineReader::read() const
{
    auto text = [this](int c) { return c < 0 ? QString() : q_.field(c).asString(); };
    StockLine line;
    line.spbh = text(spbh_);
    line.spmc = text(spmc_);
    line.xhgg = text(xhgg_);
    line.dw = text(dw_);
    if (sl_ >= 0)
        line.sl = q_.field(sl_).asFloat();
    if (sfzx_ >= 0)
        line.sfzx = q_.field(sfzx_).asBoolean();
    if (scrq_ >= 0)
        line.scrq = q_.field(scrq_).asDate();
    if (yxrq_ >= 0)
        line.yxrq = q_.field(yxrq_).asDate();
    line.ph = text(ph_);
    line.pzwh = text(pzwh_);
    line.cd = text(cd_);
    line.ckmc = text(ckmc_);
    return line;
}

StockLine StockLineOf(Query& q) { return StockLineReader(q).read(); }

double LinePieces(const StockLine& line)
{
    if (!line.sfzx)
        return line.sl;
    Statement q(&dbhouse->adoconn, kPerBox);
    q.bind(1, line.spbh);
    const qint64 perBox = q.next() ? q.asInteger(0) : 0;  // the first goods row of the code, as select * reads it
    if (perBox <= 0) {
        // Moving nothing would leave the boxes out of the books unnoticed.
        const QString goods = line.spmc.isEmpty() ? line.spbh
                                                  : QStringLiteral("%1（%2）").arg(line.spmc, line.spbh);
        throw LedgerError(QStringLiteral("商品「%1」没有设置每箱数量，不能按整箱出入库").arg(goods));
    }
    return line.sl * double(perBox);
}

double StockQuantity(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Below a billion the millionths are a whole number held exactly, and
    // dividing it gives the double nearest the decimal, as reading the
    // decimal would; beyond, the exact decimal rounding.
    constexpr double scale = 1e6;
    static_assert(kStockDecimals == 6);
    const double r = std::fabs(v) < 1e9 ? std::round(v * scale) / scale : RoundDec(v, kStockDecimals);
    return r + 0.0;  // no negative zero
}

double StockOf(const QString& spbh, const QString& ckmc)
{
    OwnQuery q(QStringLiteral("select * from dd_kcb where spbh= :spbh and ckmc= :ckmc"), pair(spbh, ckmc));
    return q.isEmpty() ? 0 : StockQuantity(q.field(QStringLiteral("kcsl")).asFloat());
}

bool HasStockRow(const QString& spbh, const QString& ckmc)
{
    Statement q(&dbhouse->adoconn, kPairExists);
    q.bind(1, spbh).bind(2, ckmc);
    return q.next();
}

void ChangeStock(const QString& spbh, const QString& ckmc, double n)
{
    if (changeStock(spbh, ckmc, n) > 0)
        return;
    // No row for the pair: give it one at 0 so the movement is kept.
    CreateStockRow(goodsLine(spbh), ckmc, 0);
    changeStock(spbh, ckmc, n);
}

void MoveStock(const StockLine& line, const QString& ckmc, double n)
{
    // A row that is there takes the movement in one statement; a missing
    // one is created from the line holding it (0 + n).
    if (n != 0) {
        if (changeStock(line.spbh, ckmc, n) == 0)
            CreateStockRow(line, ckmc, n);
        return;
    }
    EnsureStockRow(line, ckmc);
    changeStock(line.spbh, ckmc, n);
}

void CreateStockRow(const StockLine& values, const QString& ckmc, double kcsl)
{
    Statement q(&dbhouse->adoconn, kCreate);
    q.bind(1, values.spbh)
        .bind(2, values.spmc)
        .bind(3, values.xhgg)
        .bind(4, PinyinInitials(values.spmc))
        .bind(5, values.dw)
        .bind(6, toStore(values.spbh, kcsl))
        .bind(7, 0.0)
        .bind(8, 0.0)
        .bind(9, values.scrq)
        .bind(10, values.yxrq)
        .bind(11, values.ph)
        .bind(12, values.pzwh)
        .bind(13, values.cd)
        .bind(14, ckmc)
        .exec();
}

bool EnsureStockRow(const StockLine& line, const QString& ckmc, double startQuantity)
{
    {
        Statement q(&dbhouse->adoconn, kPairExists);
        q.bind(1, line.spbh).bind(2, ckmc);
        if (q.next())
            return false;
    }
    CreateStockRow(line, ckmc, startQuantity);
    return true;
}

void SetStockQuantity(const QString& spbh, const QString& ckmc, double n)
{
    QVariantMap params = pair(spbh, ckmc);
    params.insert(QStringLiteral("sl"), toStore(spbh, n));
    Books::exec(dbhouse->qup, QStringLiteral("update dd_kcb set kcsl= :sl   where spbh= :spbh  and ckmc= :ckmc"), params);
}

bool SetOpeningStock(const StockLine& goods, const QString& ckmc, double quantity)
{
    const double n = toStore(goods.spbh, quantity);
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
    params.insert(QStringLiteral("sl"), toStore(spbh, n));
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

QString StockState(double quantity, double upper, double lower)
{
    // Compared as stored: a stock of 0.1 + 0.2 is at a limit of 0.3.
    const double kcsl = StockQuantity(quantity), sx = StockQuantity(upper), xx = StockQuantity(lower);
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
    {
        Statement q(&dbhouse->adoconn, QStringLiteral("select 1 from dd_jyphb where spbh=?1 limit 1"));
        q.bind(1, line.spbh);
        if (q.next())
            return;
    }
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
