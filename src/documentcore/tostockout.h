#pragma once
#include <QString>
#include <QVariantMap>
#include <vector>

// A stored stock-in document's lines as the scratch lines of a stock-out
// document numbered `stockOutNo` (转入出库单 of the stock-in list): each
// keeps its goods, quantity, price, amount and the party of its document,
// is sold wholesale, and carries the goods' purchase price as its cost (a
// box's cost on a whole-box line, 0 for goods no longer kept); dates, batch
// data and the payment method are left for the stock-out to fill. The
// columns are those of dd_ckmxbls, in the stock-in lines' order.
std::vector<QVariantMap> StockOutLinesOfStockIn(const QString& stockInNo, const QString& stockOutNo);
