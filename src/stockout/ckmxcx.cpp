/*
 * Sets up the stock-out line query. The layout comes from LineQueryList over the stock-out tables,
 * and the constructor adds filters for customer, period, salesperson, number, goods and warehouse.
 * It then adds the result columns to dbgrid3.
 */
#include "stockout/ckmxcx.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormckmxcx* Formckmxcx = nullptr;

namespace {

ListLayout stockOutLines()
{
    return LineQueryList("Formckmxcx", QStringLiteral("出库明细查询"),
                         DocumentTables(StockOutKind()));
}

} // namespace

TFormckmxcx::TFormckmxcx(QWidget* parent) : TLineQueryForm(stockOutLines(), parent)
{
    addCounterparty("客户编号或名称", {CounterpartyLookup::Customers});
    addPeriod();
    Edit5 = addEdit("Edit5", "业务员");
    Edit1 = addEdit("Edit1", "出库单号");
    newBandRow();
    // The box is 150 wide, to fit its longer caption.
    Edit6 = addEdit("Edit6", "商品编号或名称或规格", 150);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    addQueryButtons("spSkinButton3");
    focusAfterPeriod = Edit1;

    // The goods condition is written out in full: one typed text binds spbh, spmc and xhgg with a
    // contains match, so a hit in the code, name or model is enough.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("ywy")), LikeCondition(Edit1, QStringLiteral("xsdh")),
                              {Edit6, QStringLiteral(" and (spbh like :spbh or spmc like :spmc or xhgg like :xhgg ) "),
                               QStringLiteral("spbh"), FilterMatch::Contains, {QStringLiteral("spmc"), QStringLiteral("xhgg")}},
                              EqualCondition(cbck, QStringLiteral("ckmc"))});

    // The true flag on sl and je marks the two columns whose totals show in the footer.
    AddQueryColumns(dbgrid3, {{"xsdh", "出库单号"},
                                   {"khbh", "客户编号"},
                                   {"khmc", "客户名称"},
                                   {"spbh", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"xhgg", "型号规格"},
                                   {"dw", "单位"},
                                   {"ckmc", "仓库名称"},
                                   {"sl", "数量", "", true},
                                   {"dj", "单价"},
                                   {"je", "金额", "", true},
                                   {"drq", "日期"},
                                   {"ywy", "业务员"},
                                   {"czy", "操作员"},
                                   {"bzsm", "备注"}});
}

TFormckmxcx::~TFormckmxcx() = default;
