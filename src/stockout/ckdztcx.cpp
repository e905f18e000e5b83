/*
 * Configures the stock-out batch window. All behaviour lives in TBatchForm, driven by this
 * layout's tables, its header and line column lists and its print family and kind.
 */
#include "stockout/ckdztcx.h"
#include "documents/documenttables.h"

TFormckdztcx* Formckdztcx = nullptr;

namespace {

BatchLayout stockOutBatch()
{
    BatchLayout s;
    s.objectName = "Formckdztcx";
    s.caption = QStringLiteral("出库单批量操作管理");
    s.tables = DocumentTables(StockOutKind());
    s.counterparty = CounterpartyLookup::Customers;
    s.counterpartyLabel = "客户编号或名称";
    s.numberLabel = "出库单号";
    // The ddzt column comes first, so the state of each ticked document shows at the start of its
    // row.
    s.headerColumns = {{"ddzt", "出库单状态"}, {"xsdh", "出库单号"}, {"khbh", "客户编号"}, {"khmc", "客户名称"},
                       {"ckmc", "仓库名称"},   {"je", "金额"},       {"drq", "日期"},       {"ywy", "业务员"},
                       {"htbh", "合同号"},     {"bzsm", "备注说明"}, {"czy", "操作员"}};
    s.lineColumns = {{"xsdh", "出库单号"}, {"spbh", "商品编号"}, {"spmc", "商品名称"}, {"xhgg", "型号规格"}, {"dw", "单位"},
                     {"sl", "数量"},       {"dj", "单价"},       {"je", "金额"},       {"czy", "操作员"},     {"bzsm", "备注"}};
    s.family = PrintFamily::StockOut;
    s.printKind = 5;
    return s;
}

} // namespace

TFormckdztcx::TFormckdztcx(QWidget* parent) : TBatchForm(stockOutBatch(), parent) {}

TFormckdztcx::~TFormckdztcx()
{
    // The global is cleared only while it still points here, so a window registered later is not
    // forgotten when an older one is destroyed.
    if (Formckdztcx == this)
        Formckdztcx = nullptr;
}
