/*
 * The loan slip window. A search band holds the borrower, the period and the action buttons, above
 * a read-only grid on qjzcx. A two-panel status bar shows the record count and the total. A search
 * filters x_jzd by borrower prefix and optional date bounds through ListWithTotal. 新增 and 修改 open
 * the slip dialog with LoanSlipEdit telling it which. 删除 removes the current slip after a rights
 * check and confirmation, then searches again. Closing the window closes the shared query.
 */
#include "finance/jzddy.h"
#include "core/figures.h"
#include "finance/loanslips.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/rounding.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "windowkit/gridexport.h"
#include "core/sharedglobals.h"
#include "finance/financekit.h"
#include "finance/xzjzd.h"
#include "windowkit/heldmodal.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documentcore/entrycore.h"
#include "documents/listform.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormjzddy* Formjzddy = nullptr;

TFormjzddy::TFormjzddy(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formjzddy"));
    setWindowTitle(QStringLiteral("借支单管理"));
    auto* v = new QVBoxLayout(this);
    auto* band = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    // The band wraps onto more rows in a narrower window; a field stays
    // with its label and its ">>>".
    auto* h = new FlowLayout(band);
    auto edit = [band](const char* name, int width) {
        auto* e = named(new QLineEdit(band), name);
        e->setFixedWidth(width);
        return e;
    };
    const auto together = [h](std::initializer_list<QWidget*> widgets) {
        auto* group = new QHBoxLayout;
        for (QWidget* w : widgets)
            group->addWidget(w);
        h->addLayout(group);
    };
    Edit1 = edit("Edit1", 140);
    together({new QLabel(QStringLiteral("借款人"), band), Edit1});
    Edit2 = edit("Edit2", 96);
    Edit3 = edit("Edit3", 96);
    // After a pick, BitBtn7 moves the focus to Edit3; BitBtn8 has no next field, so its focus
    // stays put.
    BitBtn7 = DateButton(band, "BitBtn7", Edit2, Edit3);
    BitBtn8 = DateButton(band, "BitBtn8", Edit3);
    together({FieldLabelFor(Edit2, QStringLiteral("日期从"), band), Edit2, BitBtn7});
    together({FieldLabelFor(Edit3, QStringLiteral("到"), band), Edit3, BitBtn8});
    auto button = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), band), name);
        h->addWidget(b);
        return b;
    };
    BitBtn1 = button("BitBtn1", "查询");
    BitBtn2 = button("BitBtn2", "新增");
    BitBtn6 = button("BitBtn6", "修改");
    BitBtn3 = button("BitBtn3", "删除");
    BitBtn4 = button("BitBtn4", "导出Excel");
    BitBtn5 = button("BitBtn5", "返回");
    v->addWidget(band);

    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setGridReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setTitleSort(false);
    DBGrid1->setDataSource(&dbhouse->qjzcx_s);
    // A slip added or changed shows in the list at once.
    RefreshOnChange(this, QStringLiteral("x_jzd"), dbhouse->qjzcx);
    const std::pair<const char*, const char*> columns[] = {
        {"dwmc", "单位名称"}, {"je", "金额"}, {"jbr", "经办人"}, {"jkr", "借款人"}, {"drq", "日期"}};
    for (const auto& [field, title] : columns)
        DBGrid1->addColumn(QLatin1String(field), QString::fromUtf8(title), field == std::string_view("dwmc") ? 220 : 110);
    DBGrid1->columnsChanged();
    v->addWidget(DBGrid1, 1);
    sb1 = named(new QStatusBar(this), "sb1");
    sb1->setSizeGripEnabled(false);
    // Panel 0 shows the record count and panel 1 the total; panelText reads them back.
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(sb1);
        panels_[i]->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
        panels_[i]->setMinimumWidth(200);
        sb1->addWidget(panels_[i]);
    }
    v->addWidget(sb1);

    OnClick(BitBtn1, [this] { BitBtn1Click(); });
    OnClick(BitBtn2, [this] { BitBtn2Click(); });
    OnClick(BitBtn6, [this] { BitBtn6Click(); });
    OnClick(BitBtn3, [this] { BitBtn3Click(); });
    OnClick(BitBtn4, [this] { BitBtn4Click(); });
    OnClick(BitBtn5, [this] { close(); });
}

