/*
 * Carries out the writes of the stock list and its dialogs, each inside its own Transaction on
 * dbhouse->adoconn, which commits only after every write and announcement. The row corrections
 * share correctRow. It checks the goods code and the warehouse row before opening the unit, so a
 * refusal is returned as text and nothing is written. Recording a count reads the book quantity,
 * stores the difference in dd_ckpdb and sets the stock to the quantity found. Deleting a count
 * gives that difference back to the stock before it removes the record.
 */
#include "stockcontrol/stockrows.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/sharedglobals.h"
#include "core/linequantity.h"
#include "ledger/stock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "documentcore/entrycore.h"

#include <QDate>

namespace {

// Announced inside the unit of work: the stock list hears of it once the
// unit commits.
void announceStock(const QString& spbh = QString()) { Changes::announce({QStringLiteral("dd_kcb"), spbh}); }

// Only the four goods-master names are copied; every other StockLine field keeps its default,
// which is how a row created from here gets no batch data.
StockLine lineOf(const GoodsItem& goods)
{
    StockLine line;
    line.spbh = goods.spbh;
    line.spmc = goods.spmc;
    line.xhgg = goods.xhgg;
    line.dw = goods.dw;
    return line;
}

// The refusal of a row correction, checked before anything is written.
QString rowRefusal(const QString& spbh, const QString& ckmc)
{
    // The goods check comes first, so a code that is no goods item reports that rather than a
    // missing stock row.
    if (!FindGoodsItem(spbh))
        return Entry::unknownGoodsMessage(spbh);
    if (!HasStockRow(spbh, ckmc))
        return QStringLiteral("仓库“%1”中没有商品编号“%2”的库存记录，不能修改！").arg(ckmc, spbh);
    return QString();
}

template <class Write>
QString correctRow(const QString& spbh, const QString& ckmc, Write write)
{
    const QString refusal = rowRefusal(spbh, ckmc);
    if (!refusal.isEmpty())
        return refusal;
    // The unit opens only after the refusal check, so a refused correction never starts one.
    Transaction unit(dbhouse->adoconn);
    write();
    announceStock(spbh);
    unit.commit();
    return QString();
}

} // namespace

