/*
 * Defines the goods picker over qspcx. Ticks live in the goods table: storeTicks writes them by
 * iid, 查询 clears them, and PickTickedGoods counts them after the modal picker closes. A press on
 * the grid shows the stock of the goods' first stock row. A cell click then starts a 50 ms
 * single-shot timer whose handler replaces that figure with the main-warehouse stock.
 * PickTickedGoods always closes q, counts ticks across the whole table, and calls `take` for each
 * ticked row of q.
 */
#include "masterdata/dcspmlq.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "masterdata/categorytree.h"
#include "masterdata/data/masterrows.h"
#include "ledger/stock.h"
#include "windowkit/heldmodal.h"
#include "masterdata/xzsp.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/treeview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

TFormdcspmlq* Formdcspmlq = nullptr;

namespace {
// The code is matched as a prefix and the other three columns anywhere, per the two lists in
// goodsSearch.
const QString GoodsSearchSql = QStringLiteral(
    "select * from dd_spmcb where spbh like :spbh or spmc like :spmc or pyzjh like :pyzjh or xhgg like :xhgg  "
    "order by spbh,spmc ");

SearchColumns goodsSearch()
{
    return {GoodsSearchSql, {QStringLiteral("spbh")},
            {QStringLiteral("spmc"), QStringLiteral("pyzjh"), QStringLiteral("xhgg")}};
}

CategoryPickerLayout goodsPicker()
{
    CategoryPickerLayout s;
    s.picker.objectName = "Formdcspmlq";
    s.picker.caption = QStringLiteral("商品资料查询");
    s.picker.source = &dbhouse->qspcx_s;
    // The whole-box flag sfzx is a hidden checkbox column with no title sort.
    GridColumn wholeBox = GridColumn{"sfzx", "整箱", 40};
    wholeBox.checkbox = true;
    wholeBox.visible = false;
    wholeBox.titleSort = false;
    s.picker.columns = {wholeBox,
                        GridColumn{"spbh", "商品编号", 90},
                        GridColumn{"spmc", "商品名称", 170},
                        GridColumn{"xhgg", "型号规格 ", 110},
                        GridColumn{"dw", "单位", 50},
                        GridColumn{"jhdj", "单个进货价", 80},
                        GridColumn{"xsdj", "单个销售价", 80},
                        GridColumn{"bzsm", "备注说明", 120}};
    s.picker.chooseName = "BitBtn5";
    s.picker.cancelName = "BitBtn6";
    s.picker.tickField = QStringLiteral("sfxz");
    s.picker.selectAllName = "cb1";
    // Each ticked grid row is turned into its iid, and SetGoodsMarks stores the mark in dd_spmcb.
    // That is why a tick outlives a tree click that reloads q.
    s.picker.storeTicks = [](Query& q, const std::vector<int>& rows, const QString& field, bool on) {
        std::vector<qint64> iids;
        const int iid = q.fieldIndex(QStringLiteral("iid"));
        for (int r : rows)
            iids.push_back(q.value(r, iid).toLongLong());
        SetGoodsMarks(iids, field, on);
    };
    s.kind = &GoodsMaster;
    s.searchLabel = QStringLiteral("输入商品编号名称或助记符");
    s.search = goodsSearch();
    s.searchName = "BitBtn7";
    s.newName = "BitBtn4";
    s.modifyName = "BitBtn1";
    s.expandName = "BitBtn8";
    s.collapseName = "BitBtn3";
    s.noCategoryForNew = QStringLiteral("请先选择一个类别(到本窗体左边的树形列表中选择 )");
    return s;
}

// A context menu whose entries have no action here.
void inertMenu(QWidget* owner, QWidget* on, const char* name, const std::vector<std::pair<const char*, const char*>>& items)
{
    // Every action is disabled, so the menu only shows its entries.
    auto* menu = named(new QMenu(owner), name);
    for (const auto& [itemName, caption] : items) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(itemName));
        a->setEnabled(false);
    }
    // The widget emits customContextMenuRequested only under CustomContextMenu. The point is then
    // mapped to screen coordinates for popup.
    on->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(on, &QWidget::customContextMenuRequested, menu,
                     [menu, on](const QPoint& p) { menu->popup(on->mapToGlobal(p)); });
}

// 'g' with 15 significant digits drops trailing zeros, so 3.0 shows "3" and 12.5 shows "12.5".
QString numberText(double v) { return QString::number(v, 'g', 15); }
} // namespace

TFormdcspmlq::TFormdcspmlq(QWidget* owner) : TCategoryPicker(goodsPicker(), owner)
{
    Label6 = named(new QLabel(QStringLiteral("主仓库存数量"), this), "Label6");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setFixedWidth(90);
    BitBtn2 = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn2");
    BitBtn2->hide();
    connect(BitBtn2, &QPushButton::clicked, this, &TPickerDialog::CancelClick);
    // After the command buttons, before the stretch and the tree buttons.
    const int at = topRow()->indexOf(modifyButton) + 1;
    topRow()->insertWidget(at, BitBtn2);
    topRow()->insertWidget(at + 1, Label6);
    topRow()->insertWidget(at + 2, Edit2);

    // Being single-shot, a cell click gives exactly one delayed refresh, so the main-warehouse
    // figure replaces the one dbgrid3MouseDown shows on the press.
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(50);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFormdcspmlq::Timer1Timer);
    connect(dbgrid3, &QAbstractItemView::pressed, this, &TFormdcspmlq::dbgrid3MouseDown);
    connect(dbgrid3, &DbGrid::cellClick, this, &TFormdcspmlq::dbgrid3CellClick);

    tree()->view()->setToolTip(QStringLiteral("鼠标右键有新增修改功能"));
    inertMenu(this, tree()->view()->viewport(), "PopupMenu1",
              {{"N4", "新增同级类别"}, {"N5", "新增下一级类别"}, {"N2", "删除类别"}});
    inertMenu(this, dbgrid3->viewport(), "PopupMenu2", {{"N3", "删除一条客户"}});
    resize(1000, 580);
}

