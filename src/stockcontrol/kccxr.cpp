/*
 * Stock list window. It joins stock rows to the goods table, filters them by goods or batch text
 * and by warehouse, shows each row's value at purchase price, and colours rows by stock state.
 * Buttons open the count, limit and opening-entry dialogs through runDialog, and the two quantity
 * editors through openRowDialog. Both helpers click BitBtn1 after the dialog, whether it returns
 * normally or throws, so the list and its totals always come back fresh. A context menu on the
 * grid deletes the current stock row.
 */
#include "stockcontrol/kccxr.h"
#include "core/figures.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "masterdata/masterdata.h"
#include "windowkit/heldmodal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "stockcontrol/ckpdgl.h"
#include "stockcontrol/kjxx.h"
#include "stockcontrol/qckcgl.h"
#include "stockcontrol/srqcsj.h"
#include "stockcontrol/stockrows.h"
#include "stockcontrol/stockstates.h"
#include "stockcontrol/warehousebox.h"
#include "stockcontrol/xgkcsl.h"
#include "documentcore/entrycore.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

TFormkccxr* Formkccxr = nullptr;

namespace {

// The stock rows of goods on file, with the goods' current names and the
// stock's value at their purchase price.
const QString kJoin = QStringLiteral(" from dd_spmcb,dd_kcb where dd_spmcb.spbh=dd_kcb.spbh ");

ListLayout stockList()
{
    ListLayout s;
    s.objectName = "Formkccxr";
    s.caption = QStringLiteral("库存管理");
    s.list = &dbhouse->qkcr;
    s.listSource = &dbhouse->qkcr_s;
    // expr1001 is quantity times purchase price, so 12 pieces at a jhdj of 3.5 give 42.
    s.listSql = QStringLiteral("select dd_kcb.iid,dd_kcb.ckmc,dd_kcb.kcsl,dd_kcb.kczt,dd_spmcb.spbh,dd_spmcb.spmc,"
                               "dd_spmcb.xhgg,dd_spmcb.dw,dd_spmcb.jhdj,dd_kcb.kcsl*dd_spmcb.jhdj as expr1001,"
                               "dd_kcb.sx,dd_kcb.xx,dd_kcb.scrq,dd_kcb.yxrq,dd_kcb.ph,dd_spmcb.qx,dd_spmcb.qxdw,"
                               "dd_spmcb.pzwh,dd_spmcb.cd")
        + kJoin;
    // The value's total is what the values as they show add up to.
    s.totalsSql = QStringLiteral("select sum(dd_kcb.kcsl) as expr1001,%1 as expr1002")
                      .arg(ShownAmountSum(QStringLiteral("dd_kcb.kcsl*dd_spmcb.jhdj")))
        + kJoin;
    s.order = QStringLiteral(" order by dd_spmcb.spbh,dd_spmcb.spmc ");
    // spbh is the key field, although a row is found again by iid after a dialog closes.
    s.keyField = QStringLiteral("spbh");
    s.panelWidth = 130;
    return s;
}

} // namespace

TFormkccxr::TFormkccxr(QWidget* parent) : TListForm(stockList(), parent)
{
    // The band is found by object name; if it is not there, its title stays as the base form set
    // it.
    if (auto* band = findChild<QGroupBox*>(QStringLiteral("GroupBox1")))
        band->setTitle(QStringLiteral("查询条件(不输入条件则查询所有数据)"));
    Edit1 = addEdit("Edit1", "商品编号或名称或规格或批号", 160);
    BitBtn5 = lookupButton("BitBtn5", Edit1);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormkccxr::BitBtn5Click);
    ComboBox2 = addChoice("ComboBox2", "仓库名称", FillWarehouseChoicesAtBranch);
    ComboBox2->setMaxVisibleItems(22);
    // The list's own buttons after the search; those that open the stock
    // dialogs on a second row.
    buttonsBesideFields();
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton("spSkinButton3", "导出到Excel", &TListForm::spSkinButton3Click);
    addButton("BitBtn6", "库存上限下限设置", &TFormkccxr::BitBtn6Click);
    newButtonRow();
    addButton("BitBtn2", "仓库盘点", &TFormkccxr::BitBtn2Click);
    addButton("BitBtn7", "期初数据录入", &TFormkccxr::BitBtn7Click);
    addButton("BitBtn8", "修改库存数量", &TFormkccxr::BitBtn8Click);
    addButton("BitBtn9", "修改期初库存", &TFormkccxr::BitBtn9Click);

    // Code, name, model and batch number from their start.
    setConditions({{Edit1,
                    QStringLiteral(" and (dd_spmcb.spbh like :t0 or dd_spmcb.spmc like :t1 or dd_spmcb.xhgg like :t2 "
                                   "or dd_kcb.ph like :t3 ) "),
                    QStringLiteral("t0"),
                    FilterMatch::StartsWith,
                    {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}},
                   // An empty warehouse box, as "所有", lists every warehouse.
                   {ComboBox2, QStringLiteral(" and dd_kcb.ckmc= :ckmc "), QStringLiteral("ckmc"), FilterMatch::Text, {}, true}});

    // Only the amount column gets a display format; the other columns pass an empty format.
    const struct {
        const char* field;
        const char* title;
        int width;
        const char* format;
    } columns[] = {{"spbh", "商品编号", 146, ""},   {"spmc", "商品名称", 179, ""},    {"xhgg", "型号规格", 164, ""},
                   {"dw", "单位", 43, ""},          {"ckmc", "仓库名称", 88, ""},     {"kcsl", "库存数量", 84, ""},
                   {"expr1001", "库存金额", 90, kAmountFormat}, {"kczt", "库存状态", 83, ""}};
    for (const auto& c : columns)
        dbgrid3->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width).displayFormat =
            QLatin1String(c.format);
    // Clicking the stock-state title does not sort by that column.
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("kczt"))).titleSort = false;
    dbgrid3->columnsChanged();
    dbgrid3->setRowColor(StockStateColor);
    // Stock rows written by a dialog in front (a count, an opening entry, a
    // correction) show behind it at once.
    RefreshOnChange(this, QStringLiteral("dd_kcb"), list());

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("删除一条记录"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TFormkccxr::N1Click);
    dbgrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is mapped through the grid's viewport to screen coordinates, so the menu
    // opens under the pointer.
    connect(dbgrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(dbgrid3->viewport()->mapToGlobal(p)); });
}

