/*
 * Lists stock-out returns with their lines. The filter band covers customer, period, contract,
 * source stock-out number, note, salesperson and warehouse. Formxzckth is set as the entry window
 * and DeleteStockOutReturn as the delete step. Each return's own number is in xsdh, and its source
 * stock-out number is in ddbh.
 */
#include "stockout/ckthgl.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"
#include "documents/documenttables.h"
#include "documentcore/entrycore.h"
#include "documentcore/stockoutreturnsave.h"
#include "stockout/xzckth.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormckthgl* Formckthgl = nullptr;

namespace {

ListLayout returnList()
{
    ListLayout s = DocumentList("Formckthgl", QStringLiteral("出库退货管理"),
                              DocumentTables(StockOutReturnKind()));
    s.listGroupCaption = QStringLiteral("出库退货汇总列表");
    s.linesGroupCaption = QStringLiteral("出库退货明细列表");
    s.linesTabCaption = QStringLiteral("退货单明细");
    return s;
}

} // namespace

TFormckthgl::TFormckthgl(QWidget* parent) : TListForm(returnList(), parent)
{
    addCounterparty("客户编号或名称", {CounterpartyLookup::Customers});
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "出库单号");
    Edit5 = addEdit("Edit5", "备注");
    newBandRow();
    ComboBox3 = addChoice("ComboBox3", "业务员", FillSalespersonChoices);
    cbck = addChoice("cbck", "仓库名称", FillWarehouseChoices);
    // Up to 12 warehouses show before the list scrolls.
    cbck->setMaxVisibleItems(12);
    addStandardButtons();
    // 删除: the return, its stock, the customer's points and its stock-out
    // document's figures.
    setEntryWindow(Formxzckth, DeleteStockOutReturn);
    focusAfterPeriod = Edit6;

    // The 出库单号 box filters ddbh, the source stock-out number, because a return's own number is in
    // xsdh.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("ddbh")), EqualCondition(ComboBox3, QStringLiteral("ywy")),
                              EqualCondition(cbck, QStringLiteral("ckmc"))});

    AddQueryColumns(dbgrid3, {{"xsdh", "退货单号"},
                         {"khbh", "客户编号"},
                         {"khmc", "客户名称"},
                         {"khdz", "地址"},
                         {"lxr", "联系人"},
                         {"lxdh", "电话"},
                         {"sl", "退货数量"},
                         {"je", "退货金额"},
                         {"drq", "日期"},
                         {"ywy", "业务员"},
                         {"czy", "操作员"},
                         {"htbh", "合同号"},
                         {"bzsm", "备注说明"},
                         {"ddbh", "原出库单号"},
                         {"skfs", "结算方式"},
                         {"ddzt", "单据状态"},
                         {"ckmc", "仓库名称"}});
    // ddzt stays in the column list but is hidden, and the return's own entry window sets no
    // state.
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("ddzt"))).visible = false;
    // Room for whole document numbers.
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("xsdh"))).width = 130;
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("ddbh"))).width = 130;
    dbgrid3->columnsChanged();
    // The return's line grid also shows the warehouse, which the stock-out line grid leaves out.
    AddDocumentLineColumns(DBGrid2, {"xsdh", "出库单号"}, {{"czy", "操作员"}, {"bzsm", "备注"}, {"ckmc", "仓库名称"}});
    DBGrid2->column(0).width = 130;
    DBGrid2->columnsChanged();
}

TFormckthgl::~TFormckthgl()
{
    // The global is cleared only if it still points to this window.
    if (Formckthgl == this)
        Formckthgl = nullptr;
}
