#include "ledger/stock.h"

#include "core/pinyin.h"
#include "core/dbhouse.h"
#include "core/wholebox.h"
#include "ledger/ledgererror.h"
#include "platform/db/statement.h"

#include <cmath>
#include <vector>

namespace {

// Every statement is bound by position and runs on the service's own
// compiled statement, so a save walking its lines in a shared query keeps
// its place while stock moves line by line.
const QString kPairExists = QStringLiteral("select 1 from dd_kcb where spbh=?1 and ckmc=?2 limit 1");
const QString kPairQuantity = QStringLiteral("select kcsl from dd_kcb where spbh=?1 and ckmc=?2");
// A row's quantity and what its state is computed from. A row whose limits
// were set holds a state, which follows every change of its quantity in the
// same statement; a row without one keeps none (the new state bound NULL).
const QString kPairRows = QStringLiteral("select iid,kcsl,sx,xx,kczt from dd_kcb where spbh=?1 and ckmc=?2");
const QString kSetRow = QStringLiteral("update dd_kcb set kcsl=?1,kczt=coalesce(?2,kczt) where iid=?3");
const QString kSetOpening = QStringLiteral("update dd_kcb set kcsl=?1,qcsl=?1,kczt=coalesce(?2,kczt) where iid=?3");
// The one insert of a stock row.
const QString kCreate = QStringLiteral(
    "insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,ckmc,qcsl)"
    " values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)");
const QString kGoods = QStringLiteral("select spmc,xhgg,dw from dd_spmcb where spbh=?1");
const QString kPerBox = QStringLiteral("select ") + WholeBox::goodsRowPerBoxSql(QStringLiteral("?1"));
const QString kBatchInsert = QStringLiteral(
    "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(?1,?2,?3,?4,?5,?6,?7)");

// Runs a statement with the values bound in order ?1, ?2 ...; the rows changed.
template <typename... Values>
int run(const QString& sql, const Values&... values)
{
    Statement q(&dbhouse->adoconn, sql);
    int i = 0;
    (q.bind(++i, values), ...);
    return q.exec();
}

// Whether a select bound in order returns a row.
template <typename... Values>
bool any(const QString& sql, const Values&... values)
{
    Statement q(&dbhouse->adoconn, sql);
    int i = 0;
    (q.bind(++i, values), ...);
    return q.next();
}

// What a new row holds when only the goods code is known: the master's
// name, model and unit, no batch data.
StockLine goodsLine(const QString& spbh)
{
    StockLine line;
    line.spbh = spbh;
    Statement q(&dbhouse->adoconn, kGoods);
    q.bind(1, spbh);
    if (q.next()) {  // the first goods row of the code
        line.spmc = q.value(0).toString();
        line.xhgg = q.value(1).toString();
        line.dw = q.value(2).toString();
        q.reset();
    }
    return line;
}

void insertBatch(const StockLine& line)
{
    run(kBatchInsert, line.spbh, line.spmc, line.xhgg, line.scrq, line.yxrq, line.ph, QDate::currentDate());
}

// A movement about to be made: one that is no finite number would stay in
// the row and spoil every later movement, so it is refused.
double finite(const QString& spbh, double n)
{
    if (!std::isfinite(n))
        throw LedgerError(QStringLiteral("商品「%1」的库存数量不是有效的数字").arg(spbh));
    return n;
}

// A quantity about to be written: no finite number, and a stock the books
// cannot hold, are refused.
double toStore(const QString& spbh, double n)
{
    return QuantityToWrite(finite(spbh, n), QStringLiteral("商品「%1」的库存数量").arg(spbh));
}

// A quantity given to be written as it stands (not a sum the books made):
// toStore, and one that vanishes at six decimals is refused.
double given(const QString& spbh, double n)
{
    return QuantityToKeep(finite(spbh, n), QStringLiteral("商品「%1」的库存数量").arg(spbh));
}

// A movement as the books keep it: its six-decimal figure is what the row
// moves by, as its line keeps it.
double movement(const QString& spbh, double n) { return KeptQuantity(finite(spbh, n)); }

// The unit a stock row of the goods carries: the goods' own, whatever the
// line that makes the row reads (箱 on a whole-box line, whose pieces the
// row holds); the line's where the code has no goods row.
QString stockUnit(const StockLine& line)
{
    Statement q(&dbhouse->adoconn, kGoods);
    q.bind(1, line.spbh);
    if (!q.next())
        return line.dw;
    const QString dw = q.value(2).toString();  // the first goods row of the code
    q.reset();
    return dw;
}

// The pair's new row: the line's names and batch data, the goods' unit,
// pinyin initials of its name, dj = kcje = 0.
void insertStockRow(const StockLine& values, const QString& ckmc, double kcsl, double qcsl)
{
    run(kCreate, values.spbh, values.spmc, values.xhgg, PinyinInitials(values.spmc), stockUnit(values),
        toStore(values.spbh, kcsl), 0.0, 0.0, values.scrq, values.yxrq, values.ph, values.pzwh, values.cd, ckmc,
        toStore(values.spbh, qcsl));
}

struct PairRow {
    qint64 iid;
    double kcsl, sx, xx;
    bool limited;  // its limits were set: it holds a state
};

std::vector<PairRow> pairRows(const QString& spbh, const QString& ckmc)
{
    std::vector<PairRow> rows;
    Statement q(&dbhouse->adoconn, kPairRows);
    q.bind(1, spbh).bind(2, ckmc);
    while (q.next())
        rows.push_back({q.asInteger(0), q.asFloat(1), q.asFloat(2), q.asFloat(3), !q.value(4).toString().isEmpty()});
    return rows;
}

// Writes each of the pair's rows with `update` (?1 the new quantity, ?2 the
// state, ?3 the row) at the quantity `to` gives for it, stored as a stock
// quantity; the rows changed.
template <typename To>
int setRows(const QString& spbh, const QString& ckmc, const QString& update, To to)
{
    const std::vector<PairRow> rows = pairRows(spbh, ckmc);
    Statement u(&dbhouse->adoconn, update);
    for (const PairRow& r : rows) {
        const double kcsl = toStore(spbh, to(r));
        u.bind(1, kcsl);
        if (r.limited)
            u.bind(2, StockState(kcsl, r.sx, r.xx));
        else
            u.bindNull(2);
        u.bind(3, r.iid).exec();
    }
    return int(rows.size());
}

// kcsl + n on the pair's rows; the rows changed. The sum is taken here
// rather than in the statement, so that the stored value is the rounded one.
int changeStock(const QString& spbh, const QString& ckmc, double by)
{
    const double n = movement(spbh, by);
    return setRows(spbh, ckmc, kSetRow, [n](const PairRow& r) { return StockQuantity(r.kcsl) + n; });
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
    zxs_ = at("zxs");
    scrq_ = at("scrq");
    yxrq_ = at("yxrq");
    ph_ = at("ph");
    pzwh_ = at("pzwh");
    cd_ = q.hasField(QStringLiteral("sccj")) ? at("sccj") : at("bzsm");
    ckmc_ = at("ckmc");
    yhh_ = at("yhh");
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
    if (zxs_ >= 0)
        line.zxs = q_.field(zxs_).asFloat();
    if (scrq_ >= 0)
        line.scrq = q_.field(scrq_).asDate();
    if (yxrq_ >= 0)
        line.yxrq = q_.field(yxrq_).asDate();
    line.ph = text(ph_);
    line.pzwh = text(pzwh_);
    line.cd = text(cd_);
    line.ckmc = text(ckmc_);
    if (yhh_ >= 0)
        line.sourceLine = q_.field(yhh_).asInteger();
    return line;
}

StockLine StockLineOf(Query& q) { return StockLineReader(q).read(); }

double LinePieces(const StockLine& line)
{
    // The goods' count is read only where the line's own does not decide.
    double perUnit = WholeBox::piecesPerUnit(line.sfzx, line.zxs, 0);
    if (perUnit <= 0) {
        Statement q(&dbhouse->adoconn, kPerBox);
        q.bind(1, line.spbh);
        perUnit = WholeBox::piecesPerUnit(line.sfzx, line.zxs, q.next() ? q.asFloat(0) : 0);
    }
    if (perUnit <= 0) {
        // Moving nothing would leave the boxes out of the books unnoticed.
        const QString goods = line.spmc.isEmpty() ? line.spbh
                                                  : QStringLiteral("%1（%2）").arg(line.spmc, line.spbh);
        throw LedgerError(QStringLiteral("商品「%1」没有设置每箱数量，不能按整箱出入库").arg(goods));
    }
    return line.sl * perUnit;
}

double StockQuantity(double v)
{
    if (!std::isfinite(v))
        return 0;
    return KeptQuantity(v);
}

double StockOf(const QString& spbh, const QString& ckmc)
{
    Statement q(&dbhouse->adoconn, kPairQuantity);
    q.bind(1, spbh).bind(2, ckmc);
    if (!q.next())
        return 0;
    const double kcsl = StockQuantity(q.asFloat(0));  // the pair's first row
    q.reset();
    return kcsl;
}

bool HasStockRow(const QString& spbh, const QString& ckmc) { return any(kPairExists, spbh, ckmc); }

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
    if (movement(line.spbh, n) != 0) {
        if (changeStock(line.spbh, ckmc, n) == 0)
            CreateStockRow(line, ckmc, n);
        return;
    }
    EnsureStockRow(line, ckmc);
    changeStock(line.spbh, ckmc, n);
}

