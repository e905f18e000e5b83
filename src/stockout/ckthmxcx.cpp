/*
 * Builds the stock-out return line query window. returnLines gives the TLineQueryForm base a line
 * list over the stock-out return tables, and the constructor then adds a customer condition, the
 * period and the query buttons. Last it adds a fourteen-column grid, with the true flag set only
 * on the returned quantity and amount columns.
 */
#include "stockout/ckthmxcx.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

TFormckthmxcx* Formckthmxcx = nullptr;

namespace {

ListLayout returnLines()
{
    return LineQueryList("Formckthmxcx", QStringLiteral("销售出库退货明细查询"),
                         DocumentTables(StockOutReturnKind()));
}

} // namespace

TFormckthmxcx::TFormckthmxcx(QWidget* parent) : TLineQueryForm(returnLines(), parent)
{
    CounterpartyLookup customers{CounterpartyLookup::Customers};
    // The customer's name and initials match anywhere in the typed text, not only from its start.
    customers.name = FilterMatch::Contains;
    customers.initials = FilterMatch::Contains;
    addCounterparty("客户编号或名称", customers);
    addPeriod();
    addQueryButtons("spSkinButton3");
    // Conditions are attached here, after the customer and period fields exist, so they can bind
    // to them.
    setConditionsAfterPeriod();

    AddQueryColumns(dbgrid3, {{"xsdh", "退货单号"},
                                   {"khbh", "客户编号"},
                                   {"khmc", "客户名称"},
                                   {"spbh", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"xhgg", "型号规格"},
                                   {"dw", "单位"},
                                   {"sl", "退货数量", "", true},
                                   {"dj", "单价"},
                                   {"je", "退货金额", "", true},
                                   {"drq", "退货日期"},
                                   {"czy", "操作员"},
                                   {"bzsm", "备注"},
                                   {"ckmc", "仓库名称"}});
}

TFormckthmxcx::~TFormckthmxcx() = default;
