/*
 * Sets the upper and lower limits of stock rows held in dbhouse->qkcr, shown through qkcr_s in a
 * grid where the 选择 tick is the only column the user can edit. A tick is written to its row as
 * soon as it changes, either by a cell edit or for every loaded row by 全选. The setting buttons
 * collect row ids with their quantities, ask the limits through askLimits in a TFormkjts, hand the
 * rows to SetRowLimits and refresh the query so the new limits and state colours show. 查询 clears
 * all ticks before it reloads dd_kcb, and the first show runs 查询 once.
 */
#include "stockcontrol/kjxx.h"
#include "core/dbhouse.h"
#include "windowkit/heldmodal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "stockcontrol/kjts.h"
#include "stockcontrol/stockform.h"
#include "stockcontrol/stockstates.h"
#include "documentcore/entrycore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormkjxx* Formkjxx = nullptr;

namespace {
// Wraps a Latin-1 field name as a QString for the query and grid calls below.
QString field(const char* name) { return QLatin1String(name); }
}

TFormkjxx::TFormkjxx(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formkjxx"));
    setWindowTitle(QStringLiteral("库存上下线设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    SearchBand band(this);
    Edit1 = band.edit("Edit1", "商品编号或名称或型号", 180);
    BitBtn1 = band.button("BitBtn1", "查询");
    BitBtn2 = band.button("BitBtn2", "单个设置库存上下限");
    BitBtn3 = band.button("BitBtn3", "批量设置库存上下限");
    BitBtn4 = band.button("BitBtn4", "返回");
    CheckBox1 = named(new QCheckBox(QStringLiteral("全选"), this), "CheckBox1");
    band.add(CheckBox1, nullptr);
    band.finish();

    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setDataSource(&dbhouse->qkcr_s);
    DBGrid1->setRowSelect(true);
    DBGrid1->setShowSerialNo(true);
    DBGrid1->setTitleSort(true);
    DBGrid1->setEnterAsTab(true);
    DBGrid1->setFindDialog(true);
    DBGrid1->setRowColor(StockStateColor);
    // A tick edit is stored at once for this row's iid in qkcr, the query behind qkcr_s. Then only
    // this row is reloaded, so the grid shows the stored value without moving the current row.
    DBGrid1->setCellChange([](int row, const QString&, const QVariant& on) {
        Query& q = dbhouse->qkcr;
        TickStockRows({q.value(row, q.fieldIndex(field("iid"))).toLongLong()}, on.toBool());
        q.reloadRow(row);
    });
    GridColumn& tick = DBGrid1->addColumn(field("sfxz"), QStringLiteral("选择"), 55);
    tick.checkbox = true;
    tick.alignment = Qt::AlignCenter;
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"spbh", "商品编号", 161}, {"spmc", "商品名称", 167}, {"xhgg", "型号规格", 180},
                   {"dw", "单位", 41},         {"kcsl", "库存数量", 90},  {"sx", "上限(单个)", 73},
                   {"xx", "下限(单个)", 69},   {"sxz", "上限(整箱)", 68}, {"xxz", "下限(整箱)", 68}};
    for (const auto& c : columns) {
        GridColumn& g = DBGrid1->addColumn(field(c.field), QString::fromUtf8(c.title), c.width);
        g.readOnly = true;  // only the tick is the operator's to change
    }
    DBGrid1->columnsChanged();

    auto* v = new QVBoxLayout(this);
    v->addWidget(band.group());
    v->addWidget(DBGrid1, 1);
    resize(1080, 600);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormkjxx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormkjxx::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormkjxx::BitBtn3Click);
    // 返回 closes the dialog directly; no slot of this class runs.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormkjxx::CheckBox1Click);
    TabInReadingOrder(this);
}

void TFormkjxx::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // shown_ keeps FormShow to the first show, so the dialog shown again keeps its search and
    // ticks.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Clicking the button runs the same search as 查询, with whatever Edit1 holds at that moment.
void TFormkjxx::FormShow() { BitBtn1->click(); }

// True only for an open query with at least one row. Every action that reads the current row or
// walks the rows checks this first.
bool TFormkjxx::hasRows() const { return dbhouse->qkcr.active() && !dbhouse->qkcr.isEmpty(); }

