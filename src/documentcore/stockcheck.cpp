#include "documentcore/stockcheck.h"
#include "core/dbhouse.h"
#include "ledger/ledger.h"
#include "platform/db/nocase.h"
#include "platform/db/statement.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"

#include <QHash>

namespace {

const DocumentKind& kKind = StockOutKind();

// Pieces of the lines a select finds, whole boxes counted in pieces.
double piecesOf(Connection* connection, const QString& sql, const QVariantMap& params, QString* spmc = nullptr)
{
    Query q(QStringLiteral("qstockcheck"), connection);
    q.reopen(sql, params);
    double pieces = 0;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        pieces += LinePieces(line);
        if (spmc && spmc->isEmpty())
            *spmc = line.spmc;
    }
    return pieces;
}

// Pieces per goods item of the lines a select finds, in the order each
// goods item first appears, with the first name read for each. Codes are
// kept by their folded case, as the database compares them.
struct GoodsPieces {
    QStringList order;
    QHash<QString, double> pieces;
    QHash<QString, QString> spmc;
    double of(const QString& spbh) const { return pieces.value(spbh.toLower()); }
    void add(const QString& spbh, const QString& name, double n)
    {
        const QString key = spbh.toLower();
        auto it = pieces.find(key);
        if (it == pieces.end()) {
            order << spbh;
            it = pieces.insert(key, 0);
        }
        *it += n;
        if (spmc.value(key).isEmpty())
            spmc.insert(key, name);
    }
};

GoodsPieces piecesPerGoods(Connection* connection, const QString& sql, const QVariantMap& params)
{
    GoodsPieces out;
    Query q(QStringLiteral("qstockcheck"), connection);
    q.reopen(sql, params);
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        out.add(line.spbh, line.spmc, LinePieces(line));
    }
    return out;
}

// The shortage of a goods item that needs `needed` pieces where `available`
// are, or none.
std::optional<StockShortage> shortageOf(const QString& spbh, const QString& spmc, const QString& ckmc, double needed,
                                        double available)
{
    // Quantities are typed with a few decimals; a sum a hair above the
    // stock is no shortage.
    if (needed <= available + 1e-9)
        return std::nullopt;
    StockShortage s;
    s.spbh = spbh;
    s.spmc = spmc;
    s.ckmc = ckmc;
    s.needed = needed;
    s.available = available;
    if (s.spmc.isEmpty()) {
        Query goods(QStringLiteral("qstockcheck"), &dbhouse->adoconn);
        goods.reopen(QStringLiteral("select spmc from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
        if (!goods.isEmpty())
            s.spmc = goods.field(QStringLiteral("spmc")).asString();
    }
    return s;
}

// The stock in warehouse `ckmc` of every goods item of the scratch lines,
// read in one statement, by code as the database compares codes: for each
// the pair's first row, as StockOf reads it, and none for goods without a
// row there.
QHash<QString, double> scratchGoodsStock(const QString& ckmc)
{
    QHash<QString, double> stock;
    Statement q(&dbhouse->adoconn,
                QStringLiteral("select s.spbh,(select k.kcsl from dd_kcb k where k.spbh=s.spbh and k.ckmc=?1) from %1 s").arg(kKind.scratch));
    q.bind(1, ckmc);
    while (q.next())
        stock.insert(NocaseKey(q.value(0).toString()), StockQuantity(q.asFloat(1)));
    return stock;
}

// The lines of the stored document, of the warehouse and (where `goods`)
// of one goods item, as the check weighs them.
QString storedLinesSql(bool goods)
{
    return QStringLiteral("select spbh,spmc,sl,sfzx,zxs from %1 where %2= :no %3and ckmc= :ckmc ")
        .arg(kKind.lines, kKind.key, goods ? QStringLiteral("and spbh= :spbh ") : QString());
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
    QString spmc;
    const double needed = extraPieces
                          + piecesOf(&dbhouse->adobd,
                                     QStringLiteral("select spbh,spmc,sl,sfzx,zxs from %1 where spbh= :spbh and iid<> :iid ").arg(kKind.scratch),
                                     {{QStringLiteral("spbh"), spbh}, {QStringLiteral("iid"), exceptIid}}, &spmc);
    double available = StockOf(spbh, ckmc);
    if (!opened.isEmpty())
        available += piecesOf(&dbhouse->adoconn, storedLinesSql(true),
                              {{QStringLiteral("no"), opened}, {QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}});
    return shortageOf(spbh, spmc, ckmc, needed, available);
}

std::optional<StockShortage> ScratchStockShortage(const QString& ckmc, const QString& opened)
{
    Query q(QStringLiteral("qstockcheck"), &dbhouse->adobd);
    q.reopen(QStringLiteral("select spbh,spmc,sl,sfzx,zxs from %1 order by iid ").arg(kKind.scratch));
    std::vector<NeededPieces> lines;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        lines.push_back({line.spbh, line.spmc, LinePieces(line)});
    }
    return LinesStockShortage(lines, ckmc, opened);
}

std::optional<StockShortage> LinesStockShortage(const std::vector<NeededPieces>& lines, const QString& ckmc,
                                                const QString& opened)
{
    // The stored document is read once, however many goods items it names.
    GoodsPieces needed;
    for (const NeededPieces& l : lines)
        needed.add(l.spbh, l.spmc, l.pieces);
    GoodsPieces returned;
    if (!opened.isEmpty())
        returned = piecesPerGoods(&dbhouse->adoconn, storedLinesSql(false),
                                  {{QStringLiteral("no"), opened}, {QStringLiteral("ckmc"), ckmc}});
    // The lines are most often the scratch lines: their stock comes in one
    // read, and any goods item not among them is read alone.
    const QHash<QString, double> stock = scratchGoodsStock(ckmc);
    auto stockOf = [&](const QString& spbh) {
        const auto it = stock.constFind(NocaseKey(spbh));
        return it != stock.cend() ? it.value() : StockOf(spbh, ckmc);
    };
    for (const QString& spbh : needed.order)
        if (auto s = shortageOf(spbh, needed.spmc.value(spbh.toLower()), ckmc, needed.of(spbh),
                                stockOf(spbh) + returned.of(spbh)))
            return s;
    return std::nullopt;
}

std::optional<StockShortage> StockTakenShortage(const std::vector<StockTake>& takes)
{
    // By goods and warehouse, codes and names compared as the database does.
    std::vector<StockTake> pairs;
    QHash<QString, size_t> index;
    for (const StockTake& t : takes) {
        const QString key = NocaseKey(t.spbh) + QChar(0) + NocaseKey(t.ckmc);
        const auto it = index.constFind(key);
        if (it == index.cend()) {
            index.insert(key, pairs.size());
            pairs.push_back(t);
            continue;
        }
        StockTake& p = pairs[it.value()];
        p.pieces += t.pieces;
        if (p.spmc.isEmpty())
            p.spmc = t.spmc;
    }
    for (const StockTake& p : pairs) {
        if (p.pieces <= 1e-9)  // takes nothing, a hair of rounding aside
            continue;
        if (auto s = shortageOf(p.spbh, p.spmc, p.ckmc, p.pieces, StockOf(p.spbh, p.ckmc)))
            return s;
    }
    return std::nullopt;
}
