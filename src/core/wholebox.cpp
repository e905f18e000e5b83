#include "core/wholebox.h"

namespace WholeBox {

QString unit() { return QStringLiteral("箱"); }

QString perUnitSql(const QString& line)
{
    // The goods' first row, as the stock moved; none or no positive
    // number on file leaves the boxes as they are.
    return QStringLiteral("(case when ifnull(%1.sfzx,0)<>0 then ifnull((select case when g.zxs>0 then g.zxs end "
                          "from dd_spmcb g where g.spbh=%1.spbh order by g.iid limit 1),1) else 1 end)")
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
