/*
 * Adds grid columns at width 90 from their definitions, then redraws the columns once, after all
 * of them are added.
 */
#include "stockout/stockoutgrids.h"
#include "platform/ui/dbgrid.h"

void AddGridColumns(DbGrid* grid, std::initializer_list<GridColumnDef> columns)
{
    bool sums = false;
    for (const GridColumnDef& c : columns) {
        GridColumn& col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), 90);
        if (c.format)
            col.displayFormat = QLatin1String(c.format);
        col.footerSum = c.sum;
        sums = sums || c.sum;
    }
    if (sums && grid->columnCountDefined() > 0)
        grid->column(0).footerText = QStringLiteral("合计：");
    grid->columnsChanged();
}
