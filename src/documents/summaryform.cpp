/*
 * Builds the grouped sales-summary statement and the window that runs it. SalesSummary composes a
 * SummaryLayout's base text and grouping. TSummaryForm lays out the condition band and places
 * subclass fields ahead of the period through addField and addEdit. On 统计 it joins base text, text
 * filters, period and grouping into one query, which dbgrid3 shows with footer sums. Subclasses
 * supply their filters with setFilters and may override prepareConditions and buildStatement.
 * FormShow sets the period from periodDays and, with runOnOpen, runs the statistics at once.
 */
#include "documents/summaryform.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/figures.h"
#include "core/linemath.h"
#include "documentcore/documentkind.h"
#include "core/wholebox.h"
#include "windowkit/gridexport.h"
#include "documents/listform.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <tuple>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SummaryLayout SalesSummary(const char* objectName, const QString& caption, const DocumentKind& kind, SummaryRows rows,
                         const QString& groups, const QString& condition, const QString& order)
{
    SummaryLayout s;
    s.objectName = objectName;
    s.caption = caption;
    // A line's returned quantity is in its own unit, as its quantity.
    const QString net = QStringLiteral("sl-thsl");
    // Line rows are summed straight from the lines table; header rows alias the header table as h
    // so the profit subquery can match each header's lines on the key.
    const QString table = rows == SummaryRows::Lines ? kind.lines : kind.header;
    const QString quantity = rows == SummaryRows::Lines ? WholeBox::piecesSql(table, net) : net;
    // The profit is always the lines': a document's is the sum of its
    // lines' (each its net amount less its cost in cents), whatever
    // figure an earlier version stored on its header.
    const QString lineProfits = ShownAmountSum(LineMath::profitSql());
    // Over headers, each header's profit is a correlated subquery summing its own lines' profits,
    // and those are then summed per group.
    const QString profit = rows == SummaryRows::Lines
                               ? lineProfits
                               : ShownAmountSum(QStringLiteral("(select %1 from %2 l where l.%3=h.%3)").arg(lineProfits, kind.lines, kind.key));
    const QString from = rows == SummaryRows::Lines ? table : table + QStringLiteral(" h");
    // The arguments fill %1 to %6 in order: groups, profit, table, condition, quantity, net
    // amount. The condition sits right after "where", so every filter and period clause appended
    // later starts with "and".
    s.baseSql = QStringLiteral("select %1,sum(%5) as expr1001,%6 as expr1002,%2 as expr1003 from %3 where %4 ")
                    .arg(groups, profit, from, condition, quantity, ShownAmountSum(LineMath::netAmountSql()));
    s.groupSql = QStringLiteral(" group by %1 order by %2 ").arg(groups, order);
    return s;
}

QString GoodsCondition() { return QStringLiteral("(spbh like :spbh or spmc like :spmc or xhgg like :xhgg )"); }

SummaryFilter GoodsFilter(QLineEdit* edit)
{
    return {edit, QString(), {QStringLiteral("spbh"), QStringLiteral("spmc"), QStringLiteral("xhgg")}, true};
}

