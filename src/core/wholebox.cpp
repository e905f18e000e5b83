#include "core/wholebox.h"

namespace WholeBox {

QString unit() { return QStringLiteral("箱"); }

QString perUnitSql(const QString& line)
{
    // The pieces per box the line was saved with; a line not yet saved (or
    // saved when the goods had none) counts the goods' first row, as the
    // stock will move it; none anywhere leaves the boxes as they are.
    return QStringLiteral("(case when ifnull(%1.sfzx,0)<>0 then coalesce(case when %1.zxs>0 then %1.zxs end,"
                          "nullif(%2,0),1) else 1 end)")
        .arg(line, goodsPerBoxSql(line));
}

QString goodsPerBoxSql(const QString& line)
{
    return QStringLiteral("ifnull((select case when g.zxs>0 then g.zxs end from dd_spmcb g where g.spbh=%1.spbh "
                          "order by g.iid limit 1),0)")
        .arg(line);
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

} // namespace WholeBox