void TFormdcspmlq::setColumnVisible(int index, bool visible)
{
    // An index outside the defined columns is ignored. columnsChanged makes the grid take up the
    // new visibility.
    if (index < 0 || index >= dbgrid3->columnCountDefined())
        return;
    dbgrid3->column(index).visible = visible;
    dbgrid3->columnsChanged();
}

void TFormdcspmlq::FormShow()
{
    TCategoryPicker::FormShow();
    // The stock figure is shown only while PurchaseDocKind is 申请单.
    const bool request = PurchaseDocKind == QStringLiteral("申请单");
    Label6->setVisible(request);
    Edit2->setVisible(request);
}

TMasterEditor* TFormdcspmlq::createEditor() { return new TFormxzsp(this); }

void TFormdcspmlq::SearchClick()
{
    // Select-all is unticked through its own handler before every stored tick is cleared, so the
    // box does not stay checked over unticked rows.
    if (selectAll->isChecked()) {
        selectAll->setChecked(false);
        SelectAllClick();
    }
    ClearGoodsTicks();
    TCategoryPicker::SearchClick();
}


void TFormdcspmlq::showStock(double pieces) { Edit2->setText(numberText(pieces)); }

// The goods row the grid stands on; nullptr when the grid shows none.
Query* TFormdcspmlq::currentGoods()
{
    // A missing, closed or empty query all give nullptr, so the stock handlers do nothing.
    Query* q = query();
    if (!q || !q->active() || q->isEmpty())
        return nullptr;
    return q;
}

double TFormdcspmlq::storedStock(const QString& spbh, const std::optional<QString>& ckmc)
{
    // Without a warehouse, the figure is the kcsl of the first dd_kcb row returned for the code,
    // read through the shared qcx, which is closed again.
    if (ckmc)
        return StockOf(spbh, *ckmc);
    Query& s = dbhouse->qcx.reopen(QStringLiteral("select kcsl from dd_kcb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
    const double pieces = s.isEmpty() ? 0 : s.field(QStringLiteral("kcsl")).asFloat();
    s.close();
    return pieces;
}

void TFormdcspmlq::dbgrid3MouseDown()
{
    Query* q = currentGoods();
    if (!q)
        return;
    const double pieces = storedStock(q->field(QStringLiteral("spbh")).asString());
    // For whole-box goods the figure is converted to boxes. For example, 25 pieces at 12 per box
    // gives 2.083…, which RoundDec rounds to 0 places. A zxs of 0 or less shows 0.
    if (q->field(QStringLiteral("sfzx")).asBoolean()) {
        // Whole boxes; goods without pieces per box have none.
        const qint64 perBox = q->field(QStringLiteral("zxs")).asInteger();
        showStock(perBox > 0 ? RoundDec(pieces / double(perBox), 0) : 0);
    } else {
        showStock(pieces);
    }
}

void TFormdcspmlq::dbgrid3CellClick() { Timer1->start(); }

void TFormdcspmlq::Timer1Timer()
{
    Timer1->stop();
    // The grid may have been emptied in the 50 ms, hence the fresh row check.
    if (Query* q = currentGoods())
        showStock(storedStock(q->field(QStringLiteral("spbh")).asString(), MainWarehouse));
}

void OpenGoodsSearch(Query& q, const QString& text) { goodsSearch().run(q, text); }

PickOutcome PickTickedGoods(QWidget* owner, Query& q, const GoodsPickOptions& options,
                            const std::function<void(Query& row, int ticked)>& take)
{
    // The guard closes q on every return path, including the early NoRow and Cancelled ones.
    struct CloseQuery {
        Query& q;
        ~CloseQuery() { q.close(); }
    } closer{q};
    if (!options.alwaysOpen && (!q.active() || q.isEmpty()))
        return PickOutcome::NoRow;
    {
        // The picker lives only in this block, so it is destroyed before the tick count. Any
        // result other than 6 is a cancel.
        TFormdcspmlq picker(owner);
        if (options.prepare)
            options.prepare(picker);
        if (ExecHeld(Formdcspmlq, picker) != 6)
            return PickOutcome::Cancelled;
    }
    // The count is taken over dd_spmcb, not q, so ticks in categories the picker no longer shows
    // are counted too.
    Query& count = dbhouse->qcx.reopen(QStringLiteral("select count(*) as expr1001 from dd_spmcb where sfxz= :t0 "),
                                       {{QStringLiteral("t0"), true}});
    const int ticked = int(count.field(QStringLiteral("expr1001")).asInteger());
    count.close();
    if (ticked == 0) {
        Msg::show(QStringLiteral("至少要钩先一条记录！"));
        return PickOutcome::NothingTicked;
    }
    int taken = 0;
    // For example, with two ticked rows both in q, take runs twice, each time with ticked = 2.
    if (q.active()) {
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRow(r);
            if (q.field(QStringLiteral("sfxz")).asBoolean()) {
                take(q, ticked);
                ++taken;
            }
        }
    }
    if (taken == 0 && ticked == 1) {
        // The one tick lies in rows the picker no longer shows (another
        // category, before a tree click): the user chose it all the same.
        q.reopen(QStringLiteral("select * from dd_spmcb where sfxz= :t0 "), {{QStringLiteral("t0"), true}});
        if (!q.isEmpty())
            take(q, ticked);
    }
    return PickOutcome::Picked;
}