TSummaryForm::TSummaryForm(const SummaryLayout& shape, std::initializer_list<QueryColumn> columns, QWidget* parent)
    : MdiForm(parent), shape_(shape)
{
    // qtjcx and its source are the fallback only when no query is given, so a layout that sets
    // query must set source as well.
    if (!shape_.query) {
        shape_.query = &dbhouse->qtjcx;
        shape_.source = &dbhouse->qtjcx_s;
    }
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    auto* v = new QVBoxLayout(this);
    band_ = named(new QGroupBox(QStringLiteral("统计条件"), this), "GroupBox1");
    auto* bandRows = new QVBoxLayout(band_);
    // The conditions and buttons wrap onto more rows in a narrower window.
    bandRow_ = new FlowLayout;
    bandRows->addLayout(bandRow_);
    v->addWidget(band_);

    Edit2 = named(new QLineEdit(this), "Edit2");
    BitBtn4 = named(new QPushButton(QStringLiteral(">>>"), this), "BitBtn4");
    Edit3 = named(new QLineEdit(this), "Edit3");
    BitBtn5 = named(new QPushButton(QStringLiteral(">>>"), this), "BitBtn5");
    for (QLineEdit* e : {Edit2, Edit3})
        InstallDateKeys(e);
    BitBtn1 = named(new QPushButton(QStringLiteral("统计"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("导出Excel"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn3");
    for (QPushButton* b : {BitBtn4, BitBtn5})
        b->setFixedWidth(36);
    for (QLineEdit* e : {Edit2, Edit3})
        e->setFixedWidth(90);
    ShowWhileFocused(Edit2, BitBtn4);
    ShowWhileFocused(Edit3, BitBtn5);
    connect(BitBtn1, &QPushButton::clicked, this, &TSummaryForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSummaryForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TSummaryForm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TSummaryForm::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TSummaryForm::BitBtn5Click);

    // The summary's own conditions go before the period (addField).
    // A date stays with its label and its ">>>".
    for (auto [date, label, lookup] : {std::tuple<QLineEdit*, const char*, QPushButton*>{Edit2, "日期从", BitBtn4},
                                       {Edit3, "到", BitBtn5}}) {
        auto* pair = new QHBoxLayout;
        pair->addWidget(FieldLabelFor(date, QString::fromUtf8(label), band_));
        for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(lookup)}) {
            w->setParent(band_);
            pair->addWidget(w);
        }
        bandRow_->addLayout(pair);
    }
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setParent(band_);
        bandRow_->addWidget(b);
    }

    dbgrid3 = named(new DbGrid(this), "dbgrid3");
    dbgrid3->setDataSource(shape_.source);
    dbgrid3->setGridReadOnly(true);
    dbgrid3->setRowSelect(true);
    dbgrid3->setShowSerialNo(true);
    dbgrid3->setTitleSort(true);
    AddQueryColumns(dbgrid3, columns);
    v->addWidget(dbgrid3, 1);
}

TSummaryForm::~TSummaryForm() = default;

// ownFields_ is the insertion index for the summary's own fields, so they keep their call order
// ahead of the period. The first goes to 0, the second to 1, and the period pairs move along
// behind them.
void TSummaryForm::addField(QWidget* field, const char* label)
{
    field->setParent(band_);
    if (!label) {
        bandRow_->insertWidget(ownFields_++, field);
        return;
    }
    // A label stays with its field when the band wraps.
    auto* pair = new QHBoxLayout;
    pair->addWidget(FieldLabelFor(field, QString::fromUtf8(label), band_));
    pair->addWidget(field);
    bandRow_->addLayout(pair);
    // Moved to its place among the summary's own conditions.
    QLayoutItem* added = bandRow_->takeAt(bandRow_->count() - 1);
    bandRow_->insertItem(ownFields_++, added);
}

QPushButton* TSummaryForm::addButton(const char* name, const char* caption)
{
    auto* button = named(new QPushButton(QString::fromUtf8(caption), band_), name);
    // Inserted just before 返回, so added buttons follow 统计 and 导出Excel in the order they are added.
    bandRow_->insertWidget(bandRow_->indexOf(BitBtn3), button);
    return button;
}

QHBoxLayout* TSummaryForm::addBandRow()
{
    auto* row = new QHBoxLayout;
    // This relies on band_'s layout being the QVBoxLayout the constructor created; the new row
    // goes below the flow row.
    static_cast<QVBoxLayout*>(band_->layout())->addLayout(row);
    return row;
}

QLineEdit* TSummaryForm::addEdit(const char* name, const char* label, int width)
{
    auto* edit = named(new QLineEdit(band_), name);
    edit->setFixedWidth(width);
    addField(edit, label);
    return edit;
}

void TSummaryForm::FormShow()
{
    prepareConditions();
    const QDate today = QDate::currentDate();
    // The period opens periodDays back from today, so with 30 it runs from the date thirty days
    // ago through today.
    Edit2->setText(DateText::date(today.addDays(-shape_.periodDays)));
    Edit3->setText(DateText::date(today));
    // The statistics run only after both dates are set, so the first result already covers the
    // default period.
    if (shape_.runOnOpen)
        BitBtn1Click();
}

void TSummaryForm::prepareConditions()
{
    for (const SummaryFilter& f : filters_)
        f.edit->clear();
}

void TSummaryForm::appendPeriod(Query& q, bool where) const
{
    auto bound = [](const QString& text) { return FilterValue(text, FilterMatch::Date); };
    bool first = true;
    // Only the first clause can get " where ", and only when `where` is asked for. Once rq0 is
    // added, first is false, so rq1 always joins with " and ".
    auto joiner = [&] { return where && first ? QStringLiteral(" where ") : QStringLiteral(" and "); };
    if (!Edit2->text().isEmpty()) {
        q.sql().add(joiner() + QStringLiteral("drq>= :rq0 "));
        q.param(QStringLiteral("rq0")) = bound(Edit2->text());
        first = false;
    }
    if (!Edit3->text().isEmpty()) {
        q.sql().add(joiner() + QStringLiteral("drq<= :rq1 "));
        q.param(QStringLiteral("rq1")) = bound(Edit3->text());
    }
}

void TSummaryForm::buildStatement(Query& q)
{
    q.sql().add(shape_.baseSql);
    for (const SummaryFilter& f : filters_) {
        const QString text = f.edit->text();
        // An always-present filter has its fragment in the base text, and its parameters are bound
        // even when the edit is empty; "%" alone then matches every non-null value. Any other
        // filter is skipped when empty. Typing "A01" binds "A01%" to each parameter, such as spbh,
        // spmc and xhgg.
        if (!f.always) {
            if (text.isEmpty())
                continue;
            q.sql().add(f.fragment);
        }
        for (const QString& p : f.params)
            q.param(p) = text + QLatin1Char('%');
    }
    appendPeriod(q);
}

void TSummaryForm::BitBtn1Click()
{
    // A period out of order stops the run before the query is closed, so the previous result stays
    // shown.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    // Summed once over the grouped rows, not row by row while they load.
    dbgrid3->setFooterSums(false);
    Query& q = query();
    q.close();
    q.sql().clear();
    buildStatement(q);
    q.sql().add(shape_.groupSql);
    q.open();
    dbgrid3->setFooterSums(true);
}

void TSummaryForm::BitBtn2Click()
{
    Query& q = query();
    // Export only runs over an open result with rows.
    if (q.active() && !q.isEmpty())
        ExportGridEhDialog(dbgrid3);
}

void TSummaryForm::BitBtn3Click() { close(); }

void TSummaryForm::BitBtn4Click()
{
    // The focus moves on to 到 only when a date was actually picked. The ">>>" is hidden either
    // way.
    if (PickDate(this, Edit2))
        Edit3->setFocus();
    BitBtn4->hide();
}

void TSummaryForm::BitBtn5Click()
{
    PickDate(this, Edit3);
    BitBtn5->hide();
}

void TSummaryForm::closeEvent(QCloseEvent* e)
{
    // After the base close handling, footer sums are turned off before the query closes, so the
    // footer is not recomputed over a closing dataset.
    MdiForm::closeEvent(e);
    dbgrid3->setFooterSums(false);
    query().close();
}
