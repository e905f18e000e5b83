#pragma once
#include <QString>

// Formats a number by a display format: "0.00", "#,##0.00", "0", "0.###".
// Grids show their columns by it; printed forms and saves use it without a grid.
QString formatNumber(double v, const QString& format);
