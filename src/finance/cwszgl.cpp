/*
 * The income and expense book: one routine builds both tab pages, each with a name filter, a month
 * or year period, buttons and a grid, and listOf ties a page to dbhouse->qsrcx (income) or qzccx
 * (expense). Querying a page closes that list, stores its conditions in listed_ and shows totals
 * read again from the books. Turning to the other tab closes the list of the page left and queries
 * the page shown. Adding and deleting re-run the page's query, and any change to dd_hkb recomputes
 * the status-bar totals.
 */
#include "finance/cwszgl.h"
#include "platform/db/figuretotal.h"
#include "core/figures.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "finance/financekit.h"
#include "documents/listform.h"
#include "finance/xzsr.h"
#include "finance/xzzc.h"
#include "ledger/settlement.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TFormcwszgl* Formcwszgl = nullptr;

namespace {

// Component names of the two pages' controls: income, expense.
struct PageNames {
    // Object names of one page's widgets, then the name label, the three button captions and the
    // red hint; kIncome and kExpense fill them in this order.
    const char *name, *byMonth, *byYear, *from, *fromPicker, *to, *toPicker;
    const char *query, *add, *change, *remove, *exportXls, *back, *reprint, *design, *hint, *grid;
    const char *nameLabel, *addCaption, *changeCaption, *removeCaption, *hintText;
};

// Entries are positional: each string lands in the PageNames field at its place, so inserting one
// shifts every later name and caption.
const PageNames kIncome{"Edit1", "rbsr1", "rbsr2", "Edit2", "BitBtn7", "Edit3", "BitBtn8", "BitBtn1", "BitBtn2",
                        "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn17", "BitBtn19", "Label7", "DBGridEh2",
                        "客户编号或名称", "新增收入", "修改收入", "删除收入",
                        "提示：如果在应收款管理那里输入了收款金额，那么收入管理这里就不用再录入了！"};
const PageNames kExpense{"Edit4", "rbzc1", "rbzc2", "Edit5", "BitBtn9", "Edit6", "BitBtn10", "BitBtn11", "BitBtn12",
                         "BitBtn13", "BitBtn14", "BitBtn15", "BitBtn16", "BitBtn18", "BitBtn20", "Label8", "DBGridEh1",
                         "供应商编号或名称", "新增支出", "修改支出", "删除支出",
                         "提示：如果在应付款管理那里输入了付款金额，那么支出管理这里就不用再录入了！"};

struct ColumnDef {
    const char* field;
    const char* incomeTitle;
    const char* expenseTitle;
    int incomeWidth, expenseWidth;
};
// One row per grid column: the field is shared, while the title and width depend on the page, e.g.
// khmc is 客户名称 at 144 on income and 供应商名称 at 146 on expense.
const ColumnDef kColumns[] = {
    {"zddh", "自动编号", "自动编号", 132, 132}, {"qkdh", "出库单号", "入库单号", 128, 128},
    {"khbh", "客户编号", "供应商编号", 90, 90},  {"khmc", "客户名称", "供应商名称", 144, 146},
    {"zy", "摘要", "摘要", 158, 128},            {"hkje", "收款金额", "付款金额", 101, 101},
    {"djrq", "日期", "日期", 90, 90},            {"bzsm", "备注", "备注", 133, 133},
    {"sgdh", "手工单号", "手工单号", 122, 94},
};

} // namespace

