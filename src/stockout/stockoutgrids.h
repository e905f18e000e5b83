#pragma once
#include <initializer_list>

class DbGrid;

// A column of a query or summary grid: its field, its title, the format its
// numbers show in, and whether the footer sums it.
struct GridColumnDef {
    const char* field;
    const char* title;
    const char* format = nullptr;
    bool sum = false;
};

// Adds the columns in order; with any column summed, the first column's
// footer reads "合计：".
void AddGridColumns(DbGrid* grid, std::initializer_list<GridColumnDef> columns);
