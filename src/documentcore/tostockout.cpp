/*
 * Turns each line of a stored stock-in document (dd_rkmxb rows of that ddbh) into a map of
 * stock-out scratch-line values, one map per line in iid order. The goods' purchase cost comes
 * from a correlated subquery in the same statement, so no query runs per line. Text and number
 * columns are copied from the stock-in line, and the rest are set to fixed values.
 */
#include "documentcore/tostockout.h"
#include "core/dbhouse.h"
#include "platform/db/query.h"

std::vector<QVariantMap> StockOutLinesOfStockIn(const QString& stockInNo, const QString& stockOutNo)
{
    // The goods' cost comes with each line, in the one query.
    Query lines(QStringLiteral("qtostockout"), &dbhouse->adoconn);
    // A null sfzx counts as a piece line, giving jhdj. A nonzero sfzx gives the box price zxjhdj.
    // With no dd_spmcb row for the spbh, the cost is 0. limit 1 keeps one goods row if several
    // match.
    lines.reopen(QStringLiteral("select m.*,ifnull((select case when ifnull(m.sfzx,0)<>0 then g.zxjhdj else g.jhdj end "
                                "from dd_spmcb g where g.spbh=m.spbh limit 1),0) as goodscost "
                                "from dd_rkmxb m where m.ddbh= :ddbh order by m.iid "),
                 {{QStringLiteral("ddbh"), stockInNo}});
    std::vector<QVariantMap> out;
    // recordCount only sizes the reservation; the records are walked with first, eof and next.
    out.reserve(size_t(lines.recordCount()));
    for (lines.first(); !lines.eof(); lines.next()) {
        QVariantMap values;
        for (const char* column : {"ddbh", "khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc",
                                   "xhgg", "sppyzjh", "dw", "czy", "bzsm", "htbh", "ddzt", "ckmc"})
            values.insert(QLatin1String(column), lines.field(QLatin1String(column)).asString());
        for (const char* column : {"sl", "dj", "je"})
            values.insert(QLatin1String(column), lines.field(QLatin1String(column)).asFloat());
        // Each line carries the stock-out's number as xsdh, while ddbh keeps the stock-in's
        // number.
        values.insert(QStringLiteral("xsdh"), stockOutNo);
        values.insert(QStringLiteral("drq"), lines.field(QStringLiteral("drq")).asDate());
        values.insert(QStringLiteral("jhdj"), lines.field(QStringLiteral("goodscost")).asFloat());
        values.insert(QStringLiteral("sfzx"), lines.field(QStringLiteral("sfzx")).asBoolean());
        // Null production and expiry dates, a zero qx and empty batch and payment fields are left
        // for the stock-out to fill.
        values.insert(QStringLiteral("scrq"), QVariant());
        values.insert(QStringLiteral("yxrq"), QVariant());
        values.insert(QStringLiteral("qx"), 0);
        for (const char* column : {"qxdw", "skfs", "ph", "pzwh"})
            values.insert(QLatin1String(column), QStringLiteral(""));
        values.insert(QStringLiteral("xslx"), QStringLiteral("批发"));
        out.push_back(values);
    }
    return out;
}
