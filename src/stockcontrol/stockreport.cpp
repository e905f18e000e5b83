#include "stockcontrol/stockreport.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "core/filtervalue.h"
#include "ledger/stock.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One kind of movement: where its lines are and which way they move stock.
struct MovementKind {
    const char* table;
    const char* quantity;
    const char* warehouse;
    bool wholeBoxes;  // a whole-box line moves boxes × the pieces per box it keeps
    bool dateIndexed;  // an index on drq alone leads to a period's lines
    const char* column;
    int sign;
};

// In the order the closing figures add them up.
constexpr MovementKind kKinds[] = {
    {"dd_rkmxb", "sl", "ckmc", true, true, "jhsl", +1},
    {"dd_rkmxbth", "sl", "ckmc", true, false, "jhthsl", -1},
    {"dd_dbmxb", "dbsl", "drckmc", false, false, "dbrksl", +1},
    {"dd_dbmxb", "dbsl", "dcckmc", false, false, "dbcksl", -1},
    {"dd_bsmxb", "sl", "ckmc", false, false, "bscksl", -1},
    {"dd_ckmxb", "sl", "ckmc", true, true, "cksl", -1},
    {"dd_ckmxbth", "sl", "ckmc", true, false, "ckthsl", +1},
};
constexpr int kKindCount = int(std::size(kKinds));
constexpr int kSteps = kKindCount + 3;  // the goods, the stock rows, the kinds, the work rows

// Texts read from many rows, kept in one buffer: a piece is its place and
// length there, or a null piece for NULL.
class Texts {
public:
    struct Piece {
        qsizetype at = -1, size = 0;
    };
    Piece add(QByteArrayView text)
    {
        if (text.isNull())
            return {};
        const Piece p{qsizetype(bytes_.size()), text.size()};
        bytes_.append(text.data(), size_t(text.size()));
        return p;
    }
    Piece add(const std::string& key) { return add(QByteArrayView(key.data(), qsizetype(key.size()))); }
    QByteArrayView view(Piece p) const { return p.at < 0 ? QByteArrayView() : QByteArrayView(bytes_.data() + p.at, p.size); }
    std::string_view key(Piece p) const { return {bytes_.data() + p.at, size_t(p.size)}; }

    // Text as the database compares it (NOCASE: ASCII letters without
    // case), NULL apart from empty text.
    static void appendKey(std::string& out, QByteArrayView text)
    {
        if (text.isNull()) {
            out += '\x01';
            return;
        }
        for (const char c : text)
            out += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }

private:
    std::string bytes_;
};

// The key of a goods code and warehouse.
void pairKey(std::string& key, QByteArrayView spbh, QByteArrayView ckmc)
{
    key.clear();
    Texts::appendKey(key, spbh);
    key += '\0';
    Texts::appendKey(key, ckmc);
}

// Entries found by key. The lines of a kind come in the order of their
// goods codes and warehouses, much as the keys sort here, so a find mostly
// hits the entry found last or the one after it; others are searched.
class KeyIndex {
public:
    explicit KeyIndex(const Texts& texts) : texts_(texts) {}
    void add(Texts::Piece key, size_t value) { entries_.push_back({key, value}); }
    // Sorts the entries by key, those with equal keys in the order added.
    void sort()
    {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [&](const Entry& a, const Entry& b) { return texts_.key(a.key) < texts_.key(b.key); });
    }
    // Keeps the first of the entries with equal keys; calls dropped(value) for the others.
    template <class F>
    void keepFirst(F dropped)
    {
        auto same = [&](const Entry& a, const Entry& b) { return texts_.key(a.key) == texts_.key(b.key); };
        auto out = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (out != entries_.begin() && same(*(out - 1), *it))
                dropped(it->value);
            else
                *out++ = *it;
        }
        entries_.erase(out, entries_.end());
    }
    // The value of the first entry with the key; npos when there is none.
    size_t find(std::string_view key)
    {
        for (const size_t i : {last_, last_ + 1})
            if (i < entries_.size() && texts_.key(entries_[i].key) == key) {
                last_ = i;
                return entries_[i].value;
            }
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                         [&](const Entry& e, std::string_view k) { return texts_.key(e.key) < k; });
        if (it == entries_.end() || texts_.key(it->key) != key)
            return npos;
        last_ = size_t(it - entries_.begin());
        return it->value;
    }
    template <class F>
    void forEach(F f) const
    {
        for (const Entry& e : entries_)
            f(e.value);
    }
    static constexpr size_t npos = size_t(-1);

