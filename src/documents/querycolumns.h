#pragma once
#include "core/docnumbers.h"
#include "core/wholebox.h"
#include "platform/ui/dbgrid.h"

#include <initializer_list>
#include <span>
#include <vector>

// A column of a query, statement or summary grid: its field, its title, the
// format its numbers show in, and whether the footer sums it.
struct QueryColumn {
    const char* field;
    const char* title;
    const char* format = "";  // display format of a number ("0.00")
    bool sum = false;         // summed in the footer row
};

// Every column of the grid over document numbers shows a whole number,
// however narrow it was declared, and the operator column the name of every
// operator it lists whole, however long.
inline void ShowNumbersAndOperatorsWhole(DbGrid* grid)
{
    for (int i = 0; i < grid->columnCountDefined(); ++i) {
        GridColumn& c = grid->column(i);
        if (HoldsDocumentNumbers(c.fieldName))
            c.wholeText = LongestDocumentNumber();
        else if (c.fieldName.compare(QLatin1String("czy"), Qt::CaseInsensitive) == 0)
            c.wholeValues = true;
    }
    grid->columnsChanged();
}

// Sets the grid's columns, in order; with any column summed, a footer row
// appears and the first column's footer reads "合计：". Document numbers
// and operators show whole.
inline void AddQueryColumns(DbGrid* grid, std::span<const QueryColumn> columns)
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
    ShowNumbersAndOperatorsWhole(grid);
}
inline void AddQueryColumns(DbGrid* grid, std::initializer_list<QueryColumn> columns)
{
    AddQueryColumns(grid, std::span<const QueryColumn>(columns.begin(), columns.size()));
}

// The columns of a list of stored document lines: the document's number,
// the goods (商品编号, 商品名称, 型号规格, 单位), the quantity, price and
// amount under the titles given, then `rest`.
inline void AddDocumentLineColumns(DbGrid* grid, QueryColumn number, std::initializer_list<QueryColumn> rest,
                                   const char* quantity = "数量", const char* amount = "金额")
{
    std::vector<QueryColumn> columns{number,           {"spbh", "商品编号"}, {"spmc", "商品名称"}, {"xhgg", "型号规格"},
                                     {"dw", "单位"},   {"sl", quantity},     {"dj", "单价"},       {"je", amount}};
    columns.insert(columns.end(), rest);
    AddQueryColumns(grid, columns);
}

// A grid of lines that may count whole boxes, whose query selects
// WholeBox::shownColumnsSql besides the lines: the unit column (dw) shows
// each line's own unit, 箱 on a whole-box line, and the footer adds the
// line quantities (sl, thsl and the net srsl, scsl), each kept in its
// line's unit, in pieces.
inline void ShowLinesInTheirUnits(DbGrid* grid)
{
    for (int i = 0; i < grid->columnCountDefined(); ++i) {
        GridColumn& c = grid->column(i);
        if (c.fieldName.compare(QLatin1String("dw"), Qt::CaseInsensitive) == 0)
            c.fieldName = QLatin1String(WholeBox::kShownUnit);
        for (const char* quantity : {"sl", "thsl", "srsl", "scsl"})
            if (c.fieldName.compare(QLatin1String(quantity), Qt::CaseInsensitive) == 0)
                c.footerWeightField = QLatin1String(WholeBox::kPiecesPerUnit);
    }
    grid->columnsChanged();
}
