/*
 * Checks whether a stock-out's goods fit a warehouse's stock. The pieces needed are the goods'
 * scratch lines on adobd plus any extra pieces the caller adds. The pieces available are the
 * warehouse stock, plus, for a stored document being reopened, what its own stored lines already
 * took out. A shortage comes back with a message naming the goods, the warehouse and both figures.
 * ScratchStockShortage runs the check for each goods in turn and stops at the first shortage.
 */
#include "stockout/stockcheck.h"
#include "core/dbhouse.h"
#include "ledger/ledger.h"
#include "documents/entrycore.h"

namespace {

// Pieces of the lines a select finds, whole boxes counted in pieces.
double piecesOf(Connection* connection, const QString& sql, const QVariantMap& params, QString* spmc = nullptr)
{
    Query q(QStringLiteral("qstockcheck"), connection);
    Entry::open(q, sql, params);
    double pieces = 0;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        pieces += LinePieces(line);
        // Only the first name found is kept, and only when the caller passed a string. A line with
        // an empty spmc leaves the name to later lines.
        if (spmc && spmc->isEmpty())
            *spmc = line.spmc;
    }
    return pieces;
}

} // namespace

QString StockShortage::message() const
{
    const QString goods = spmc.isEmpty() ? spbh : QStringLiteral("%1（%2）").arg(spmc, spbh);
    return QStringLiteral("库存不足不能出库！\n商品“%1”在%2的库存为%3，本单共需%4。")
        .arg(goods, ckmc, formatFloatGeneral(available), formatFloatGeneral(needed));
}

std::optional<StockShortage> StockOutShortage(const QString& spbh, const QString& ckmc, const QString& opened,
                                              double extraPieces, qint64 exceptIid)
{
    StockShortage s;
    s.spbh = spbh;
    s.ckmc = ckmc;
    // exceptIid leaves out the one scratch line being edited, whose new quantity comes in as
    // extraPieces. For example, with scratch lines of 4 and 6 pieces, editing the 6 to 8 gives
    // needed = 8 + 4 = 12.
    s.needed = extraPieces
               + piecesOf(&dbhouse->adobd,
                          QStringLiteral("select spbh,spmc,sl,sfzx from dd_ckmxbls where spbh= :spbh and iid<> :iid "),
                          {{QStringLiteral("spbh"), spbh}, {QStringLiteral("iid"), exceptIid}}, &s.spmc);
    s.available = StockOf(spbh, ckmc);
    // A reopened document's stored lines were already taken out of the stock, so they count back
    // as available. For example, a stock of 3 plus 5 stored in this warehouse gives 8.
    if (!opened.isEmpty())
        s.available += piecesOf(&dbhouse->adoconn,
                                QStringLiteral("select spbh,spmc,sl,sfzx from dd_ckmxb where xsdh= :xsdh and spbh= :spbh and ckmc= :ckmc "),
                                {{QStringLiteral("xsdh"), opened}, {QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}});
    // Quantities are typed with a few decimals; a sum a hair above the
    // stock is no shortage.
    if (s.needed <= s.available + 1e-9)
        return std::nullopt;
    // The goods master is read only for the message, and only when no scratch line carried a name.
    if (s.spmc.isEmpty()) {
        Query goods(QStringLiteral("qstockcheck"), &dbhouse->adoconn);
        Entry::open(goods, QStringLiteral("select spmc from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
        if (!goods.isEmpty())
            s.spmc = goods.field(QStringLiteral("spmc")).asString();
    }
    return s;
}

std::optional<StockShortage> ScratchStockShortage(const QString& ckmc, const QString& opened)
{
    QStringList goods;
    {
        Query q(QStringLiteral("qstockcheck"), &dbhouse->adobd);
        // Each goods appears once, in the order of its first scratch line, so the shortage
        // reported is that of the earliest goods.
        Entry::open(q, QStringLiteral("select spbh from dd_ckmxbls group by spbh order by min(iid) "));
        for (q.first(); !q.eof(); q.next())
            goods << q.field(QStringLiteral("spbh")).asString();
    }
    // No extra pieces are passed here, so only the scratch lines count as needed.
    for (const QString& spbh : goods)
        if (auto s = StockOutShortage(spbh, ckmc, opened))
            return s;
    return std::nullopt;
}