private:
    struct Entry {
        Texts::Piece key;
        size_t value;
    };
    const Texts& texts_;
    std::vector<Entry> entries_;
    size_t last_ = 0;
};

// How a kind's lines of the period are found.
enum class Way {
    Dates,      // through the date index, then sorted: a short period
    Movements,  // along the whole movement index: a long period
    Goods,      // the movement index of each selected goods code: a narrow selection
};

// The period's lines of a kind by goods code and warehouse, in the order
// of the kind's movement index (goods, warehouse, date, whole-box flag,
// quantity, pieces per box), so that each pair's quantities add up in one
// fixed order whichever way leads to them. The goods codes of the Goods way are bound
// from ?3 on; the date is hidden from the planner (+drq) where it must not
// lead.
QString linesSql(const MovementKind& k, Way way, int codes)
{
    const QString w = QLatin1String(k.warehouse), q = QLatin1String(k.quantity);
    const QString box = k.wholeBoxes ? QStringLiteral("sfzx<>0") : QStringLiteral("0");
    const QString perBox = k.wholeBoxes ? QStringLiteral("zxs") : QStringLiteral("null");
    const QString order = k.wholeBoxes ? QStringLiteral("spbh, %1, drq, sfzx, %2, zxs").arg(w, q)
                                       : QStringLiteral("spbh, %1, drq, %2").arg(w, q);
    QString where = way == Way::Dates ? QStringLiteral("drq >= ?1 and drq <= ?2") : QStringLiteral("+drq >= ?1 and +drq <= ?2");
    if (way == Way::Goods) {
        QString list;
        for (int i = 0; i < codes; ++i)
            list += (i ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i + 3);
        where += QStringLiteral(" and spbh in (%1)").arg(list);
    }
    return QStringLiteral("select spbh, %1, %2, %3, %4 from %5 where %6 order by %7")
        .arg(w, box, q, perBox, QLatin1String(k.table), where, order);
}

// Whether the date index is the shorter way to a kind's lines of the
// period: when they are fewer than an eighth of the table's (counted
// through the index, no further than that), reading and sorting them costs
// less than reading the whole movement index in order.
bool fewInPeriod(Connection* c, const MovementKind& k, const QVariant& from, const QVariant& to)
{
    if (!k.dateIndexed)
        return false;
    const QString eighth = QStringLiteral("coalesce(((select max(iid) from %1) - (select min(iid) from %1)) / 8, 0)")
                               .arg(QLatin1String(k.table));
    Statement q(c, QStringLiteral("select count(*), %1 from (select 1 from %2 where drq >= ?1 and drq <= ?2 limit %1)")
                       .arg(eighth, QLatin1String(k.table)));
    q.bind(1, from).bind(2, to);
    q.next();
    const bool few = q.asInteger(0) < q.asInteger(1);
    q.reset();
    return few;
}

// Up to this many goods codes are bound in the statements themselves.
constexpr int kListedCodes = 500;

struct Goods {
    double jhdj = 0;
    double perBox = 0;  // 0: none on file
};

// A stock row selected, and then its work row.
struct WorkRow {
    Texts::Piece spbh, ckmc, spmc, xhgg, dw;  // as the stock row holds them
    double qcsl = 0;
    bool first = true;  // of the stock rows of its goods code and warehouse
    Goods goods;
    std::array<double, kKindCount> moved{};
};

// One run of the report, step by step.
class ReportRun {
public:
    ReportRun(Connection* c, const QVariant& from, const QVariant& to) : c_(c), from_(from), to_(to) {}

