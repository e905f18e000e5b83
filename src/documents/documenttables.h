#pragma once
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documents/listform.h"

// The shared queries a list of `kind` reads its headers and lines into: the
// stock-in lists and their returns qrkhzcx and qrkmxcx, the stock-out lists,
// their returns and the write-offs qckhzcx and qckmxcx, the purchase lists
// qcghzcx and qcgmxcx, the transfer lists qdbhzcx and qdbmxcx, the sales
// order lists qddhzcx and qddmxcx.
inline DocumentListTables DocumentTables(const DocumentKind& kind)
{
    switch (kind.id) {
    case DocKind::StockIn:
    case DocKind::StockInReturn:
        return {&dbhouse->qrkhzcx, &dbhouse->qrkhzcx_s, &dbhouse->qrkmxcx, &dbhouse->qrkmxcx_s, &kind};
    case DocKind::Purchase: return {&dbhouse->qcghzcx, &dbhouse->qcghzcx_s, &dbhouse->qcgmxcx, &dbhouse->qcgmxcx_s, &kind};
    case DocKind::Transfer: return {&dbhouse->qdbhzcx, &dbhouse->qdbhzcx_s, &dbhouse->qdbmxcx, &dbhouse->qdbmxcx_s, &kind};
    case DocKind::SalesOrder: return {&dbhouse->qddhzcx, &dbhouse->qddhzcx_s, &dbhouse->qddmxcx, &dbhouse->qddmxcx_s, &kind};
    case DocKind::StockOut:
    case DocKind::StockOutReturn:
    case DocKind::WriteOff: break;
    }
    return {&dbhouse->qckhzcx, &dbhouse->qckhzcx_s, &dbhouse->qckmxcx, &dbhouse->qckmxcx_s, &kind};
}
