#include "stockcontrol/stockreport.h"
#include "core/amounts.h"
#include "core/dbhouse.h"
#include "masterdata/listform.h"
#include "platform/db/connection.h"
#include "platform/db/nocase.h"
#include "platform/db/statement.h"

#include <QHash>

namespace {

// One kind of movement: where its lines are and which way they move stock.
struct MovementKind {
    const char* table;
    const char* quantity;
    const char* warehouse;
    bool wholeBoxes;  // a whole-box line moves boxes × pieces per box
    double StockReportRow::*column;
    int sign;
};

// In the order the closing figures add them up.
const MovementKind kKinds[] = {
    {"dd_rkmxb", "sl", "ckmc", true, &StockReportRow::jhsl, +1},
    {"dd_rkmxbth", "sl", "ckmc", true, &StockReportRow::jhthsl, -1},
    {"dd_dbmxb", "dbsl", "drckmc", false, &StockReportRow::dbrksl, +1},
    {"dd_dbmxb", "dbsl", "dcckmc", false, &StockReportRow::dbcksl, -1},
    {"dd_bsmxb", "sl", "ckmc", false, &StockReportRow::bscksl, -1},
    {"dd_ckmxb", "sl", "ckmc", true, &StockReportRow::cksl, -1},
    {"dd_ckmxbth", "sl", "ckmc", true, &StockReportRow::ckthsl, +1},
};
constexpr int kSteps = int(std::size(kKinds)) + 2;  // the stock rows, the kinds, the goods

// The first stock row of each goods code and warehouse whose code or name
// is like the pattern bound at ?n.
QString selectionSql(int n)
{
    return QStringLiteral("select min(iid) from dd_kcb where spbh like ?%1 or spmc like ?%1 group by spbh, ckmc").arg(n);
}

// Per selected stock row, the boxes on whole-box lines and the other
// quantities of the kind in the period (?1 .. ?2). The stock row drives the
// join, so a narrow selection reads only its own lines.
QString movementSql(const MovementKind& k)
{
    const QString boxes = k.wholeBoxes ? QStringLiteral("total(case when l.sfzx<>0 then l.%1 end)").arg(QLatin1String(k.quantity))
                                       : QStringLiteral("0");
    const QString singles = k.wholeBoxes
                                ? QStringLiteral("total(case when l.sfzx<>0 then null else l.%1 end)").arg(QLatin1String(k.quantity))
                                : QStringLiteral("total(l.%1)").arg(QLatin1String(k.quantity));
    return QStringLiteral("select k.iid, %1, %2 from dd_kcb k cross join %3 l on l.spbh = k.spbh and l.%4 = k.ckmc "
                          "where k.iid in (%5) and l.drq >= ?1 and l.drq <= ?2 group by k.iid")
        .arg(boxes, singles, QLatin1String(k.table), QLatin1String(k.warehouse), selectionSql(3));
}

struct Goods {
    double jhdj = 0;
    double perBox = 0;  // 0: none on file
};

} // namespace

std::vector<StockReportRow> ComputeStockReport(const StockReportRequest& request, const StockReportProgress& progress)
{
    // Both dates are read before anything else, so a bad one changes nothing.
    const QVariant from = FilterValue(request.from, FilterMatch::Date);
    const QVariant to = FilterValue(request.to, FilterMatch::Date);
    const QString pattern = QLatin1Char('%') + request.goods + QLatin1Char('%');
    Connection* c = &dbhouse->adoconn;
    int step = 0;
    auto advance = [&] {
        if (progress)
            progress(++step, kSteps);
    };

    std::vector<StockReportRow> rows;
    QHash<qint64, size_t> rowOfStock;  // stock row iid -> report row
    {
        Statement q(c, QStringLiteral("select iid, spbh, spmc, xhgg, dw, ckmc, qcsl from dd_kcb where iid in (%1) order by iid")
                           .arg(selectionSql(1)));
        q.bind(1, pattern);
        while (q.next()) {
            StockReportRow r;
            r.spbh = q.value(1).toString();
            r.spmc = q.value(2).toString();
            r.xhgg = q.value(3).toString();
            r.dw = q.value(4).toString();
            r.ckmc = q.value(5).toString();
            r.qcsl = q.asFloat(6);
            rowOfStock.insert(q.asInteger(0), rows.size());
            rows.push_back(r);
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

    for (const MovementKind& k : kKinds) {
        Statement q(c, movementSql(k));
        q.bind(1, from).bind(2, to).bind(3, pattern);
        while (q.next()) {
            StockReportRow& r = rows[rowOfStock.value(q.asInteger(0))];
            const double boxes = q.asFloat(1);
            double quantity = q.asFloat(2);
            if (boxes != 0) {
                // Boxes of goods without pieces per box count as they are stored.
                const double perBox = goods.value(NocaseKey(r.spbh)).perBox;
                quantity += perBox > 0 ? boxes * perBox : boxes;
            }
            r.*k.column = quantity;
        }
        advance();
    }

    for (StockReportRow& r : rows) {
        const double j = goods.value(NocaseKey(r.spbh)).jhdj;  // 0 for goods no longer on file
        double kcsl = 0, kcje = 0;
        for (const MovementKind& k : kKinds) {
            kcsl += k.sign * (r.*k.column);
            kcje += k.sign * (r.*k.column * j);
        }
        r.kcsl = kcsl + r.qcsl;
        r.kcje = RoundDec(kcje + RoundDec(r.qcsl * j, 2), 2);
    }
    return rows;
}

void WriteStockReport(const std::vector<StockReportRow>& rows)
{
    Connection* c = &dbhouse->adoconn;
    Transaction unit(*c);
    Statement(c, QStringLiteral("delete from dd_jxcb")).exec();
    Statement insert(c, QStringLiteral("insert into dd_jxcb(spbh, spmc, xhgg, dw, ckmc, qcsl, jhsl, jhthsl, dbrksl, cksl, "
                                       "ckthsl, dbcksl, bscksl, kcsl, kcje) "
                                       "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"));
    for (const StockReportRow& r : rows) {
        insert.bind(1, r.spbh).bind(2, r.spmc).bind(3, r.xhgg).bind(4, r.dw).bind(5, r.ckmc);
        int i = 6;
        for (double v : {r.qcsl, r.jhsl, r.jhthsl, r.dbrksl, r.cksl, r.ckthsl, r.dbcksl, r.bscksl, r.kcsl, r.kcje})
            insert.bind(i++, v);
        insert.exec();
    }
    unit.commit();
}

int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress)
{
    const std::vector<StockReportRow> rows = ComputeStockReport(request, progress);
    WriteStockReport(rows);
    return int(rows.size());
}

QString StockReportDisplaySql()
{
    return QStringLiteral("select * from dd_jxcb where jhsl<> :z0 or jhthsl<> :z1 or cksl<> :z2 or ckthsl<> :z3 "
                          "or dbrksl<> :z4 or dbcksl<> :z5 or bscksl<> :z6 or qcsl<> :z7 order by ckmc,spbh");
}
