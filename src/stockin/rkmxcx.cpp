/*
 * Lists stored stock-in lines one per row, using the line-query base, which shows no lines grid
 * and selects no document on a click. The constructor adds supplier, period, note, number, goods
 * and warehouse filters, and a column list whose quantity and amount are summed in the footer.
 */
#include "stockin/rkmxcx.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkmxcx* Formrkmxcx = nullptr;

namespace {

ListLayout stockInLines()
{
    return LineQueryList("Formrkmxcx", QStringLiteral("入库明细查询"),
                         DocumentTables(StockInKind()));
}

} // namespace

TFormrkmxcx::TFormrkmxcx(QWidget* parent) : TLineQueryForm(stockInLines(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit5 = addEdit("Edit5", "备注");
    Edit1 = addEdit("Edit1", "入库单号");
    Edit6 = addEdit("Edit6", "商品编号或名称或规格");
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    addQueryButtons("spSkinButton2");
    // A supplier search that finds nothing leaves the operator in the filter.
    focusAfterNoCounterparty = Edit4;

    // Note and number use like matches and the warehouse an exact one.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit1, QStringLiteral("ddbh")),
                              // One value for the three goods columns.
                              {Edit6, QStringLiteral(" and (spbh like :spbh or spmc like :spbh or xhgg like :spbh ) "), QStringLiteral("spbh"),
                               FilterMatch::Contains},
                              EqualCondition(cbck, QStringLiteral("ckmc"))});

    // Because quantity and amount are flagged as sums, AddQueryColumns adds a footer row and
    // writes 合计： under the first column.
    AddQueryColumns(dbgrid3, {{"ddbh", "入库单号"},
                                   {"khbh", "供货商编号"},
                                   {"khmc", "供货商名称"},
                                   {"spbh", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"xhgg", "型号规格"},
                                   {"dw", "单位"},
                                   {"ckmc", "仓库名称"},
                                   {"sl", "数量", "", true},
                                   {"dj", "单价"},
                                   {"je", "金额", "", true},
                                   {"drq", "日期"},
                                   {"ckmc", "仓库名称"},
                                   {"bzsm", "备注"},
                                   {"czy", "操作员"}});
}

// The global is cleared only when it still points at this window.
TFormrkmxcx::~TFormrkmxcx()
{
    if (Formrkmxcx == this)
        Formrkmxcx = nullptr;
}
