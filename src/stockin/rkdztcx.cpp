/*
 * Builds the stock-in batch window from a layout of tables, supplier lookup, columns and print
 * family. It adds a hidden batch delete that refuses the whole batch when any ticked document may
 * not be deleted.
 */
#include "stockin/rkdztcx.h"
#include "core/dbhouse.h"
#include "documents/documenttables.h"
#include "documentcore/stockindelete.h"

#include <QPushButton>

TFormrkdztcx* Formrkdztcx = nullptr;

namespace {

BatchLayout stockInBatch()
{
    BatchLayout s;
    s.objectName = "Formrkdztcx";
    s.caption = QStringLiteral("入库单批量操作管理");
    s.tables = DocumentTables(StockInKind());
    s.counterparty = CounterpartyLookup::Suppliers;
    s.counterpartyLabel = "供货商编号或名称";
    s.headerColumns = {{"ddzt", "单据状态"}, {"ddbh", "入库单号"}, {"khbh", "供货商编号"}, {"khmc", "供货商名称"},
                       {"ckmc", "仓库名称"}, {"je", "金额"},       {"drq", "日期"},         {"ywy", "业务员"},
                       {"htbh", "合同号"},   {"bzsm", "备注说明"}, {"czy", "操作员"}};
    s.lineColumns = {{"ddbh", "入库单号"}, {"spbh", "商品编号"}, {"spmc", "商品名称"}, {"xhgg", "型号规格"}, {"dw", "单位"},
                     {"sl", "数量"},       {"dj", "单价"},       {"je", "金额"},       {"czy", "操作员"},     {"bzsm", "备注"}};
    s.family = PrintFamily::StockIn;
    s.printKind = 6;
    return s;
}

} // namespace

TFormrkdztcx::TFormrkdztcx(QWidget* parent) : TBatchForm(stockInBatch(), parent)
{
    spSkinButton6 = addButton("spSkinButton6", "批量删除", &TFormrkdztcx::spSkinButton6Click);
    spSkinButton6->hide();  // nothing shows it
}

TFormrkdztcx::~TFormrkdztcx()
{
    if (Formrkdztcx == this)
        Formrkdztcx = nullptr;
}

void TFormrkdztcx::spSkinButton6Click()
{
    if (!hasRows())
        return;
    // The confirmation comes before the ticks are collected, so it is asked even when nothing
    // turns out to be ticked.
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你钩选的所有记录吗？")))
        return;
    const std::vector<int> rows = checkTicked();
    // Nothing ticked means nothing is deleted.
    if (rows.empty())
        return;
    const QStringList documents = tickedDocuments();
    // Every ticked document is checked before any is deleted; the first refusal is shown and the
    // whole batch stops.
    for (const QString& no : documents) {
        const QString refusal = StockInDeleteRefusal(no);
        if (!refusal.isEmpty()) {
            Msg::show(refusal);
            return;
        }
    }
    // Every ticked document with its stock and money, or none of them.
    DeleteStockInDocuments(documents);
    // The list is queried again so the deleted documents drop out of it.
    reopenList();
}
