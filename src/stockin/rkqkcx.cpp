/*
 * Lists stock-in documents with their net figures: what was received less what went back. The same
 * list base as the stock-in list is used, with computed columns and with the new, edit and delete
 * buttons left out by the arguments to addStandardButtons. Filters cover supplier, period, note,
 * contract, number, state and warehouse.
 */
#include "stockin/rkqkcx.h"
#include "core/figures.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkqkcx* Formrkqkcx = nullptr;

namespace {

ListLayout netStockIns()
{
    DocumentColumns columns;
    // Net columns are computed in the query: a document with sl 10 and thsl 3 shows srsl 7, and
    // srje is je minus thje the same way.
    columns.columns = QStringLiteral("*,(sl-thsl) as srsl  ,(je-thje) as srje");
    // The lines get the same two computed columns, so the lines grid can show the net figures per
    // goods item.
    columns.lineColumns = QStringLiteral("*,(sl-thsl) as srsl ,(je-thje) as srje ");
    // The footer sums use the net figures too, the quantity under expr1001 and the shown amount
    // under expr1002.
    columns.sums = QStringLiteral("sum(sl-thsl) as expr1001,%1 as expr1002").arg(ShownAmountSum(QStringLiteral("je-thje")));
    ListLayout s = DocumentList("Formrkqkcx", QStringLiteral("入库情况查询"),
                              DocumentTables(StockInKind()), columns);
    s.listGroupCaption = QStringLiteral("采购入库单汇总列表");
    s.linesGroupCaption = QStringLiteral("入库单明细列表");
    s.linesTabCaption = QStringLiteral("入库单明细");
    return s;
}

} // namespace

TFormrkqkcx::TFormrkqkcx(QWidget* parent) : TListForm(netStockIns(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit5 = addEdit("Edit5", "备注");
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "入库单号");
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    addStandardButtons(false, false);

    // Note, contract and number use like matches; state and warehouse must match exactly.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("ddbh")), EqualCondition(ComboBox1, QStringLiteral("ddzt")),
                              EqualCondition(cbck, QStringLiteral("ckmc"))});

    // The computed srsl and srje appear beside the received and returned quantities. No column is
    // flagged as a sum here, so AddQueryColumns adds no footer row of its own.
    AddQueryColumns(dbgrid3, {{"ddbh", "入库单号"},
                              {"khbh", "供货商编号"},
                              {"khmc", "供货商名称"},
                              {"khdz", "地址"},
                              {"lxr", "联系人"},
                              {"lxdh", "电话"},
                              {"sl", "入库数量"},
                              {"thsl", "退货数量"},
                              {"srsl", "实入数量"},
                              {"srje", "实入金额"},
                              {"ckmc", "仓库名称"},
                              {"drq", "日期"},
                              {"ywy", "业务员"},
                              {"czy", "操作员"},
                              {"htbh", "合同号"},
                              {"bzsm", "备注说明"},
                              {"ddzt", "单据状态"}});
    // The lines grid shows per-line net quantity and amount from the lineColumns expression, with
    // the unit price in between.
    AddQueryColumns(DBGrid2, {{"ddbh", "入库单号"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"sl", "入库数量"},
                              {"thsl", "退货数量"},
                              {"srsl", "实入库数量"},
                              {"dj", "单价"},
                              {"srje", "实入金额"},
                              {"drq", "日期"},
                              {"czy", "操作员"},
                              {"bzsm", "备注"}});
}

// The global is cleared only when it still points at this window.
TFormrkqkcx::~TFormrkqkcx()
{
    if (Formrkqkcx == this)
        Formrkqkcx = nullptr;
}
