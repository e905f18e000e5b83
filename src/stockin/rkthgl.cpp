/*
 * Builds the 入库退货管理 list over the stock-in return tables. The layout names the tables and the
 * group and tab captions. The constructor adds the supplier, period, contract, number, note and
 * warehouse filters, ties the entry window Formxzrk th to 新增 and 修改 and DeleteStockInReturn to 删除,
 * and defines the header grid and the line grid.
 */
#include "stockin/rkthgl.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"
#include "documents/documenttables.h"
#include "documentcore/stockinreturnsave.h"
#include "stockin/xzrkth.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkthgl* Formrkthgl = nullptr;

namespace {

ListLayout returnList()
{
    ListLayout s = DocumentList("Formrkthgl", QStringLiteral("入库退货管理"),
                              DocumentTables(StockInReturnKind()));
    s.listGroupCaption = QStringLiteral("入库退货汇总列表");
    s.linesGroupCaption = QStringLiteral("入库退货明细列表");
    s.linesTabCaption = QStringLiteral("入库退货明细");
    return s;
}

} // namespace

TFormrkthgl::TFormrkthgl(QWidget* parent) : TListForm(returnList(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "退货单号");
    Edit5 = addEdit("Edit5", "备注");
    cbck = addChoice("cbck", "仓库名称", FillWarehouseChoices);
    addStandardButtons();
    // 删除: the return, its stock and the returned quantities of its source.
    setEntryWindow(Formxzrkth, DeleteStockInReturn);
    // After the period fields, the cursor moves on to the contract box.
    focusAfterPeriod = Edit6;

    // These four conditions are set after the period's. Note, contract and return number each give
    // a like-condition on their column, and the warehouse choice gives an equality condition on
    // ckmc.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("ddbh")), EqualCondition(cbck, QStringLiteral("ckmc"))});

    AddQueryColumns(dbgrid3, {{"ddbh", "退货单号"},
                         {"khbh", "供货商编号"},
                         {"khmc", "供货商名称"},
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
                         {"cgdh", "原采购单号"},
                         {"ddzt", "单据状态"},
                         {"ckmc", "仓库名称"}});
    // The hidden column is found by its place as second from last, because ckmc is listed after
    // 单据状态. A column added after ckmc would make this line hide the wrong one.
    dbgrid3->column(dbgrid3->columnCountDefined() - 2).visible = false;  // 单据状态
    // Makes the grid take up the changed visibility.
    dbgrid3->columnsChanged();
    AddDocumentLineColumns(DBGrid2, {"ddbh", "退货单号"}, {{"czy", "操作员"}, {"bzsm", "备注"}, {"ckmc", "仓库名称"}},
                           "退货数量", "退货金额");
}

TFormrkthgl::~TFormrkthgl()
{
    // The global pointer is cleared only while it still names this window.
    if (Formrkthgl == this)
        Formrkthgl = nullptr;
}
