/*
 * Runs the stock picker over qdckc. Its 查询 rebuilds qdckc from the shared select and order parts,
 * with the search text matched as a prefix of the code and anywhere in the name, model, batch
 * number and initials, and narrowed by the warehouse box. PickStockRowOf fills the same query from
 * a caller's filter, adds one warehouse when `ckmc` is named, and opens the picker through
 * PickFromQuery. Before the picker shows, PickStockRowOf hands it that warehouse, because FormShow
 * reads it to fix the box.
 */
#include "masterdata/dckcxx.h"
#include "masterdata/pickprotocol.h"
#include "core/dbhouse.h"
#include "windowkit/choicelists.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

TFormdckcxx* Formdckcxx = nullptr;

QString StockPickerSelect()
{
    // expr1001 is the stock value, kcsl times jhdj. The statement ends on the join condition, so
    // callers append " and ..." parts before the order part.
    return QStringLiteral(
        "select dd_kcb.ckmc,dd_spmcb.spbh,dd_spmcb.jhdj,dd_spmcb.spmc,dd_spmcb.xhgg,dd_spmcb.dw,dd_kcb.kcsl, "
        "(dd_kcb.kcsl*dd_spmcb.jhdj) as expr1001 ,dd_kcb.kczt,dd_kcb.sx,dd_kcb.xx,dd_spmcb.qx,dd_spmcb.qxdw "
        " ,dd_kcb.scrq,dd_kcb.yxrq,dd_kcb.ph,dd_spmcb.pzwh,dd_spmcb.cd   from dd_spmcb,dd_kcb where   "
        "dd_spmcb.spbh=dd_kcb.spbh ");
}

QString StockPickerOrder() { return QStringLiteral(" order by dd_kcb.ckmc,dd_spmcb.spbh,dd_spmcb.spmc"); }

namespace {
PickerLayout stockPicker()
{
    PickerLayout s;
    s.objectName = "Formdckcxx";
    s.caption = QStringLiteral("商品资料查询");
    s.source = &dbhouse->qdckc_s;
    s.gridName = "dbgrid1";
    s.chooseCaption = "确定";
    s.columns = {PickerColumn("spbh", "商品编号", 100), PickerColumn("spmc", "商品名称", 180),
                 PickerColumn("xhgg", "型号规格", 120), PickerColumn("dw", "单位", 50),
                 PickerColumn("kcsl", "库存数量", 80), PickerColumn("ckmc", "仓库名称", 110)};
    return s;
}
} // namespace

TFormdckcxx::TFormdckcxx(QWidget* owner) : TStockLookup(stockPicker(), "输入商品编号名称或规格", owner)
{
    ComboBox1 = addWarehouseBox("ComboBox1");
    rb1 = named(new QRadioButton(QStringLiteral("单个"), this), "rb1");
    rb2 = named(new QRadioButton(QStringLiteral("整箱"), this), "rb2");
    rb1->setChecked(true);
    rb1->hide();
    rb2->hide();
    finishLayout();
}

void TFormdckcxx::FormShow()
{
    FillWarehouseChoices(ComboBox1);
    // An empty warehouse_ leaves the box free. A named one is added when FillWarehouseChoices did
    // not list it, so the findText below always finds it.
    if (!warehouse_.isEmpty()) {
        if (ComboBox1->findText(warehouse_, Qt::MatchExactly) < 0)
            ComboBox1->addItem(warehouse_);
        ComboBox1->setCurrentIndex(ComboBox1->findText(warehouse_, Qt::MatchExactly));
        ComboBox1->setEnabled(false);
    }
    TStockLookup::FormShow();
}

void TFormdckcxx::BitBtn3Click()
{
    const QString text = Edit1->text();
    Query& q = dbhouse->qdckc;
    q.close();
    q.sql().clear();
    q.sql().add(StockPickerSelect());
    q.sql().add(QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg "
                               "or dd_kcb.ph like :ph  or dd_spmcb.pyzjh like :pyzjh  ) "));
    // Only the code is a prefix match. For example, "A1" gives "A1%" for spbh and "%A1%" for the
    // other four.
    q.param(QStringLiteral("spbh")) = text + QLatin1Char('%');
    for (const char* p : {"spmc", "xhgg", "ph", "pyzjh"})
        q.param(QLatin1String(p)) = QLatin1Char('%') + text + QLatin1Char('%');
    // The warehouse filter is added before the order part, which must end the statement.
    filterWarehouse(q, ComboBox1);
    q.sql().add(StockPickerOrder());
    q.open();
}

PickOutcome PickStockRowOf(QWidget* owner, const QString& ckmc, const QString& filter, QVariantMap params,
                           const std::function<void(Query&)>& take, const std::function<void(TFormdckcxx&)>& prepare)
{
    Query& q = dbhouse->qdckc;
    QString where = filter;
    // A named warehouse becomes one more bound parameter. An empty one adds no condition, so rows
    // of every warehouse stay in.
    if (!ckmc.isEmpty()) {
        where += QStringLiteral(" and dd_kcb.ckmc= :ckmc ");
        params.insert(QStringLiteral("ckmc"), ckmc);
    }
    q.reopen(StockPickerSelect() + where + StockPickerOrder(), params);
    PickOptions options;
    options.takeSingleRow = false;  // a single stock row still opens the picker
    // The lambda holds ckmc and prepare by reference, so it must run before PickStockRowOf
    // returns.
    options.prepare = [&ckmc, &prepare](QDialog& d) {
        // The cast holds because the dialog comes from Formdckcxx, which is passed to
        // PickFromQuery below.
        auto& picker = static_cast<TFormdckcxx&>(d);
        picker.keepToWarehouse(ckmc);
        if (prepare)
            prepare(picker);
    };
    return PickFromQuery(owner, Formdckcxx, q, options, take);
}
