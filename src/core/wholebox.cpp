#include "core/wholebox.h"
#include "platform/db/sqlfunctions.h"

namespace WholeBox {

QString unit() { return QStringLiteral("箱"); }

double piecesPerUnit(bool sfzx, double zxs, double goodsPerBox)
{
    if (!sfzx)
        return 1;
    if (zxs > 0)  // as the line was packed when it was saved
        return zxs;
    return goodsPerBox > 0 ? goodsPerBox : 0;
}

QString perUnitSql(const QString& line)
{
    // The rule without the goods' count first: the goods are looked up only
    // for a whole-box line that keeps none (a line not yet saved, or saved
    // when the goods had none); none anywhere leaves the boxes as they are.
    // A line not in boxes is one piece a unit without asking the rule: a
    // report over years reads a million lines, most of them in pieces.
    return QStringLiteral("(case when ifnull(%1.sfzx,0)=0 then 1 else "
                          "coalesce(boxpieces(%1.sfzx,%1.zxs,null),boxpieces(%1.sfzx,%1.zxs,%2),1) end)")
        .arg(line, goodsRowPerBoxSql(line + QStringLiteral(".spbh")));
}

QString goodsPerBoxSql(const QString& line)
{
    return QStringLiteral("ifnull(boxpieces(1,0,%1),0)").arg(goodsRowPerBoxSql(line + QStringLiteral(".spbh")));
}

QString goodsRowPerBoxSql(const QString& code)
{
    return QStringLiteral("(select g.zxs from dd_spmcb g where g.spbh=%1 order by g.iid limit 1)").arg(code);
}

QString piecesSql(const QString& line, const QString& quantity)
{
    return QStringLiteral("((%1)*%2)").arg(quantity, perUnitSql(line));
}

QString unitSql(const QString& line)
{
    return QStringLiteral("(case when ifnull(%1.sfzx,0)<>0 then '%2' else %1.dw end)").arg(line, unit());
}

QString shownColumnsSql(const QString& line)
{
    return QStringLiteral("%1 as %2,%3 as %4")
        .arg(unitSql(line), QLatin1String(kShownUnit), perUnitSql(line), QLatin1String(kPiecesPerUnit));
}

QString shownColumnsAfterSql(const QString& line, bool wholeBoxes)
{
    return wholeBoxes ? QLatin1Char(',') + shownColumnsSql(line) : QString();
}

void addSqlFunctions()
{
    addNumberFunction("boxpieces", 3, [](const double* a) -> std::optional<double> {
        const double perUnit = piecesPerUnit(a[0] != 0, a[1], a[2]);
        return perUnit > 0 ? std::optional<double>(perUnit) : std::nullopt;
    });
}

} // namespace WholeBox
