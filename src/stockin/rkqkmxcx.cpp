/*
 * Builds the 入库情况明细查询 window over the stock-in line tables. Its layout adds two computed columns
 * to every stored column, and the constructor lays out the supplier and period filters, the query
 * buttons and the grid columns in that order.
 */
#include "stockin/rkqkmxcx.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkqkmxcx* Formrkqkmxcx = nullptr;

namespace {

ListLayout netStockInLines()
{
    // srsl and srje are the entered quantity and amount less the returned ones. For example, a
    // line of sl 10 with thsl 3 shows srsl 7.
    ListLayout s = LineQueryList("Formrkqkmxcx", QStringLiteral("入库情况明细查询"),
                               DocumentTables(StockInKind()),
                               QStringLiteral("*,(sl-thsl) as srsl ,(je-thje) as srje "));
    s.periodDays = 30;
    return s;
}

} // namespace

TFormrkqkmxcx::TFormrkqkmxcx(QWidget* parent) : TLineQueryForm(netStockInLines(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    addQueryButtons("spSkinButton2");
    // A supplier search that finds nothing leaves the operator in the filter.
    focusAfterNoCounterparty = Edit4;
    setConditionsAfterPeriod();

    AddQueryColumns(dbgrid3, {{"ddbh", "入库单号"},
                                   {"spbh", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"xhgg", "型号规格"},
                                   {"dw", "单位"},
                                   {"sl", "入库数量", "", true},
                                   {"thsl", "退货数量", "", true},
                                   {"srsl", "实入库数量", "", true},
                                   {"dj", "单价"},
                                   {"srje", "实入金额", "", true},
                                   {"drq", "日期"},
                                   {"czy", "操作员"},
                                   {"bzsm", "备注"}});
}

TFormrkqkmxcx::~TFormrkqkmxcx()
{
    // The global pointer is cleared only while it still names this window, so a newer instance
    // stored there is left in place.
    if (Formrkqkmxcx == this)
        Formrkqkmxcx = nullptr;
}
