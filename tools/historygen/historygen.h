#pragma once
#include <QDate>

struct sqlite3;

// The size of a generated history. `documents` counts the documents of every
// kind together (a busy shop writes about 100,000 in ten years, with ten
// lines on average); payments come on top, about six for every ten
// documents. Goods, parties and warehouses do not depend on it, so that a
// history of 0 documents is the same shop on its first day.
struct HistorySize {
    int documents = 100000;
    int goods = 20000;
    int customers = 2000;
    int suppliers = 500;
    int warehouses = 5;
    int years = 10;
    QDate lastDay = QDate::currentDate().addDays(-1);  // the history ends the day before
    unsigned seed = 20260101;
};

// What was written.
struct HistoryCounts {
    long long documents = 0, lines = 0, payments = 0;
};

// Writes a shop's master data, stock and history into the open database h
// (made from the schema, with its key given), in one transaction: goods,
// customers, suppliers and warehouses, documents of every kind spread over
// the years, newest last: stock-ins and their returns, stock-outs and their
// returns, purchase orders, transfers, write-offs, a fifth of the lines in
// whole boxes, and the receipts and payments of most stock-outs and
// stock-ins (labelled 应收款 and 应付款, as the finance windows record
// them), some of them weeks after their document. Prices rise once a year,
// so a line of an earlier year carries a purchase and sales price below its
// goods' own. Each goods item has a stock row in each warehouse: a large
// opening quantity in the main warehouse, small ones in the others, and the
// stock the history's movements leave (no document takes out more than its
// warehouse holds). The same size and seed give the same rows.
HistoryCounts GenerateHistory(sqlite3* h, const HistorySize& size);
