/*
 * Two list windows driven by a kind struct: debt statistics, which groups a table by party and
 * sums its outstanding wfkje, and payment history, which lists dd_hkb rows of one bz within a
 * period. Each builds a filter band, a grid over the kind's source and a status bar with one
 * caption and one total. The query fills kind_.list, and the total comes from dbhouse->qsum under
 * the same conditions. Closing either window closes kind_.list.
 */
#include "finance/debtforms.h"
#include "core/figures.h"
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "finance/financekit.h"
#include "documents/listform.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Adds a raised caption panel and an empty value panel to the status bar and returns the value
// label, which holds the total.
QLabel* statusTotal(QStatusBar* sb, const char* caption)
{
    auto* c = new QLabel(QString::fromUtf8(caption), sb);
    c->setObjectName(QStringLiteral("sb1_panel0"));
    c->setFrameShape(QFrame::Panel);
    c->setFrameShadow(QFrame::Raised);
    c->setAlignment(Qt::AlignCenter);
    c->setMinimumWidth(130);
    auto* v = new QLabel(sb);
    v->setObjectName(QStringLiteral("sb1_panel1"));
    v->setMinimumWidth(160);
    sb->addWidget(c);
    sb->addWidget(v);
    return v;
}

} // namespace

// ---- debt statistics

TDebtStatisticsForm::TDebtStatisticsForm(const DebtStatisticsKind& kind, QWidget* parent) : MdiForm(parent), kind_(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(kind.caption);
    auto* v = new QVBoxLayout(this);
    auto* band = named(new QGroupBox(QStringLiteral("统计条件"), this), "GroupBox1");
    auto* h = new QHBoxLayout(band);
    h->addWidget(named(new QLabel(QString::fromUtf8(kind.filterLabel), band), "Label1"));
    Edit1 = named(new QLineEdit(band), "Edit1");
    Edit1->setFixedWidth(180);
    h->addWidget(Edit1);
    BitBtn1 = named(new QPushButton(QStringLiteral("统计"), band), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("导出Excel"), band), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("返回"), band), "BitBtn3");
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        h->addWidget(b);
    h->addStretch(1);
    v->addWidget(band);
    dbgrid3 = ListGrid(this, "dbgrid3");
    dbgrid3->setWheelAsKeys(true);
    dbgrid3->setDataSource(kind.source);
    // The statistics query names its columns khbh, khmc and expr1001, which these three columns
    // show.
    dbgrid3->addColumn(QStringLiteral("khbh"), QString::fromUtf8(kind.codeTitle), 120);
    dbgrid3->addColumn(QStringLiteral("khmc"), QString::fromUtf8(kind.nameTitle), 240);
    dbgrid3->addColumn(QStringLiteral("expr1001"), QString::fromUtf8(kind.amountTitle), 130).displayFormat = QLatin1String(kAmountFormat);
    dbgrid3->columnsChanged();
    v->addWidget(dbgrid3, 1);
    sb1 = named(new QStatusBar(this), "sb1");
    sb1->setSizeGripEnabled(false);
    total_ = statusTotal(sb1, kind.totalCaption);
    v->addWidget(sb1);
    kind_.list->close();  // empty until 统计
    OnClick(BitBtn1, [this] { BitBtn1Click(); });
    OnClick(BitBtn2, [this] { ExportGridEhXls(kind_.list, dbgrid3); });
    OnClick(BitBtn3, [this] { close(); });
}

QString TDebtStatisticsForm::totalText() const { return total_->text(); }

// The code must start with the text while the name and initials (pyzjh) need only contain it, e.g.
// A1 gives A1% and %A1%. Rows whose wfkje is zero are left out before grouping. An empty box
// matches every party.
void TDebtStatisticsForm::BitBtn1Click()
{
    const QString t = Edit1->text();
    const QString where = QStringLiteral(" where (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh) and wfkje<> :t0 ");
    const QVariantMap params = {{QStringLiteral("khbh"), t + QLatin1Char('%')},
                                {QStringLiteral("khmc"), QLatin1Char('%') + t + QLatin1Char('%')},
                                {QStringLiteral("pyzjh"), QLatin1Char('%') + t + QLatin1Char('%')},
                                {QStringLiteral("t0"), 0}};
    const QString table = QLatin1String(kind_.table);
    // Each party's outstanding amount and the total in cents, so that the
    // total is the sum of the rows shown.
    const QString outstanding = ShownAmountSum(QStringLiteral("wfkje"));
    // arg(table, outstanding) fills %1 with the table and %2 with the sum expression; rows are
    // grouped and ordered by code, then name.
    kind_.list->reopen(QStringLiteral("select khbh,khmc,%2 as expr1001 from %1 ").arg(table, outstanding) + where +
                           QStringLiteral("group by khbh,khmc order by khbh,khmc "),
                       params);
    // The same where clause and parameters without grouping give one row, the grand total over
    // every party listed.
    Query& sum = dbhouse->qsum.reopen(QStringLiteral("select  %2 as expr1001 from %1 ").arg(table, outstanding) + where, params);
    total_->setText(ShownAmount(sum.field(QStringLiteral("expr1001")).asFloat()));
    // qsum is closed as soon as its figure has been read.
    sum.close();
}

void TDebtStatisticsForm::closeEvent(QCloseEvent* e)
{
    // The base handles the event first; kind_.list is then closed whether or not the close was
    // accepted.
    MdiForm::closeEvent(e);
    kind_.list->close();
}

