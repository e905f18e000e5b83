#pragma once
#include "platform/ui/dbgrid.h"

#include <initializer_list>

// A column of a query or statement grid.
struct QueryColumn {
    const char* field;
    const char* title;
    const char* format = "";  // display format of a number ("0.00")
    bool sum = false;         // summed in the footer row
    const char* footer = "";  // fixed footer text ("合计：")
};

// Sets the grid's columns, in order; a footer row appears when a column asks for one.
inline void AddQueryColumns(DbGrid* grid, std::initializer_list<QueryColumn> columns)
{
    for (const QueryColumn& c : columns) {
        GridColumn& g = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), 90);
        g.displayFormat = QLatin1String(c.format);
        g.footerSum = c.sum;
        g.footerText = QString::fromUtf8(c.footer);
    }
    grid->columnsChanged();
}
