#pragma once
#include <QColor>

class Query;

// The font colour of a grid row by its stock state kczt: green for "过量",
// red for "不足", the grid's own colour for anything else.
QColor StockStateColor(Query& q, int row);
