/*
 * Lists stock-out documents with net figures. Each header and line row gets scsl, its quantity
 * less returns, and scje, its amount less returns. The totals are taken over the same differences,
 * and the lines of the document clicked show below. The band filters by customer, period, note,
 * contract, source order, state, salesperson and warehouse.
 */
#include "stockout/ckqkcx.h"
#include "core/figures.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormckqkcx* Formckqkcx = nullptr;

namespace {

ListLayout stockOutDocuments()
{
    DocumentColumns columns;
    // Net values per row: scsl = sl - thsl and scje = je - thje; a document of 10 out with 3
    // returned shows 7 in scsl.
    columns.columns = QStringLiteral("*,(sl-thsl) as scsl  ,(je-thje) as scje");
    columns.lineColumns = QStringLiteral("*,(sl-thsl) as scsl  ,(je-thje) as scje ");
    // The totals use the same differences, so they match the summed net columns; the amount sum is
    // built by ShownAmountSum.
    columns.sums = QStringLiteral("sum(sl-thsl) as expr1001,%1 as expr1002").arg(ShownAmountSum(QStringLiteral("je-thje")));
    ListLayout s = DocumentList("Formckqkcx", QStringLiteral("出库情况查询"),
                              DocumentTables(StockOutKind()), columns);
    s.listGroupCaption = QStringLiteral("出库单汇总列表");
    s.linesGroupCaption = QStringLiteral("出库单明细列表");
    s.linesTabCaption = QStringLiteral("出库单明细");
    // The window does not remember the clicked row between queries.
    s.remembersClick = false;
    return s;
}

} // namespace

TFormckqkcx::TFormckqkcx(QWidget* parent) : TListForm(stockOutDocuments(), parent)
{
    addCounterparty("客户编号或名称", {CounterpartyLookup::Customers});
    addPeriod();
    Edit5 = addEdit("Edit5", "备注");
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "订单号");
    newBandRow();
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    ComboBox3 = addChoice("ComboBox3", "业务员", FillSalespersonChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    addStandardButtons(false, false);
    focusAfterPeriod = Edit6;

    // Edit1, titled 订单号, filters ddbh, the source order number, not the stock-out number xsdh.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("ddbh")), EqualCondition(ComboBox1, QStringLiteral("ddzt")),
                              EqualCondition(ComboBox3, QStringLiteral("ywy")), EqualCondition(cbck, QStringLiteral("ckmc"))});

    // Gross quantity, returned quantity and their difference sit side by side, so each net figure
    // can be checked at a glance.
    AddQueryColumns(dbgrid3, {{"xsdh", "出库单号"},
                              {"khbh", "客户编号"},
                              {"khmc", "客户名称"},
                              {"khdz", "地址"},
                              {"lxr", "联系人"},
                              {"lxdh", "电话"},
                              {"sl", "出库数量"},
                              {"thsl", "退货数量"},
                              {"scsl", "实出库数量"},
                              {"scje", "实出金额"},
                              {"ckmc", "仓库名称"},
                              {"drq", "日期"},
                              {"ywy", "业务员"},
                              {"czy", "操作员"},
                              {"ddbh", "来源订单编号"},
                              {"htbh", "合同号"},
                              {"bzsm", "备注说明"},
                              {"ddzt", "单据状态"},
                              {"skfs", "结算方式"}});
    // The line grid titles scje 出库金额, while the header grid titles the same net amount 实出金额.
    AddQueryColumns(DBGrid2, {{"xsdh", "出库单号"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"sl", "出库数量"},
                              {"thsl", "退货数量"},
                              {"scsl", "实出库数量"},
                              {"dj", "单价"},
                              {"scje", "出库金额"},
                              {"drq", "日期"},
                              {"czy", "操作员"},
                              {"bzsm", "备注"}});
}

TFormckqkcx::~TFormckqkcx() = default;
