// The report as the program computed it before (one statement per kind
// driven by the stock rows): the oracle its figures are checked against.
#include "core/dbhouse.h"
#include "oldrounding.h"
#include "documents/listform.h"
#include "platform/db/connection.h"
#include "platform/db/nocase.h"
#include "platform/db/statement.h"
#include "stockcontrol/stockreport.h"

#include <QHash>
#include <array>
#include <vector>

namespace oldreport {

// One kind of movement: where its lines are and which way they move stock.
struct MovementKind {
    const char* table;
    const char* quantity;
    const char* warehouse;
    bool wholeBoxes;  // a whole-box line moves boxes × pieces per box
    const char* column;
    int sign;
};

// In the order the closing figures add them up.
constexpr MovementKind kKinds[] = {
    {"dd_rkmxb", "sl", "ckmc", true, "jhsl", +1},
    {"dd_rkmxbth", "sl", "ckmc", true, "jhthsl", -1},
    {"dd_dbmxb", "dbsl", "drckmc", false, "dbrksl", +1},
    {"dd_dbmxb", "dbsl", "dcckmc", false, "dbcksl", -1},
    {"dd_bsmxb", "sl", "ckmc", false, "bscksl", -1},
    {"dd_ckmxb", "sl", "ckmc", true, "cksl", -1},
    {"dd_ckmxbth", "sl", "ckmc", true, "ckthsl", +1},
};
constexpr int kKindCount = int(std::size(kKinds));
constexpr int kSteps = kKindCount + 3;  // the stock rows, the kinds, the goods, the figures

// The first stock row of each goods code and warehouse whose code or name
// is like the pattern bound at ?n.
inline QString selectionSql(int n)
{
    return QStringLiteral("select min(iid) from dd_kcb where spbh like ?%1 or spmc like ?%1 group by spbh, ckmc").arg(n);
}

// Per selected stock row (a goods code and warehouse), the boxes on
// whole-box lines and the other quantities of the kind in the period
// (?1 .. ?2). The stock rows drive the join, so a narrow selection reads
// only its own lines.
inline QString movementSql(const MovementKind& k, int listed)
{
    const QString q = QLatin1String(k.quantity);
    const QString boxes = k.wholeBoxes ? QStringLiteral("total(case when l.sfzx<>0 then l.%1 end)").arg(q) : QStringLiteral("0");
    const QString singles =
        k.wholeBoxes ? QStringLiteral("total(case when l.sfzx<>0 then null else l.%1 end)").arg(q) : QStringLiteral("total(l.%1)").arg(q);
    // A narrow selection is bound row by row (?3 ..), so each kind reads
    // only its rows' lines instead of selecting the stock rows again.
    QString selection;
    if (listed > 0) {
        for (int i = 0; i < listed; ++i)
            selection += (i ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i + 3);
    } else {
        selection = selectionSql(3);
    }
    return QStringLiteral("select k.iid, %1, %2 from dd_kcb k cross join %3 l on l.spbh = k.spbh and l.%4 = k.ckmc "
                          "where k.iid in (%5) and l.drq >= ?1 and l.drq <= ?2 group by k.iid")
        .arg(boxes, singles, QLatin1String(k.table), QLatin1String(k.warehouse), selection);
}

struct Goods {
    double jhdj = 0;
    double perBox = 0;  // 0: none on file
};

struct WorkRow {
    qint64 iid;
    QString spbh;
    double qcsl;
    std::array<double, kKindCount> moved{};
};

} // namespace oldreport
using namespace oldreport;

inline int OldRebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress)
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

    const QString pattern = QLatin1Char('%') + request.goods + QLatin1Char('%');
    Transaction unit(*c);
    std::vector<WorkRow> rows;
    QHash<qint64, size_t> rowOf;
    {
        Statement q(c, QStringLiteral("select iid, spbh, coalesce(qcsl, 0) from dd_kcb where iid in (%1) order by iid")
                           .arg(selectionSql(1)));
        q.bind(1, pattern);
        while (q.next()) {
            rowOf.insert(q.asInteger(0), rows.size());
            rows.push_back({q.asInteger(0), q.value(1).toString(), q.asFloat(2)});
        }
    }
    advance();

    // The goods' price and pieces per box, from the first goods row of a code.
    QHash<QString, Goods> goods;
    {
        Statement q(c, QStringLiteral("select spbh, jhdj, zxs from dd_spmcb order by iid"));
        while (q.next()) {
            const QString key = NocaseKey(q.value(0).toString());
            if (!goods.contains(key))
                goods.insert(key, {q.asFloat(1), std::max(0.0, q.asFloat(2))});
        }
    }
    advance();

    // SQLite takes up to 999 bound values in a statement.
    const int listed = rows.size() <= 900 ? int(rows.size()) : 0;
    for (int kind = 0; kind < kKindCount; ++kind) {
        Statement q(c, movementSql(kKinds[kind], listed));
        q.bind(1, from).bind(2, to);
        if (listed > 0) {
            for (int i = 0; i < listed; ++i)
                q.bind(i + 3, rows[size_t(i)].iid);
        } else {
            q.bind(3, pattern);
        }
        while (q.next()) {
            WorkRow& r = rows[rowOf.value(q.asInteger(0))];
            const double boxes = q.asFloat(1);
            double quantity = q.asFloat(2);
            if (boxes != 0) {
                // Boxes of goods without pieces per box count as they are stored.
                const double perBox = goods.value(NocaseKey(r.spbh)).perBox;
                quantity += perBox > 0 ? boxes * perBox : boxes;
            }
            r.moved[size_t(kind)] = quantity;
        }
        advance();
    }

    // The work rows in the order of their stock rows, names copied from them.
    Statement(c, QStringLiteral("delete from dd_jxcb")).exec();
    QString columns, values;
    for (int kind = 0; kind < kKindCount; ++kind) {
        columns += QStringLiteral(", ") + QLatin1String(kKinds[kind].column);
        values += QStringLiteral(", ?%1").arg(kind + 3);
    }
    Statement insert(c, QStringLiteral("insert into dd_jxcb(spbh, spmc, xhgg, dw, ckmc, qcsl%1, kcsl, kcje) "
                                       "select spbh, spmc, xhgg, dw, ckmc, ?2%2, ?%3, ?%4 from dd_kcb where iid=?1")
                            .arg(columns, values).arg(kKindCount + 3).arg(kKindCount + 4));
    for (const WorkRow& r : rows) {
        const double j = goods.value(NocaseKey(r.spbh)).jhdj;  // 0 for goods no longer on file
        double kcsl = 0, kcje = 0;
        for (int kind = 0; kind < kKindCount; ++kind) {
            const double moved = r.moved[size_t(kind)];
            kcsl += kKinds[kind].sign * moved;
            kcje += kKinds[kind].sign * (moved * j);
            insert.bind(kind + 3, moved);
        }
        insert.bind(1, r.iid)
            .bind(2, r.qcsl)
            .bind(kKindCount + 3, kcsl + r.qcsl)
            .bind(kKindCount + 4, OldRoundDec(kcje + OldRoundDec(r.qcsl * j, 2), 2))
            .exec();
    }
    advance();
    unit.commit();
    return int(rows.size());
}