TFormkccxr::~TFormkccxr()
{
    if (Formkccxr == this)
        Formkccxr = nullptr;
}

// Matches goods whose code, name, pyzjh or model starts with the typed text. For example, A1
// becomes A1%, and an empty field becomes %, which lists every goods item. When exactly one row
// matches, its code is written to Edit1 before the picker shows, and a row picked there overwrites
// it.
void TFormkccxr::BitBtn5Click()
{
    Query& q = dbhouse->qspcx;
    const QString pattern = Edit1->text() + QLatin1Char('%');
    q.reopen(QStringLiteral("select * from dd_spmcb where spbh like :spbh or spmc like :spmc or pyzjh like :pyzjh "
                               "or xhgg like :xhgg order by spmc "),
                {{QStringLiteral("spbh"), pattern},
                 {QStringLiteral("spmc"), pattern},
                 {QStringLiteral("pyzjh"), pattern},
                 {QStringLiteral("xhgg"), pattern}});
    if (q.recordCount() == 1)
        Edit1->setText(q.field(QStringLiteral("spbh")).asString());
    PickOptions options;
    options.takeSingleRow = false;  // one match fills the edit and still shows the picker
    PickFromQuery(this, Formdcspmlq, q, options,
                  [this](Query& row) { Edit1->setText(row.field(QStringLiteral("spbh")).asString()); });
    // The lookup button is hidden after one use, whether or not a row was picked.
    BitBtn5->hide();
}

// BitBtn1 is clicked on both paths, so a dialog that throws still leaves a re-queried list behind
// it before the error goes on.
void TFormkccxr::runDialog(const std::function<void()>& show)
{
    try {
        show();
    } catch (...) {
        BitBtn1->click();
        throw;
    }
    BitBtn1->click();
}

void TFormkccxr::BitBtn2Click()
{
    runDialog([this] {
        // The dialog lives on this stack frame and is destroyed when the lambda returns, before
        // runDialog clicks BitBtn1.
        TFormckpdgl counts(this);
        ExecHeld(Formckpdgl, counts);
    });
}

void TFormkccxr::BitBtn6Click()
{
    runDialog([this] {
        TFormkjxx limits(this);
        ExecHeld(Formkjxx, limits);
    });
}

void TFormkccxr::BitBtn7Click()
{
    runDialog([this] {
        TFormsrqcsj opening(this);
        opening.ini->click();
        // Each entry shows in the list and its totals at once.
        opening.afterSave = [this] { BitBtn1->click(); };
        ExecHeld(Formsrqcsj, opening);
    });
}

// After the query, the row with this iid becomes current. If it is gone or filtered out, the first
// row is used instead, and an empty list is left as it is.
void TFormkccxr::queryAt(qint64 iid)
{
    BitBtn1->click();
    if (hasRows() && !list().locate(QStringLiteral("iid"), iid))
        list().first();
}

// D must provide ini, Edit1 to Edit6 and afterSave. The quantity is read fresh from dd_kcb by iid,
// taking qcsl for the opening editor and kcsl for the current one. The other fields are copied
// from the list row. With no rows, no dialog opens.
template <class D>
void TFormkccxr::openRowDialog(D*& variable, bool opening)
{
    if (!hasRows())
        return;
    Query& q = list();
    const qint64 iid = q.field(QStringLiteral("iid")).asInteger();
    Query& stored = dbhouse->qcx;
    stored.reopen(QStringLiteral("select * from dd_kcb where iid= :iid "), {{QStringLiteral("iid"), iid}});
    const double quantity = stored.field(opening ? QStringLiteral("qcsl") : QStringLiteral("kcsl")).asFloat();
    stored.close();
    D dialog(this);
    dialog.ini->click();
    dialog.Edit1->setText(q.field(QStringLiteral("spbh")).asString());
    dialog.Edit2->setText(q.field(QStringLiteral("spmc")).asString());
    dialog.Edit3->setText(q.field(QStringLiteral("xhgg")).asString());
    dialog.Edit4->setText(q.field(QStringLiteral("dw")).asString());
    dialog.Edit5->setText(q.field(QStringLiteral("ckmc")).asString());
    dialog.Edit6->setText(formatFloatGeneral(quantity));
    dialog.afterSave = [this, iid] { queryAt(iid); };
    // The list comes back on the row it stood on, with fresh totals.
    try {
        ExecHeld(variable, dialog);
    } catch (...) {
        // Even if the dialog throws, the list returns to the same iid before the error goes on.
        queryAt(iid);
        throw;
    }
    queryAt(iid);
}

// The current-quantity editor is opened with kcsl.
void TFormkccxr::BitBtn8Click() { openRowDialog(Formxgkcsl, false); }

// The opening-stock editor is opened with qcsl.
void TFormkccxr::BitBtn9Click() { openRowDialog(Formqckcgl, true); }

void TFormkccxr::N1Click()
{
    if (!hasRows())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // If RemoveStockRow throws, BitBtn1 is not clicked, so the list still shows the row.
    RemoveStockRow(list().field(QStringLiteral("iid")).asInteger());
    BitBtn1->click();
}
