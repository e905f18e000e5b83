/*
 * Lists stock counts from dd_ckpdb, filtered by product text, date range and warehouse.
 * BitBtn1Click rebuilds and opens qpdcx; the first show fills the default filters and runs that
 * query. New counts are entered in the count-entry window, and deletion goes through
 * DeleteStockCount after a confirmation. Changes to dd_ckpdb refresh the list, and every way of
 * ending the dialog closes qpdcx.
 */
#include "stockcontrol/ckpdgl.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "windowkit/datekeys.h"
#include "windowkit/gridexport.h"
#include "windowkit/heldmodal.h"
#include "documents/listform.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "stockcontrol/stockform.h"
#include "stockcontrol/warehousebox.h"
#include "stockcontrol/xzpd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormckpdgl* Formckpdgl = nullptr;

TFormckpdgl::TFormckpdgl(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formckpdgl"));
    setWindowTitle(QStringLiteral("仓库盘点管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    SearchBand band(this);
    Edit1 = band.edit("Edit1", "商品编号或名称", 130);
    Edit2 = band.edit("Edit2", "盘点日期从", 90);
    Edit3 = band.edit("Edit3", "到", 90);
    // Both date boxes take the shared date keys.
    for (QLineEdit* e : {Edit2, Edit3})
        InstallDateKeys(e);
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    // The warehouse combo is editable, so a name can also be typed in.
    ComboBox2->setEditable(true);
    ComboBox2->setMinimumWidth(110);
    band.add(ComboBox2, "仓库名称");
    BitBtn1 = band.button("BitBtn1", "查询");
    BitBtn2 = band.button("BitBtn2", "盘点数据新增");
    BitBtn3 = band.button("BitBtn3", "删除盘点记录");
    BitBtn7 = band.button("BitBtn7", "导出Excel");
    BitBtn4 = band.button("BitBtn4", "返回");
    band.finish();

    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setDataSource(&dbhouse->qpdcx_s);
    // A count recorded or deleted shows in the list at once.
    RefreshOnChange(this, QStringLiteral("dd_ckpdb"), dbhouse->qpdcx);
    DBGrid2->setGridReadOnly(true);
    DBGrid2->setRowSelect(true);
    DBGrid2->setShowSerialNo(true);
    DBGrid2->setTitleSort(true);
    // Field, title and width of each grid column, added in this order.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"spbh", "商品编号", 100}, {"spmc", "商品名称", 150}, {"xhgg", "型号规格", 110},
                   {"ckmc", "仓库名称", 90},  {"dw", "单位", 50},        {"kcsl", "库存数量", 80},
                   {"pdsl", "盘点数量", 80},  {"yksl", "盈亏数量", 80},  {"drq", "日期", 90},
                   {"czy", "操作员", 80},     {"bzsm", "备注", 150}};
    for (const auto& c : columns)
        DBGrid2->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // Called once, after every column has been added.
    DBGrid2->columnsChanged();

    auto* v = new QVBoxLayout(this);
    v->addWidget(band.group());
    v->addWidget(DBGrid2, 1);
    resize(1180, 600);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormckpdgl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormckpdgl::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormckpdgl::BitBtn3Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormckpdgl::BitBtn7Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    // Tab order follows the reading order of the widgets.
    TabInReadingOrder(this);
}

void TFormckpdgl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs only on the first show, so showing the dialog again keeps the filters the user
    // set.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormckpdgl::done(int r)
{
    // QDialog routes accept, reject and close through done, so qpdcx is closed whichever way the
    // dialog ends.
    dbhouse->qpdcx.close();
    QDialog::done(r);
}

void TFormckpdgl::FormShow()
{
    Edit1->clear();
    // Both bounds default to today, so the first query lists only today's counts.
    Edit2->setText(DateText::today());
    Edit3->setText(DateText::today());
    FillWarehouseChoicesAtBranch(ComboBox2);
    // Runs the query with these defaults through the same handler the button uses.
    BitBtn1->click();
}

void TFormckpdgl::BitBtn1Click()
{
    // An out-of-order period stops here, before the query is touched.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    Query& q = dbhouse->qpdcx;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_ckpdb where (spbh like :spbh or  spmc like :spmc or xhgg like :xhgg ) "));
    // The same prefix pattern is bound to all three parameters. For example, "AB" becomes "AB%"
    // and matches a number, name or model starting with AB; an empty box gives "%", which in SQL
    // matches any non-null value.
    for (const char* p : {"spbh", "spmc", "xhgg"})
        q.param(QLatin1String(p)) = Edit1->text() + QLatin1Char('%');
    // Each date bound is added only when its box has text, so an empty box leaves that side of the
    // period open.
    if (!Edit2->text().isEmpty()) {
        q.sql().add(QStringLiteral(" and drq>= :rq0 "));
        q.param(QStringLiteral("rq0")) = FilterValue(Edit2->text(), FilterMatch::Date);
    }
    if (!Edit3->text().isEmpty()) {
        q.sql().add(QStringLiteral(" and drq<= :rq1 "));
        q.param(QStringLiteral("rq1")) = FilterValue(Edit3->text(), FilterMatch::Date);
    }
    // An empty warehouse box, as "所有", lists every warehouse.
    if (!ComboBox2->currentText().isEmpty() && ComboBox2->currentText() != AllChoice) {
        q.sql().add(QStringLiteral(" and ckmc= :ckmc "));
        q.param(QStringLiteral("ckmc")) = ComboBox2->currentText();
    }
    q.sql().add(QStringLiteral(" order by iid "));
    q.open();
}

void TFormckpdgl::BitBtn2Click()
{
    // The entry window is built on the stack, and its ini button is clicked to start a fresh
    // record before ExecHeld runs it with the global Formxzpd.
    TFormxzpd entry(this);
    entry.ini->click();
    ExecHeld(Formxzpd, entry);
}

void TFormckpdgl::BitBtn3Click()
{
    Query& q = dbhouse->qpdcx;
    // With no open query or no rows there is nothing to delete, and no prompt appears.
    if (!q.active() || q.isEmpty())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定删除此条盘点记录吗？")))
        return;
    // Deletes by the iid of the grid's current row.
    DeleteStockCount(q.field(QStringLiteral("iid")).asInteger());
}

// Exports qpdcx as the grid shows it.
void TFormckpdgl::BitBtn7Click() { ExportGridEhXls(&dbhouse->qpdcx, DBGrid2); }
