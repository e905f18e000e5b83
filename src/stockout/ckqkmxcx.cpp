/*
 * Sets up the stock-out line query with net columns. Each line carries scsl and scje, its quantity
 * and amount less returns. The filters are customer, period and salesperson.
 */
#include "stockout/ckqkmxcx.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QLineEdit>

TFormckqkmxcx* Formckqkmxcx = nullptr;

namespace {

ListLayout netStockOutLines()
{
    // The extra select list adds the net columns; a line with sl 5 and thsl 2 shows scsl 3.
    return LineQueryList("Formckqkmxcx", QStringLiteral("销售出库情况明细查询"),
                         DocumentTables(StockOutKind()),
                         QStringLiteral("*,(sl-thsl) as scsl  ,(je-thje) as scje "));
}

} // namespace

TFormckqkmxcx::TFormckqkmxcx(QWidget* parent) : TLineQueryForm(netStockOutLines(), parent)
{
    CounterpartyLookup customers{CounterpartyLookup::Customers};
    // Both name and initials are matched anywhere in the text, looser than the other stock-out
    // queries.
    customers.name = FilterMatch::Contains;
    customers.initials = FilterMatch::Contains;
    addCounterparty("客户编号或名称", customers);
    addPeriod();
    Edit5 = addEdit("Edit5", "业务员");
    addQueryButtons("spSkinButton3");

    // Only the salesperson condition follows the period; there are no filters for number, goods or
    // warehouse.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("ywy"))});

    // The true flag marks the four quantity and amount columns whose totals show in the footer.
    AddQueryColumns(dbgrid3, {{"xsdh", "出库单号"},
                                   {"spbh", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"xhgg", "型号规格"},
                                   {"dw", "单位"},
                                   {"sl", "出库数量", "", true},
                                   {"thsl", "退货数量", "", true},
                                   {"scsl", "实出库数量", "", true},
                                   {"dj", "单价"},
                                   {"scje", "实销售金额", "", true},
                                   {"drq", "日期"},
                                   {"ywy", "业务员"},
                                   {"czy", "操作员"},
                                   {"bzsm", "备注"}});
}

TFormckqkmxcx::~TFormckqkmxcx() = default;