TFormcwszgl::TFormcwszgl(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formcwszgl"));
    setWindowTitle(QStringLiteral("财务收支管理"));
    // income must be set before buildPage, which reads it to choose names, data source, titles,
    // widths and voucher kind.
    income.income = true;
    expense.income = false;
    auto* v = new QVBoxLayout(this);
    pgg1 = named(new QTabWidget(this), "pgg1");
    pgg1->addTab(buildPage(income), QStringLiteral("收入管理"));
    pgg1->addTab(buildPage(expense), QStringLiteral("支出管理"));
    v->addWidget(pgg1, 1);
    sb1 = named(new QStatusBar(this), "sb1");
    sb1->setSizeGripEnabled(false);
    // Six panels in caption and value pairs; showTotals writes the values to 1 (income), 3
    // (expense) and 5 (balance).
    const char* captions[6] = {"合计收入", "", "合计支出", "", "结余金额", ""};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(QString::fromUtf8(captions[i]), sb1);
        panels_[i]->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
        panels_[i]->setMinimumWidth(110);
        // Only the caption panels at even indexes get the raised frame and centring.
        if (i % 2 == 0) {
            panels_[i]->setAlignment(Qt::AlignCenter);
            panels_[i]->setFrameShape(QFrame::Panel);
            panels_[i]->setFrameShadow(QFrame::Raised);
        }
        sb1->addWidget(panels_[i]);
    }
    v->addWidget(sb1);
    // Page 0 is income; the page left has its list closed before the shown page is queried.
    connect(pgg1, &QTabWidget::currentChanged, this, [this](int page) {
        Guarded([this, page] {
            Page& shown = page == 0 ? income : expense;
            listOf(page == 0 ? expense : income).close();
            runQuery(shown);
        });
    });
    // Money recorded, changed or deleted anywhere shows in the page's list
    // at once, and in the totals of what it lists.
    for (const Page* p : {&income, &expense})
        RefreshOnChange(this, QStringLiteral("dd_hkb"), listOf(*p));
    // The totals come from PaymentsTotal, not from the open list, so they are recomputed here on
    // each dd_hkb change as well.
    connect(&Changes::hub(), &Changes::changed, this, [this](const Change& c) {
        if (c.table == QLatin1String("dd_hkb"))
            Guarded([this] { showTotals(); });
    });
}

TFormcwszgl::~TFormcwszgl()
{
    // The global is cleared only when it still names this window, so another window registered
    // there is left alone.
    if (Formcwszgl == this)
        Formcwszgl = nullptr;
}