// ---- payment history

TPaymentHistoryForm::TPaymentHistoryForm(const PaymentHistoryKind& kind, QWidget* parent) : MdiForm(parent), kind_(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(kind.caption);
    auto* v = new QVBoxLayout(this);
    auto* band = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    // The band wraps onto more rows in a narrower window; a field stays
    // with its label and its ">>>".
    auto* h = new FlowLayout(band);
    // A line edit of fixed width, owned by the band.
    auto edit = [band](const char* name, int width) {
        auto* e = named(new QLineEdit(band), name);
        e->setFixedWidth(width);
        return e;
    };
    // Widgets grouped in one horizontal layout move to a new row together when the flow wraps.
    const auto together = [h](std::initializer_list<QWidget*> widgets) {
        auto* group = new QHBoxLayout;
        for (QWidget* w : widgets)
            group->addWidget(w);
        h->addLayout(group);
    };
    Edit59 = edit("Edit59", 160);
    together({new QLabel(QString::fromUtf8(kind.nameLabel), band), Edit59});
    Edit60 = edit("Edit60", 96);
    Edit61 = edit("Edit61", 96);
    // The from picker gets both date fields, the to picker only Edit61.
    BitBtn63 = DateButton(band, "BitBtn63", Edit60, Edit61);
    BitBtn64 = DateButton(band, "BitBtn64", Edit61);
    together({FieldLabelFor(Edit60, QString::fromUtf8(kind.fromLabel), band), Edit60, BitBtn63});
    together({FieldLabelFor(Edit61, QStringLiteral("到"), band), Edit61, BitBtn64});
    BitBtn61 = named(new QPushButton(QStringLiteral("查询"), band), "BitBtn61");
    BitBtn62 = named(new QPushButton(QStringLiteral("导出Excel"), band), "BitBtn62");
    BitBtn1 = named(new QPushButton(QStringLiteral("返回"), band), "BitBtn1");
    for (QPushButton* b : {BitBtn61, BitBtn62, BitBtn1})
        h->addWidget(b);
    v->addWidget(band);
    DBGridEh1 = ListGrid(this, "DBGridEh1");
    DBGridEh1->setDataSource(kind.source);
    // The code, name and amount titles come from the kind; the other titles are fixed.
    const std::pair<const char*, const char*> columns[] = {
        {"zddh", "自动编号"}, {"qkdh", "订单号"}, {"khbh", kind.codeTitle}, {"khmc", kind.nameTitle},
        {"zy", "摘要"},       {"hkje", kind.amountTitle}, {"djrq", "日期"}, {"bzsm", "备注"},
        {"czy", "操作员"},    {"sgdh", "合同编号"}};
    // string_view compares the text, not the pointer: zddh gets 132, qkdh 126 and every other
    // column 110.
    for (const auto& [field, title] : columns)
        // Payment and document numbers are shown whole.
        DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title),
                             field == std::string_view("zddh") ? 132 : field == std::string_view("qkdh") ? 126 : 110);
    DBGridEh1->columnsChanged();
    v->addWidget(DBGridEh1, 1);
    sb1 = named(new QStatusBar(this), "sb1");
    sb1->setSizeGripEnabled(false);
    total_ = statusTotal(sb1, kind.totalCaption);
    v->addWidget(sb1);
    OnClick(BitBtn61, [this] { BitBtn61Click(); });
    OnClick(BitBtn62, [this] { ExportGridEhXls(kind_.list, DBGridEh1); });
    OnClick(BitBtn1, [this] { close(); });
}

QString TPaymentHistoryForm::totalText() const { return total_->text(); }

// Each show clears the name box, sets the last thirty days and queries at once through Guarded.
void TPaymentHistoryForm::FormShow()
{
    Edit59->clear();
    LastThirtyDays(Edit60, Edit61);
    Guarded([this] { BitBtn61Click(); });
}

void TPaymentHistoryForm::BitBtn61Click()
{
    // A period out of order stops the query and leaves the list and total as they were.
    if (!PeriodInOrder(Edit60, Edit61))
        return;
    const QString t = Edit59->text();
    // ListWithTotal is given the list, qsum, the sum of hkje and the shared from and where clause;
    // the calls below add to it.
    ListWithTotal q(*kind_.list, dbhouse->qsum, ShownAmountSum(QStringLiteral("hkje")),
                    QStringLiteral("from dd_hkb where (khbh like :khbh or khmc like :khmc  ) "));
    // An empty condition binds only the parameter, whose placeholder is already in the base
    // clause: the code starts with the text, and the name contains it.
    q.bind(QString(), QStringLiteral("khbh"), t + QLatin1Char('%'));
    q.bind(QString(), QStringLiteral("khmc"), QLatin1Char('%') + t + QLatin1Char('%'));
    // The djrq bounds come from the two date fields.
    q.period(QStringLiteral("djrq"), Edit60, Edit61);
    // bz from the kind decides which payments the window lists.
    q.bind(QStringLiteral(" and bz= :bz "), QStringLiteral("bz"), QString::fromUtf8(kind_.bz));
    // open appends the ordering and returns the total shown in the status bar.
    total_->setText(ShownAmount(q.open(QStringLiteral(" order by khbh,khmc,zddh "))));
}

void TPaymentHistoryForm::closeEvent(QCloseEvent* e)
{
    // As in the statistics window, the list is closed after the base has handled the close.
    MdiForm::closeEvent(e);
    kind_.list->close();
}