    // The goods' price and pieces per box, from the first goods row of a
    // code (a stock row without a code takes that of the goods with an
    // empty one).
    void readGoods()
    {
        Statement q(c_, QStringLiteral("select spbh, jhdj, zxs from dd_spmcb order by iid"));
        while (q.next()) {
            key_.clear();
            appendCode(key_, q.utf8(0));
            goodsOf_.add(texts_.add(key_), goods_.size());
            goods_.push_back({q.asFloat(1), std::max(0.0, q.asFloat(2))});
        }
        goodsOf_.sort();
        goodsOf_.keepFirst([](size_t) {});
    }

    // The stock rows whose code or name is like the goods text, in their
    // order; the first of each goods code and warehouse gets a work row.
    void readStockRows(const QString& goodsText)
    {
        Statement q(c_, QStringLiteral("select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb "
                                       "where spbh like ?1 or spmc like ?1 order by iid"));
        q.bind(1, QLatin1Char('%') + goodsText + QLatin1Char('%'));
        while (q.next()) {
            pairKey(key_, q.utf8(0), q.utf8(1));
            rowOf_.add(texts_.add(key_), rows_.size());
            WorkRow& r = rows_.emplace_back();
            r.spbh = texts_.add(q.utf8(0));
            r.ckmc = texts_.add(q.utf8(1));
            r.spmc = texts_.add(q.utf8(2));
            r.xhgg = texts_.add(q.utf8(3));
            r.dw = texts_.add(q.utf8(4));
            r.qcsl = q.asFloat(5);
        }
        rowOf_.sort();
        rowOf_.keepFirst([&](size_t i) { rows_[i].first = false; });
        rowOf_.forEach([&](size_t i) {
            ++workRows_;
            key_.clear();
            appendCode(key_, texts_.view(rows_[i].spbh));
            const size_t g = goodsOf_.find(key_);
            if (g != KeyIndex::npos)
                rows_[i].goods = goods_[g];  // otherwise valued at 0
        });
        // A narrow selection reads the lines of its own goods codes only.
        std::string last;
        rowOf_.forEach([&](size_t i) {
            const QByteArrayView code = texts_.view(rows_[i].spbh);
            if (code.isNull() || int(codes_.size()) > kListedCodes)
                return;
            key_.clear();
            Texts::appendKey(key_, code);
            if (key_ != last)
                codes_.push_back(code);
            last = key_;
        });
        listed_ = int(codes_.size()) <= kListedCodes;
    }

    // A kind's lines of the period, pair by pair; lines of pairs without a
    // selected stock row count nowhere.
    void addMovements(int kind)
    {
        const MovementKind& k = kKinds[kind];
        const Way way = listed_ ? Way::Goods : fewInPeriod(c_, k, from_, to_) ? Way::Dates : Way::Movements;
        Statement q(c_, linesSql(k, way, listed_ ? int(codes_.size()) : 0));
        if (listed_)
            for (size_t i = 0; i < codes_.size(); ++i)
                q.bindUtf8(int(i) + 3, codes_[i]);
        q.bind(1, from_).bind(2, to_);
        std::string current;
        WorkRow* row = nullptr;
        // Pieces, and boxes that keep no pieces per box of their own.
        double boxes = 0, singles = 0;
        auto settle = [&] {
            if (!row)
                return;
            // Those count the goods'; boxes of goods without pieces per box
            // count as they are stored.
            double quantity = singles;
            if (boxes != 0)
                quantity += row->goods.perBox > 0 ? boxes * row->goods.perBox : boxes;
            row->moved[size_t(kind)] = quantity;
        };
        bool first = true;
        while (q.next()) {
            pairKey(key_, q.utf8(0), q.utf8(1));
            if (first || key_ != current) {
                settle();
                first = false;
                current = key_;
                boxes = singles = 0;
                const bool unnamed = q.isNull(0) || q.isNull(1);  // matches no stock row
                const size_t found = unnamed ? KeyIndex::npos : rowOf_.find(key_);
                row = found != KeyIndex::npos ? &rows_[found] : nullptr;
            }
            if (!row)
                continue;
            if (q.asInteger(2) == 0)
                singles += q.asFloat(3);
            else if (const double perBox = q.asFloat(4); perBox > 0)
                singles += q.asFloat(3) * perBox;
            else
                boxes += q.asFloat(3);
        }
        settle();
    }

