#include "stockcontrol/stockreport.h"
#include "core/rounding.h"
#include "shell/numkeyfilter.h"
#include "core/dbhouse.h"
#include "documents/listform.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One kind of movement: where its lines are and which way they move stock.
struct MovementKind {
    const char* table;
    const char* quantity;
    const char* warehouse;
    bool wholeBoxes;  // a whole-box line moves boxes × pieces per box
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
constexpr int kSteps = kKindCount + 3;  // the stock rows, the goods, the kinds, the figures

// Keys that match as the database matches text (NOCASE: ASCII letters
// without case), built in place from the cells' bytes.
void appendNocase(std::string& key, QByteArrayView text)
{
    if (text.isNull()) {
        key += '\x01';  // NULL groups apart from empty text
        return;
    }
    for (const char c : text)
        key += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

void pairKey(std::string& key, QByteArrayView spbh, QByteArrayView ckmc)
{
    key.clear();
    appendNocase(key, spbh);
    key += '\0';
    appendNocase(key, ckmc);
}

// How a kind's lines of the period are found.
enum class Way {
    Dates,      // through the date index, then sorted: a short period
    Movements,  // along the whole movement index: a long period
    Goods,      // the movement index of each selected goods code: a narrow selection
};

// The period's lines of a kind by goods code and warehouse, in the order
// of the kind's movement index (goods, warehouse, date, whole-box flag,
// quantity), so that each pair's quantities add up in one fixed order
// whichever way leads to them. The goods codes of the Goods way are bound
// from ?3 on; the date is hidden from the planner (+drq) where it must not
// lead.
QString linesSql(const MovementKind& k, Way way, int codes)
{
    const QString w = QLatin1String(k.warehouse), q = QLatin1String(k.quantity);
    const QString box = k.wholeBoxes ? QStringLiteral("sfzx<>0") : QStringLiteral("0");
    const QString order = k.wholeBoxes ? QStringLiteral("spbh, %1, drq, sfzx, %2").arg(w, q)
                                       : QStringLiteral("spbh, %1, drq, %2").arg(w, q);
    QString where = way == Way::Dates ? QStringLiteral("drq >= ?1 and drq <= ?2") : QStringLiteral("+drq >= ?1 and +drq <= ?2");
    if (way == Way::Goods) {
        QString list;
        for (int i = 0; i < codes; ++i)
            list += (i ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i + 3);
        where += QStringLiteral(" and spbh in (%1)").arg(list);
    }
    return QStringLiteral("select spbh, %1, %2, %3 from %4 where %5 order by %6")
        .arg(w, box, q, QLatin1String(k.table), where, order);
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

struct WorkRow {
    QByteArray spbh, spmc, xhgg, dw, ckmc;  // as the stock row holds them
    double qcsl;
    const Goods* goods;
    std::array<double, kKindCount> moved{};
};

QByteArray copyOf(QByteArrayView text) { return text.isNull() ? QByteArray() : text.toByteArray(); }

} // namespace

int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress)
{
    // Both dates are read before anything else, so a bad one changes nothing.
    const QVariant from = FilterValue(request.from, FilterMatch::Date);
    const QVariant to = FilterValue(request.to, FilterMatch::Date);
    Connection* c = &dbhouse->adoconn;
    int step = 0;
    auto advance = [&] {
        if (progress)
            progress(++step, kSteps);
    };

    Transaction unit(*c);
    std::string key;

    // The goods' price and pieces per box, from the first goods row of a code.
    std::unordered_map<std::string, Goods> goods;
    {
        Statement q(c, QStringLiteral("select spbh, jhdj, zxs from dd_spmcb order by iid"));
        while (q.next()) {
            key.clear();
            appendNocase(key, q.utf8(0).isNull() ? QByteArrayView("") : q.utf8(0));
            goods.try_emplace(key, Goods{q.asFloat(1), std::max(0.0, q.asFloat(2))});
        }
    }
    advance();

    // The first stock row of each goods code and warehouse whose code or
    // name is like the goods text, in the order of the stock rows.
    std::vector<WorkRow> rows;
    std::unordered_map<std::string, size_t> rowOf;
    {
        static const Goods none;
        Statement q(c, QStringLiteral("select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb "
                                      "where spbh like ?1 or spmc like ?1 order by iid"));
        q.bind(1, QLatin1Char('%') + request.goods + QLatin1Char('%'));
        while (q.next()) {
            pairKey(key, q.utf8(0), q.utf8(1));
            if (!rowOf.try_emplace(key, rows.size()).second)
                continue;
            std::string code;
            appendNocase(code, q.utf8(0).isNull() ? QByteArrayView("") : q.utf8(0));
            const auto g = goods.find(code);
            rows.push_back({copyOf(q.utf8(0)), copyOf(q.utf8(2)), copyOf(q.utf8(3)), copyOf(q.utf8(4)), copyOf(q.utf8(1)),
                            q.asFloat(5), g != goods.end() ? &g->second : &none});
        }
    }
    advance();

    // Each kind's lines of the period, pair by pair; lines of pairs without
    // a selected stock row count nowhere.
    std::vector<QByteArray> codes;  // the selection's goods codes, when few
    {
        std::unordered_map<std::string, bool> seen;
        for (const WorkRow& r : rows) {
            if (r.spbh.isNull())
                continue;
            key.clear();
            appendNocase(key, r.spbh);
            if (seen.try_emplace(key, true).second)
                codes.push_back(r.spbh);
            if (int(codes.size()) > kListedCodes)
                break;
        }
    }
    const bool listed = int(codes.size()) <= kListedCodes;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const MovementKind& k = kKinds[kind];
        const Way way = listed ? Way::Goods : fewInPeriod(c, k, from, to) ? Way::Dates : Way::Movements;
        Statement q(c, linesSql(k, way, listed ? int(codes.size()) : 0));
        if (listed)
            for (size_t i = 0; i < codes.size(); ++i)
                q.bindUtf8(int(i) + 3, codes[i]);
        q.bind(1, from).bind(2, to);
        std::string current;
        WorkRow* row = nullptr;
        double boxes = 0, singles = 0;
        auto settle = [&] {
            if (!row)
                return;
            // Boxes of goods without pieces per box count as they are stored.
            double quantity = singles;
            if (boxes != 0)
                quantity += row->goods->perBox > 0 ? boxes * row->goods->perBox : boxes;
            row->moved[size_t(kind)] = quantity;
        };
        bool first = true;
        while (q.next()) {
            pairKey(key, q.utf8(0), q.utf8(1));
            if (first || key != current) {
                settle();
                first = false;
                current = key;
                boxes = singles = 0;
                const bool unnamed = q.isNull(0) || q.isNull(1);  // matches no stock row
                const auto found = unnamed ? rowOf.end() : rowOf.find(key);
                row = found != rowOf.end() ? &rows[found->second] : nullptr;
            }
            if (!row)
                continue;
            if (q.asInteger(2) != 0)
                boxes += q.asFloat(3);
            else
                singles += q.asFloat(3);
        }
        settle();
        advance();
    }