std::optional<GoodsItem> FindGoodsItem(const QString& spbh)
{
    // An empty code returns none without querying.
    if (spbh.isEmpty())
        return std::nullopt;
    Query q(QStringLiteral("goodsitem"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
    if (q.isEmpty())
        return std::nullopt;
    return GoodsItem{q.field(QStringLiteral("spbh")).asString(), q.field(QStringLiteral("spmc")).asString(),
                     q.field(QStringLiteral("xhgg")).asString(), q.field(QStringLiteral("dw")).asString()};
}

double TypedQuantity(const QString& text, const QString& what) { return Entry::typedQuantity(text, what); }

bool EnterOpeningStock(const GoodsItem& goods, const QString& ckmc, double n)
{
    Transaction unit(dbhouse->adoconn);
    // The flag from SetOpeningStock is held until after commit and then returned.
    const bool created = SetOpeningStock(lineOf(goods), ckmc, n);
    announceStock(goods.spbh);
    unit.commit();
    return created;
}

QString ChangeOpeningQuantity(const QString& spbh, const QString& ckmc, double n)
{
    return correctRow(spbh, ckmc, [&] { SetOpeningQuantity(spbh, ckmc, n); });
}

QString ChangeStockQuantity(const QString& spbh, const QString& ckmc, double n)
{
    return correctRow(spbh, ckmc, [&] { SetStockQuantity(spbh, ckmc, n); });
}

void SetRowLimits(const std::vector<LimitedRow>& rows, double sx, double xx)
{
    Transaction unit(dbhouse->adoconn);
    // Every row gets the same sx and xx, but each passes its own kcsl, so each row's state is
    // decided by its own quantity.
    for (const LimitedRow& row : rows)
        SetStockLimits(row.iid, sx, xx, row.kcsl);
    // One announcement with no goods code covers all the rows changed.
    announceStock();
    unit.commit();
}

void TickStockRows(const std::vector<qint64>& iids, bool ticked)
{
    Transaction unit(dbhouse->adoconn);
    for (qint64 iid : iids)
        SetStockTick(iid, ticked);
    unit.commit();
}

void ClearAllStockTicks()
{
    Transaction unit(dbhouse->adoconn);
    ClearStockTicks();
    unit.commit();
}

void RemoveStockRow(qint64 iid)
{
    Transaction unit(dbhouse->adoconn);
    DeleteStockRow(iid);
    // Announced with no goods code, since only the row id is known here.
    announceStock();
    unit.commit();
}

StockCount RecordStockCount(const GoodsItem& goods, const QString& ckmc, double pdsl, const QString& bzsm)
{
    StockCount c;
    c.goods = goods;
    c.ckmc = ckmc;
    // The quantity found is kept as the stock keeps it; one that vanishes
    // there is refused before anything is written.
    c.pdsl = QuantityToKeep(pdsl, QStringLiteral("盘点数量"));
    c.bzsm = bzsm;
    // The count row and the stock it sets are one: neither exists without the other.
    Transaction unit(dbhouse->adoconn);
    // Read after the unit opens, so the book quantity and the writes below belong to one unit of
    // work. For example, a book quantity of 10 and a count of 7 give yksl -3 and leave the row at
    // 7.
    c.kcsl = StockOf(goods.spbh, ckmc);
    // The difference is written as every quantity is: kept, then held to
    // the bound (a count near it on a stock below 0 reaches it).
    c.yksl = QuantityToWrite(c.pdsl - c.kcsl, QStringLiteral("盈亏数量"));
    dbwrites->qins.run(QStringLiteral("insert into dd_ckpdb(spbh,spmc,xhgg,dw,kcsl,pdsl,yksl,drq,czy,bzsm,ckmc )"
                               " values(:spbh,:spmc,:xhgg,:dw,:kcsl,:pdsl,:yksl,:drq,:czy,:bzsm,:ckmc )"),
                {{QStringLiteral("spbh"), goods.spbh},
                 {QStringLiteral("spmc"), goods.spmc},
                 {QStringLiteral("xhgg"), goods.xhgg},
                 {QStringLiteral("dw"), goods.dw},
                 {QStringLiteral("kcsl"), c.kcsl},
                 {QStringLiteral("pdsl"), c.pdsl},
                 {QStringLiteral("yksl"), c.yksl},
                 {QStringLiteral("drq"), QDate::currentDate()},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), bzsm},
                 {QStringLiteral("ckmc"), ckmc}});
    // EnsureStockRow returns true when it created the missing row with pdsl; otherwise the
    // existing row's quantity is overwritten with pdsl below.
    c.createdRow = EnsureStockRow(lineOf(goods), ckmc, c.pdsl);
    if (!c.createdRow)
        SetStockQuantity(goods.spbh, ckmc, c.pdsl);
    Changes::announce({QStringLiteral("dd_ckpdb"), goods.spbh});
    announceStock(goods.spbh);
    unit.commit();
    return c;
}

void DeleteStockCount(qint64 iid)
{
    Transaction unit(dbhouse->adoconn);
    Query q(QStringLiteral("stockcount"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from dd_ckpdb where iid= :iid "), {{QStringLiteral("iid"), iid}});
    // With no such record the function returns before commit, having written nothing.
    if (q.isEmpty())
        return;
    const double yksl = q.field(QStringLiteral("yksl")).asFloat();
    const QString spbh = q.field(QStringLiteral("spbh")).asString();
    // A zero difference changes no stock and announces no stock change.
    if (yksl != 0) {
        // Negating undoes the count: a record with yksl -3 passes +3 to ChangeStock.
        ChangeStock(spbh, q.field(QStringLiteral("ckmc")).asString(), -yksl);
        announceStock(spbh);
    }
    dbwrites->qup.run(QStringLiteral("delete from dd_ckpdb where iid= :iid "), {{QStringLiteral("iid"), iid}});
    Changes::announce({QStringLiteral("dd_ckpdb"), spbh});
    unit.commit();
}
