#pragma once
#include "core/dbhouse.h"
#include "documents/listform.h"

// The stock-in lists read their headers into qrkhzcx and the lines into
// qrkmxcx, by ddbh; the stock-out lists into qckhzcx and qckmxcx, by xsdh.
inline DocumentListTables StockInTables(const QString& headerTable, const QString& linesTable)
{
    return {&dbhouse->qrkhzcx, &dbhouse->qrkhzcx_s, &dbhouse->qrkmxcx, &dbhouse->qrkmxcx_s,
            headerTable,       linesTable,          QStringLiteral("ddbh")};
}

inline DocumentListTables StockOutTables(const QString& headerTable, const QString& linesTable)
{
    return {&dbhouse->qckhzcx, &dbhouse->qckhzcx_s, &dbhouse->qckmxcx, &dbhouse->qckmxcx_s,
            headerTable,       linesTable,          QStringLiteral("xsdh")};
}