    // The work rows in the order of their stock rows, names copied from them.
    Statement(c, QStringLiteral("delete from dd_jxcb")).exec();
    QString columns, values;
    for (int kind = 0; kind < kKindCount; ++kind) {
        columns += QStringLiteral(", ") + QLatin1String(kKinds[kind].column);
        values += QStringLiteral(", ?%1").arg(kind + 7);
    }
    Statement insert(c, QStringLiteral("insert into dd_jxcb(spbh, spmc, xhgg, dw, ckmc, qcsl%1, kcsl, kcje) "
                                       "values(?1, ?2, ?3, ?4, ?5, ?6%2, ?%3, ?%4)")
                            .arg(columns, values).arg(kKindCount + 7).arg(kKindCount + 8));
    for (const WorkRow& r : rows) {
        const double j = r.goods->jhdj;  // 0 for goods no longer on file
        double kcsl = 0, kcje = 0;
        for (int kind = 0; kind < kKindCount; ++kind) {
            const double moved = r.moved[size_t(kind)];
            kcsl += kKinds[kind].sign * moved;
            kcje += kKinds[kind].sign * (moved * j);
            insert.bind(kind + 7, moved);
        }
        insert.bindUtf8(1, r.spbh)
            .bindUtf8(2, r.spmc)
            .bindUtf8(3, r.xhgg)
            .bindUtf8(4, r.dw)
            .bindUtf8(5, r.ckmc)
            .bind(6, r.qcsl)
            .bind(kKindCount + 7, kcsl + r.qcsl)
            .bind(kKindCount + 8, RoundDec(kcje + RoundDec(r.qcsl * j, 2), 2))
            .exec();
    }
    advance();
    unit.commit();
    return int(rows.size());
}

QString StockReportDisplaySql()
{
    return QStringLiteral("select * from dd_jxcb where jhsl<> :z0 or jhthsl<> :z1 or cksl<> :z2 or ckthsl<> :z3 "
                          "or dbrksl<> :z4 or dbcksl<> :z5 or bscksl<> :z6 or qcsl<> :z7 order by ckmc,spbh");
}