    // The work rows in the order of their stock rows, names copied from
    // them; their number.
    int writeWorkRows()
    {
        Statement(c_, QStringLiteral("delete from dd_jxcb")).exec();
        QString columns, values;
        for (int kind = 0; kind < kKindCount; ++kind) {
            columns += QStringLiteral(", ") + QLatin1String(kKinds[kind].column);
            values += QStringLiteral(", ?%1").arg(kind + 7);
        }
        Statement insert(c_, QStringLiteral("insert into dd_jxcb(spbh, spmc, xhgg, dw, ckmc, qcsl%1, kcsl, kcje) "
                                            "values(?1, ?2, ?3, ?4, ?5, ?6%2, ?%3, ?%4)")
                                 .arg(columns, values).arg(kKindCount + 7).arg(kKindCount + 8));
        for (const WorkRow& r : rows_) {
            if (!r.first)
                continue;
            const double j = r.goods.jhdj;  // 0 for goods no longer on file
            double moves = 0;
            for (int kind = 0; kind < kKindCount; ++kind) {
                const double moved = r.moved[size_t(kind)];
                moves += kKinds[kind].sign * moved;
                insert.bind(kind + 7, moved);
            }
            // The stock at the end as the stock table holds it, and its value
            // as the stock list values it: the quantity times the purchase
            // price, rounded once.
            const double kcsl = StockQuantity(moves + r.qcsl);
            insert.bindUtf8(1, texts_.view(r.spbh))
                .bindUtf8(2, texts_.view(r.spmc))
                .bindUtf8(3, texts_.view(r.xhgg))
                .bindUtf8(4, texts_.view(r.dw))
                .bindUtf8(5, texts_.view(r.ckmc))
                .bind(6, r.qcsl)
                .bind(kKindCount + 7, kcsl)
                .bind(kKindCount + 8, RoundDec(kcsl * j, 2))
                .exec();
        }
        return workRows_;
    }

private:
    // A goods code's key; NULL as empty text, as goods are looked up.
    static void appendCode(std::string& key, QByteArrayView code) { Texts::appendKey(key, code.isNull() ? QByteArrayView("") : code); }

    Connection* c_;
    QVariant from_, to_;
    Texts texts_;
    std::string key_;  // the key at hand
    std::vector<Goods> goods_;
    KeyIndex goodsOf_{texts_};
    std::vector<WorkRow> rows_;
    KeyIndex rowOf_{texts_};
    int workRows_ = 0;
    std::vector<QByteArrayView> codes_;  // the selection's goods codes, when few
    bool listed_ = false;
};

} // namespace

int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress)
{
    // Both dates are read before anything else, so a bad one changes nothing.
    const QVariant from = FilterValue(request.from, FilterMatch::Date);
    const QVariant to = FilterValue(request.to, FilterMatch::Date);
    int step = 0;
    auto advance = [&] {
        if (progress)
            progress(++step, kSteps);
    };
    Transaction unit(dbhouse->adoconn);
    ReportRun run(&dbhouse->adoconn, from, to);
    run.readGoods();
    advance();
    run.readStockRows(request.goods);
    advance();
    for (int kind = 0; kind < kKindCount; ++kind) {
        run.addMovements(kind);
        advance();
    }
    const int rows = run.writeWorkRows();
    advance();
    unit.commit();
    return rows;
}

QString StockReportDisplaySql()
{
    return QStringLiteral("select * from dd_jxcb where jhsl<> :z0 or jhthsl<> :z1 or cksl<> :z2 or ckthsl<> :z3 "
                          "or dbrksl<> :z4 or dbcksl<> :z5 or bscksl<> :z6 or qcsl<> :z7 order by ckmc,spbh");
}