void CreateStockRow(const StockLine& values, const QString& ckmc, double kcsl)
{
    insertStockRow(values, ckmc, given(values.spbh, kcsl), 0);
}

bool EnsureStockRow(const StockLine& line, const QString& ckmc, double startQuantity)
{
    if (HasStockRow(line.spbh, ckmc))
        return false;
    CreateStockRow(line, ckmc, startQuantity);
    return true;
}

void SetStockQuantity(const QString& spbh, const QString& ckmc, double n)
{
    const double kcsl = given(spbh, n);
    setRows(spbh, ckmc, kSetRow, [kcsl](const PairRow&) { return kcsl; });
}

bool SetOpeningStock(const StockLine& goods, const QString& ckmc, double quantity)
{
    const double n = given(goods.spbh, quantity);
    if (setRows(goods.spbh, ckmc, kSetOpening, [n](const PairRow&) { return n; }) > 0)
        return false;
    // The goods alone: empty dates, and empty text (not NULL) for the batch
    // data, as the stock count writes them.
    StockLine row;
    row.spbh = goods.spbh;
    row.spmc = goods.spmc;
    row.xhgg = goods.xhgg;
    row.dw = goods.dw;
    row.ph = row.pzwh = row.cd = QStringLiteral("");
    insertStockRow(row, ckmc, n, n);
    return true;
}