QWidget* TFormcwszgl::buildPage(Page& p)
{
    const PageNames& n = p.income ? kIncome : kExpense;
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(p.income ? "TabSheet1" : "TabSheet2"));
    auto* v = new QVBoxLayout(page);
    auto* band = named(new QGroupBox(QStringLiteral("查询条件"), page), p.income ? "GroupBox1" : "GroupBox3");
    auto* bandRows = new QVBoxLayout(band);
    auto* row = new QHBoxLayout;
    bandRows->addLayout(row);
    row->addWidget(new QLabel(QString::fromUtf8(n.nameLabel), band));
    p.name = named(new QLineEdit(band), n.name);
    p.name->setFixedWidth(150);
    row->addWidget(p.name);

    auto* dates = named(new QGroupBox(QStringLiteral("日期段选择"), band), p.income ? "GroupBox2" : "GroupBox4");
    auto* d = new QHBoxLayout(dates);
    p.byMonth = named(new QRadioButton(QStringLiteral("按月"), dates), n.byMonth);
    p.byYear = named(new QRadioButton(QStringLiteral("按年"), dates), n.byYear);
    p.byMonth->setChecked(true);
    d->addWidget(p.byMonth);
    d->addWidget(p.byYear);
    p.from = named(new QLineEdit(dates), n.from);
    p.to = named(new QLineEdit(dates), n.to);
    d->addWidget(FieldLabelFor(p.from, QStringLiteral("日期从"), dates));
    p.from->setFixedWidth(96);
    d->addWidget(p.from);
    d->addWidget(FieldLabelFor(p.to, QStringLiteral("到"), dates));
    p.to->setFixedWidth(96);
    // The from picker gets both fields and the to picker only its own; insertWidget places the
    // from picker right after p.from, which was laid out before the picker existed.
    p.fromPicker = DateButton(dates, n.fromPicker, p.from, p.to);
    d->insertWidget(d->indexOf(p.from) + 1, p.fromPicker);
    d->addWidget(p.to);
    p.toPicker = DateButton(dates, n.toPicker, p.to);
    d->addWidget(p.toPicker);
    row->addWidget(dates);
    row->addStretch(1);

    auto* buttons = new QHBoxLayout;
    bandRows->addLayout(buttons);
    auto button = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), band), name);
        buttons->addWidget(b);
        return b;
    };
    p.query = button(n.query, "查询统计");
    p.add = button(n.add, n.addCaption);
    p.change = button(n.change, n.changeCaption);
    p.change->hide();
    p.remove = button(n.remove, n.removeCaption);
    p.exportXls = button(n.exportXls, "导出Excel");
    p.reprint = button(n.reprint, "重打印");
    p.design = button(n.design, "报表设计");
    p.back = button(n.back, "返回");
    buttons->addStretch(1);
    auto* hint = named(new QLabel(QString::fromUtf8(n.hintText), band), n.hint);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    bandRows->addWidget(hint);
    // Only the income page gets these two extra red hints under the band.
    if (p.income) {
        for (auto [name, text] : {std::pair{"Label114", "(如果新增收入后，没有查询到记录，这个日期段改一下)"},
                                  std::pair{"Label115", "比如可以选择2020-1-1到今天的日期，然后再点“查询统计”按钮！"}}) {
            auto* l = named(new QLabel(QString::fromUtf8(text), band), name);
            l->setStyleSheet(QStringLiteral("color: red;"));
            bandRows->addWidget(l);
        }
    }
    v->addWidget(band);

    p.grid = ListGrid(page, n.grid);
    p.grid->setDataSource(p.income ? &dbhouse->qsrcx_s : &dbhouse->qzccx_s);
    for (const ColumnDef& c : kColumns)
        p.grid->addColumn(QLatin1String(c.field), QString::fromUtf8(p.income ? c.incomeTitle : c.expenseTitle),
                          p.income ? c.incomeWidth : c.expenseWidth);
    p.grid->columnsChanged();
    v->addWidget(p.grid, 1);

    // The lambdas keep a pointer to income or expense; both are members, so the pointer lives as
    // long as the window and its buttons.
    Page* pp = &p;
    OnClick(p.query, [this, pp] { runQuery(*pp); });
    OnClick(p.add, [this, pp] { addEntry(*pp); });
    OnClick(p.remove, [this, pp] { deleteRow(*pp); });
    OnClick(p.exportXls, [this, pp] { ExportGridEhXls(&listOf(*pp), pp->grid); });
    OnClick(p.reprint, [this, pp] { reprint(*pp); });
    OnClick(p.design, [this, pp] { DesignVoucher(this, pp->income ? kReceiptVoucher : kPaymentVoucher); });
    OnClick(p.back, [this] { close(); });
    connect(p.byMonth, &QRadioButton::clicked, this, [this, pp] { setPeriod(*pp, false); });
    connect(p.byYear, &QRadioButton::clicked, this, [this, pp] { setPeriod(*pp, true); });
    return page;
}

// A page's list: qsrcx for income, qzccx for expense; runQuery, deleteRow, reprint and the tab
// switch all go through it.
Query& TFormcwszgl::listOf(const Page& p) const { return p.income ? dbhouse->qsrcx : dbhouse->qzccx; }

QString TFormcwszgl::panelText(int panel) const { return panels_[panel]->text(); }

// By month, the last day is the first of the month plus one month less one day, so it is the 28th,
// 29th, 30th or 31st as the month has; by year the period runs from 1 January to 31 December.
void TFormcwszgl::setPeriod(Page& p, bool wholeYear)
{
    const QDate today = QDate::currentDate();
    const QDate first = wholeYear ? QDate(today.year(), 1, 1) : QDate(today.year(), today.month(), 1);
    const QDate last = wholeYear ? QDate(today.year(), 12, 31) : first.addMonths(1).addDays(-1);
    p.from->setText(DateText::date(first));
    p.to->setText(DateText::date(last));
}

// Only the income name is cleared; both periods are reset to the current month and the income page
// is queried.
void TFormcwszgl::FormShow()
{
    income.name->clear();
    setPeriod(income, false);
    setPeriod(expense, false);
    runQuery(income);
}

