#pragma once
#include "platform/ui/dbgrid.h"

#include <initializer_list>

// A column of a query, statement or summary grid: its field, its title, the
// format its numbers show in, and whether the footer sums it.
struct QueryColumn {
    const char* field;
    const char* title;
    const char* format = "";  // display format of a number ("0.00")
    bool sum = false;         // summed in the footer row
};

// Sets the grid's columns, in order; with any column summed, a footer row
// appears and the first column's footer reads "合计：".
inline void AddQueryColumns(DbGrid* grid, std::initializer_list<QueryColumn> columns)
{
    bool sums = false;
    for (const QueryColumn& c : columns) {
        GridColumn& g = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), 90);
        g.displayFormat = QLatin1String(c.format);
        g.footerSum = c.sum;
        sums = sums || c.sum;
    }
    if (sums && grid->columnCountDefined() > 0)
        grid->column(0).footerText = QStringLiteral("合计：");
    grid->columnsChanged();
}