TFormjzddy::~TFormjzddy()
{
    // The global is cleared only when it points at this form, so a pointer to another form is left
    // alone.
    if (Formjzddy == this)
        Formjzddy = nullptr;
}

// Valid panels are 0 and 1.
QString TFormjzddy::panelText(int panel) const { return panels_[panel]->text(); }

// This is false both when the query is closed and when it has no rows. 修改, 删除 and 导出Excel then do
// nothing.
bool TFormjzddy::hasRows() const { return dbhouse->qjzcx.active() && !dbhouse->qjzcx.isEmpty(); }

void TFormjzddy::FormShow()
{
    Edit1->clear();
    // Each show resets the borrower to empty and the period to the last thirty days, then
    // searches.
    LastThirtyDays(Edit2, Edit3);
    // FormShow is no click, so it is guarded here: an error is shown and FormShow returns
    // normally.
    Guarded([this] { BitBtn1Click(); });
}

void TFormjzddy::BitBtn1Click()
{
    // When PeriodInOrder returns false, the search ends before any query is touched.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    Query& list = dbhouse->qjzcx;
    // The from text carries the first condition, so the period conditions that follow begin with
    // "and".
    ListWithTotal q(list, dbhouse->qsum, ShownAmountSum(QStringLiteral("je")), QStringLiteral("from x_jzd where jkr like :jkr "));
    // The borrower is a prefix. An empty Edit1 gives "%", which matches every borrower with a
    // value.
    q.bind(QString(), QStringLiteral("jkr"), Edit1->text() + QLatin1Char('%'));
    q.period(QStringLiteral("drq"), Edit2, Edit3);
    const double total = q.open(QStringLiteral(" order by drq "));
    // recordCount is read from the list, which stays open; the sum query is already closed.
    panels_[0]->setText(QStringLiteral("总记录数：%1").arg(list.recordCount()));
    panels_[1]->setText(QStringLiteral("总金额：") + ShownAmount(total));
}

void TFormjzddy::BitBtn2Click()
{
    LoanSlipEdit = false;
    TFormxzjzd dialog(this);
    // Edit6 is not cleared because it gets a new slip number below.
    for (QLineEdit* e : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5})
        e->clear();
    dialog.Edit4->setText(Global->strjbr9);
    dialog.Edit6->setText(NewLoanSlipNo());
    ExecHeld(Formxzjzd, dialog);
}

void TFormjzddy::BitBtn6Click()
{
    if (!hasRows())
        return;
    LoanSlipEdit = true;
    Query& q = dbhouse->qjzcx;
    TFormxzjzd dialog(this);
    dialog.Edit1->setText(q.field(QStringLiteral("dwmc")).asString());
    dialog.Edit2->setText(q.field(QStringLiteral("je")).asString());
    // The words are built from the je text that the query returns.
    dialog.Edit3->setText(MoneyInWords(dialog.Edit2->text()));
    dialog.Edit4->setText(q.field(QStringLiteral("jbr")).asString());
    dialog.Edit5->setText(q.field(QStringLiteral("jkr")).asString());
    dialog.Edit6->setText(q.field(QStringLiteral("djh")).asString());
    // The date goes to the dialog through setSlipDate, not into a line edit.
    dialog.setSlipDate(q.field(QStringLiteral("drq")).asDate());
    ExecHeld(Formxzjzd, dialog);
}

void TFormjzddy::BitBtn3Click()
{
    if (!hasRows())
        return;
    // Only deleting needs the 新增修改 right here; adding and changing are not checked in this form.
    if (!OperatorRights.contains(QStringLiteral("新增修改"))) {
        Msg::show(QStringLiteral("您没有此操作权限,请和管理员联系！"));
        return;
    }
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除此条记录吗？")))
        return;
    DeleteLoanSlip(dbhouse->qjzcx.field(QStringLiteral("iid")).asInteger());
    // The slip is deleted by the current row's iid, then the search runs again with the same
    // conditions, so the count and total follow.
    BitBtn1Click();
}

void TFormjzddy::BitBtn4Click()
{
    if (hasRows())
        ExportGridOle(DBGrid1);
}

void TFormjzddy::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // qjzcx is closed after the base handler runs; the next FormShow searches again.
    dbhouse->qjzcx.close();
}