void TFormcwszgl::runQuery(Page& p)
{
    // A period out of order returns before anything is closed, leaving the list and the totals as
    // they were.
    if (!PeriodInOrder(p.from, p.to))
        return;
    Query& q = listOf(p);
    q.close();
    // Until the list is open again it lists nothing, and its totals say so
    // (also when a date that is no date stops the query here).
    listed_.reset();
    showTotals();
    const QVariant from = PeriodBoundIn(p.from, QStringLiteral("开始日期"));
    const QVariant to = PeriodBoundIn(p.to, QStringLiteral("结束日期"));
    // The name is matched anywhere, e.g. 张 becomes %张%; an empty box becomes %% and lists every
    // counterparty.
    const QVariant name = QLatin1Char('%') + p.name->text() + QLatin1Char('%');
    OpenPayments(q, name, from, to, p.income ? kReceivable : kPayable);
    // listed_ is set only after OpenPayments returns, so the totals follow exactly the conditions
    // of the rows that were opened.
    listed_ = Listed{p.income, name, from, to};
    showTotals();
}

void TFormcwszgl::showTotals()
{
    // Both totals stay zero while no list is open, so the balance shows zero too.
    double incomeTotal = 0, expenseTotal = 0;
    if (listed_) {
        // The page's own kind follows its name box; the other kind is
        // totalled over the same period for every counterparty (the box
        // names a customer on one page and a supplier on the other).
        const Listed& l = *listed_;
        // E.g. on the expense page with 甲 in the box, income totals every receipt in the period
        // and expense only the payments whose counterparty matches %甲%.
        incomeTotal = PaymentsTotal(l.income ? l.name : QVariant(), l.from, l.to, kReceivable);
        expenseTotal = PaymentsTotal(l.income ? QVariant() : l.name, l.from, l.to, kPayable);
    }
    panels_[1]->setText(ShownAmount(incomeTotal));
    panels_[3]->setText(ShownAmount(expenseTotal));
    // The balance of the two figures as shown, in cents; stored sums are
    // read as they are, however large, so that no stored figure stops the
    // list.
    FigureTotal balance;
    // Income is added and expense subtracted, e.g. 500.00 received and 120.50 paid give 379.50.
    balance.add(incomeTotal);
    balance.add(-expenseTotal);
    panels_[5]->setText(balance.text(QLatin1String(kAmountFormat)));
}

void TFormcwszgl::addEntry(Page& p)
{
    // The dialog kind follows the page: TFormxzsr for income, TFormxzzc for expense, both used
    // through TIncomeExpenseDialog.
    std::unique_ptr<TIncomeExpenseDialog> dialog;
    if (p.income)
        dialog.reset(new TFormxzsr(this));
    else
        dialog.reset(new TFormxzzc(this));
    // Requery's destructor re-runs the page's query however the dialog ends, normally or by an
    // exception; declared after the dialog, it is destroyed first, while the dialog still exists.
    struct Requery {
        TFormcwszgl* self;
        Page& p;
        ~Requery() { Guarded([this] { self->runQuery(p); }); }
    } requery{this, p};
    // The dialog's ini button is clicked before exec, so its handler runs before the user sees the
    // dialog.
    dialog->ini->click();
    Msg::exec(*dialog);
}

void TFormcwszgl::deleteRow(Page& p)
{
    Query& q = listOf(p);
    // Nothing happens on a closed or empty list, and no question is asked.
    if (!q.active() || q.isEmpty())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The current row's iid names the payment to reverse; the list is then queried again with the
    // page's current fields.
    ReversePayment(q.field(QStringLiteral("iid")).asInteger());
    runQuery(p);
}

void TFormcwszgl::reprint(Page& p)
{
    Query& q = listOf(p);
    if (!q.active() || q.isEmpty())
        return;
    // VoucherOfPayment builds the voucher from the current row, printed as a receipt voucher on
    // income and a payment voucher on expense.
    PrintVoucher(this, VoucherOfPayment(q), p.income ? kReceiptVoucher : kPaymentVoucher, true);
}