void TFormkjxx::BitBtn1Click()
{
    // 全选 goes off without walking the rows: the search clears every tick
    // anyway, and so runs also when no row is loaded.
    CheckBox1->setChecked(false);
    // The ticks are cleared in the table before the reopen, so the reloaded rows come back
    // unticked.
    ClearAllStockTicks();
    const QString text = Edit1->text();
    // The name and the model match anywhere in the text, but the code matches only from its start.
    // For example, text "12" finds spbh "1203" but not "A12", while spmc "X12Y" is found. An empty
    // Edit1 gives patterns of "%" alone, which lists every row.
    dbhouse->qkcr.reopen(QStringLiteral("select * from dd_kcb where spmc like :spmc or xhgg like :xhgg or spbh like :spbh "
                               "order by spbh,spmc,xhgg "),
                {{field("spmc"), QLatin1Char('%') + text + QLatin1Char('%')},
                 {field("xhgg"), QLatin1Char('%') + text + QLatin1Char('%')},
                 {field("spbh"), text + QLatin1Char('%')}});
}

void TFormkjxx::CheckBox1Click()
{
    if (!hasRows())
        return;
    Query& q = dbhouse->qkcr;
    std::vector<qint64> rows;
    // The column index is looked up once, and every loaded row is collected, not only the rows on
    // screen.
    const int iid = q.fieldIndex(field("iid"));
    for (int r = 0; r < q.recordCount(); ++r)
        rows.push_back(q.value(r, iid).toLongLong());
    // One call ticks or unticks all rows. The refresh and first then show the stored ticks from
    // the top row.
    TickStockRows(rows, CheckBox1->isChecked());
    q.refresh();
    q.first();
}

bool TFormkjxx::askLimits(double& sx, double& xx)
{
    Query& q = dbhouse->qkcr;
    TFormkjts limits(this);
    // The prompt starts from the limits of the current qkcr row.
    limits.Edit1->setText(q.field(field("sx")).asString());
    limits.Edit2->setText(q.field(field("xx")).asString());
    // Any result other than 6, such as 取消 or closing the prompt, ends the request with nothing
    // changed.
    if (ExecHeld(Formkjts, limits) != 6)
        return false;
    // The upper limit is checked before the lower one, and the first empty one stops the request
    // with its own message.
    for (const auto& [edit, what] : {std::pair{limits.Edit1, "库存上限"}, std::pair{limits.Edit2, "库存下限"}})
        if (edit->text().trimmed().isEmpty()) {
            Msg::show(QStringLiteral("%1不能为空！").arg(QString::fromUtf8(what)));
            return false;
        }
    sx = TypedQuantity(limits.Edit1->text(), QStringLiteral("库存上限"));
    xx = TypedQuantity(limits.Edit2->text(), QStringLiteral("库存下限"));
    // Limits count pieces on the shelf: none is below zero, and the lower
    // one never passes the upper one, or every quantity would read wrong.
    if (sx < 0 || xx < 0) {
        Msg::show(QStringLiteral("库存上下限不能为负数！"));
        return false;
    }
    // Equal limits pass. For example, upper 10 with lower 10 is accepted, while upper 5 with lower
    // 8 is refused.
    if (xx > sx) {
        Msg::show(QStringLiteral("库存下限不能大于库存上限！"));
        return false;
    }
    return true;
}

void TFormkjxx::BitBtn2Click()
{
    if (!hasRows())
        return;
    Query& q = dbhouse->qkcr;
    // Only the current row counts here: when that row is not ticked, ticks on other rows do not
    // help.
    if (!q.field(field("sfxz")).asBoolean()) {
        Msg::show(QStringLiteral("请先钩选一条记录！"));
        return;
    }
    double sx = 0, xx = 0;
    if (!askLimits(sx, xx))
        return;
    // A list of one row is passed, with the row's quantity, so its state can be set against the
    // new limits.
    SetRowLimits({{q.field(field("iid")).asInteger(), q.field(field("kcsl")).asFloat()}}, sx, xx);
    // The refresh makes the grid show the new limits and the colour of the new state.
    q.refresh();
}

void TFormkjxx::BitBtn3Click()
{
    if (!hasRows())
        return;
    Query& q = dbhouse->qkcr;
    std::vector<LimitedRow> ticked;
    const int iid = q.fieldIndex(field("iid")), kcsl = q.fieldIndex(field("kcsl")), sfxz = q.fieldIndex(field("sfxz"));
    // Ticks are read from every loaded row, in query order, with each row's quantity for its new
    // state.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, sfxz).toBool())
            ticked.push_back({q.value(r, iid).toLongLong(), q.value(r, kcsl).toDouble()});
    // With no ticked row the message appears and no limits are asked.
    if (ticked.empty()) {
        Msg::show(QStringLiteral("至少要钩选一条记录！"));
        return;
    }
    double sx = 0, xx = 0;
    // The prompt still starts from the current row's limits, even when that row is not one of the
    // ticked ones.
    if (!askLimits(sx, xx))
        return;
    SetRowLimits(ticked, sx, xx);
    q.refresh();
}