void SetOpeningQuantity(const QString& spbh, const QString& ckmc, double n)
{
    run(QStringLiteral("update dd_kcb set qcsl=?1 where spbh=?2 and ckmc=?3"), given(spbh, n), spbh, ckmc);
}

void SetStockLimits(qint64 iid, double upper, double lower, double kcsl)
{
    // Limits are quantities of the row, kept as its stock is.
    const double sx = QuantityToKeep(upper, QStringLiteral("库存上限")), xx = QuantityToKeep(lower, QStringLiteral("库存下限"));
    run(QStringLiteral("update dd_kcb set sx=?1,xx=?2,kczt=?3 where iid=?4"), sx, xx, StockState(kcsl, sx, xx), iid);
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
    run(QStringLiteral("update dd_kcb set kczt=?1 where iid=?2"), StockState(kcsl, upper, lower), iid);
}

void ClearStockTicks() { run(QStringLiteral("update dd_kcb set sfxz=0")); }

void SetStockTick(qint64 iid, bool ticked)
{
    run(QStringLiteral("update dd_kcb set sfxz=?1 where iid=?2"), qint64(ticked ? 1 : 0), iid);
}

void DeleteStockRow(qint64 iid) { run(QStringLiteral("delete from dd_kcb where iid=?1"), iid); }

int DeleteEmptyStockRows(const QString& spbh)
{
    return run(QStringLiteral("delete from dd_kcb where spbh=?1 and coalesce(kcsl,0)=0"), spbh);
}

void RegisterFirstBatch(const StockLine& line)
{
    if (!any(QStringLiteral("select 1 from dd_jyphb where spbh=?1 limit 1"), line.spbh))
        insertBatch(line);
}

void RegisterBatch(const StockLine& line)
{
    if (!line.scrq.isValid() || !line.yxrq.isValid())
        return;
    if (!any(QStringLiteral("select 1 from dd_jyphb where spbh=?1 and scrq=?2 and yxrq=?3 and ph=?4 limit 1"), line.spbh,
             line.scrq, line.yxrq, line.ph))
        insertBatch(line);
}

void DeleteBatch(qint64 iid) { run(QStringLiteral("delete from dd_jyphb where iid=?1"), iid); }

void DeleteBatches(const std::vector<qint64>& iids)
{
    Transaction unit(dbhouse->adoconn);
    for (const qint64 iid : iids)
        DeleteBatch(iid);
    unit.commit();
}

void OpenExpiringStock(Query& q, const QDate& by, const std::optional<QString>& ckmc)
{
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_kcb where  kcsl> :kcsl "));
    q.param(QStringLiteral("kcsl")) = 0;
    q.sql().add(QStringLiteral(" and yxrq<= :rq0 and yxrq<>'' "));
    q.param(QStringLiteral("rq0")) = by;
    if (ckmc) {
        q.sql().add(QStringLiteral(" and ckmc= :ckmc "));
        q.param(QStringLiteral("ckmc")) = *ckmc;
    }
    q.open();
}
