/*
 * The window of one side's period statements, on three tabs: one counterparty's statement built
 * into the work tables, saved copies searched by name and period (a hidden tab), and a batch of
 * every counterparty with its summaries and lines. Each tab reads its period through readPeriod,
 * runs the builder under HeldInput with progress on its own bar, then reopens the shared dbhouse
 * queries (qcwhzbd, qckhzcx and qckmxcx, qplhz and qplmx) filtered by the side's dzlx. A print
 * builds a StatementPrintSource naming the table, filter and period, clicks a hidden button that
 * numbers the page groups and rereads the lines, then fills the buffer and previews. A right-click
 * on the saved or batch lines edits one line's amounts and note.
 */
#include "finance/periodstatementform.h"
#include "finance/financekit.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/money.h"
#include "windowkit/documentprinter.h"
#include "windowkit/gridexport.h"
#include "core/sharedglobals.h"
#include "finance/statementcopies.h"
#include "finance/statementprint.h"
#include "finance/xgcwdz.h"
#include "masterdata/masterdata.h"
#include "platform/report/report.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"
#include "platform/ui/progresspainter.h"
#include "documentcore/entrycore.h"
#include "documents/listform.h"

#include <QAction>
#include <optional>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A finished run leaves its bar full: it reads what was done, not 0%.
void showDone(QProgressBar* bar) { bar->setValue(bar->maximum()); }

// Subtotals fuchsia, the total red, every other line in the default colour.
QColor lineColor(Query& q, int row)
{
    const int f = q.fieldIndex(QStringLiteral("strdrq"));
    // When the query has no strdrq field, or its text is neither fixed text, the invalid QColor
    // returned leaves the row in the grid's default colour.
    if (f < 0)
        return {};
    const QString kind = q.text(row, f);
    if (kind == SubtotalText)
        return QColor(255, 0, 255);
    if (kind == TotalText)
        return QColor(Qt::red);
    return {};
}

// One grid column: the field shown, its UTF-8 title, its width and a display format; every list in
// this window passes an empty format.
struct Column {
    const char* field;
    const char* title;
    int width;
    const char* format;
};

// Every column is read-only with default alignment, and columnsChanged runs once after all of them
// are added; the grid itself is read-only, selects whole rows, numbers them and hides its footer.
DbGrid* grid(QWidget* parent, const char* name, DataSource* source, std::initializer_list<Column> columns)
{
    auto* g = named(new DbGrid(parent), name);
    g->setDataSource(source);
    for (const Column& c : columns) {
        // Titles are read as UTF-8 because callers pass Chinese literals as char strings; field
        // names and formats are Latin-1.
        GridColumn& col = g->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col.displayFormat = QLatin1String(c.format);
        col.readOnly = true;
        col.alignment = {};
    }
    g->columnsChanged();
    g->setGridReadOnly(true);
    g->setRowSelect(true);
    g->setShowSerialNo(true);
    g->setFooterVisible(false);
    return g;
}

// A grid filling a captioned box of the tab.
DbGrid* boxedGrid(QWidget* tab, QVBoxLayout* tabLayout, int stretch, const char* boxName, const char* caption,
    const char* name, DataSource* source, std::initializer_list<Column> columns)
{
    auto* box = named(new QGroupBox(QString::fromUtf8(caption), tab), boxName);
    DbGrid* g = grid(box, name, source, columns);
    (new QVBoxLayout(box))->addWidget(g);
    tabLayout->addWidget(box, stretch);
    return g;
}

QPushButton* button(QWidget* parent, QLayout* row, const char* name, const char* caption)
{
    auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    row->addWidget(b);
    return b;
}

// A hidden button is never shown; btnfh, btnfh2 and btnfh3 are run by click() from the print
// handlers just before they print.
QPushButton* hiddenButton(QWidget* parent, const char* name, const char* caption = "")
{
    auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    b->hide();
    return b;
}

// A label and its field in a row of a band, with the field's ">>>" when it has
// one.
QLineEdit* field(QWidget* parent, QLayout* row, const char* name, const char* label, int width,
    QPushButton** lookup = nullptr, const char* lookupName = nullptr, bool lookupFollowsFocus = true)
{
    // The label, the edit at its fixed width and, when asked for, a ">>>" button 36 wide sit in
    // one box without margins, so they wrap together in a flow row.
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = named(new QLineEdit(parent), name);
    box->addWidget(FieldLabelFor(edit, QString::fromUtf8(label), parent));
    edit->setFixedWidth(width);
    box->addWidget(edit);
    if (lookup) {
        *lookup = named(new QPushButton(QStringLiteral(">>>"), parent), lookupName);
        (*lookup)->setFixedWidth(36);
        box->addWidget(*lookup);
        // Without lookupFollowsFocus the button is not tied to the edit's focus, which is how
        // BitBtn9 stays in reach while the code or a date has the focus.
        if (lookupFollowsFocus)
            ShowWhileFocused(edit, *lookup);
    }
    // Every caller passes a FlowLayout row; the QBoxLayout branch serves a plain box row.
    if (auto* flow = dynamic_cast<FlowLayout*>(row))
        flow->addLayout(box);
    else
        static_cast<QBoxLayout*>(row)->addLayout(box);
    return edit;
}

// The name may be null, as for the batch tab's copies of Label9 and Label8, which are left without
// an object name.
QLabel* hint(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// Opens the counterparty search of the side on qkhcx: customers by code
// from its start, name and initials anywhere; suppliers all from their start.
void openCounterpartySearch(StatementSide side, const QString& text)
{
    // For the text "ab", start is "ab%" and anywhere "%ab%"; an empty text gives "%" and "%%",
    // which match every row whose column is not null.
    const QString start = text + QLatin1Char('%'), anywhere = QLatin1Char('%') + text + QLatin1Char('%');
    if (side == StatementSide::Customers)
        dbhouse->qkhcx.reopen(QStringLiteral("select * from dd_khmcb where khbh like :khbh "
                           "or khmc like :khmc or pyzjh like "
                           ":pyzjh order by khmc "),
            {{QStringLiteral("khbh"), start}, {QStringLiteral("khmc"), anywhere}, {QStringLiteral("pyzjh"), anywhere}});
    else
        dbhouse->qkhcx.reopen(QStringLiteral("select * from dd_gysmcb where gysbh like "
                           ":gysbh or gysmc like :gysmc or pyzjh like "
                           ":pyzjh order by gysmc "),
            {{QStringLiteral("gysbh"), start}, {QStringLiteral("gysmc"), start}, {QStringLiteral("pyzjh"), start}});
}

// The customer or supplier picker over the search; `take` reads the row chosen.
PickOutcome pickCounterparty(QWidget* owner, StatementSide side, const std::function<void(Query&)>& take)
{
    // Both sides fill the same qkhcx query and differ only in the picker form; the caller reads
    // the chosen row through take and checks the outcome itself.
    return side == StatementSide::Customers ? PickFromQuery(owner, Formdckhmlq, dbhouse->qkhcx, {}, take)
                                            : PickFromQuery(owner, Formdcgysmlq, dbhouse->qkhcx, {}, take);
}

// A closed query counts as having no rows, so every handler that acts on a current row checks this
// before reading a field.
bool hasRows(const Query& q) { return q.active() && !q.isEmpty(); }

bool confirmed(const QString& text)
{
    // Only Yes confirms; No, or closing the box, cancels.
    return Msg::box(text, QStringLiteral("询问"), Msg::Yes | Msg::No, Msg::Question) == Msg::Yes;
}

// The period of a statement (its summary or its lines) as the print's head says it.
QString periodOf(Query& summary)
{
    // The start and end dates in DateText's format, joined by " 到 ".
    return DateText::date(summary.field(QStringLiteral("ksrq")).asDate()) + QStringLiteral(" 到 ")
        + DateText::date(summary.field(QStringLiteral("jsrq")).asDate());
}

// The period of two date fields, read before anything is changed. Text that
// is no date, or a start after the end, gets a message, and the field to
// mend gets the focus with its text selected; nothing is read then.
std::optional<std::pair<QDate, QDate>> readPeriod(QLineEdit* from, QLineEdit* to)
{
    // The start is read first, so a bad start is reported and focused before the end is looked at;
    // StatementDate raises DbError for text that is no date.
    QDate dates[2];
    QLineEdit* const fields[] = {from, to};
    for (int i = 0; i < 2; ++i) {
        try {
            dates[i] = StatementDate(fields[i]->text());
        } catch (const DbError&) {
            // The message quotes the field's own label and the text as typed.
            Msg::show(QStringLiteral("%1“%2”不是有效的日期！").arg(FieldLabel(fields[i]), fields[i]->text()));
            FocusField(fields[i]);
            return std::nullopt;
        }
    }
    if (!PeriodInOrder(from, to))
        return std::nullopt;
    // The parsed dates are returned, so the steps after use these values even if the fields change
    // later.
    return std::pair{dates[0], dates[1]};
}

} // namespace

TPeriodStatementForm::TPeriodStatementForm(StatementSide side, const StatementWindowTexts& t, QWidget* parent)
    : MdiForm(parent)
    , side_(side)
{
    setObjectName(QLatin1String(t.objectName));
    setWindowTitle(QString::fromUtf8(t.caption));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    pgc = named(new QTabWidget(this), "pgc");
    v->addWidget(pgc);
    TabSheet1 = named(new QWidget(pgc), "TabSheet1");
    TabSheet2 = named(new QWidget(pgc), "TabSheet2");
    TabSheet3 = named(new QWidget(pgc), "TabSheet3");
    pgc->addTab(TabSheet1, QString::fromUtf8(t.singleTab));
    pgc->addTab(TabSheet2, QStringLiteral("历史对账查询"));
    pgc->addTab(TabSheet3, QString::fromUtf8(t.batchTab));
    // The saved statements are reached only through their hidden tab.
    pgc->setTabVisible(1, false);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("修改一行记录"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TPeriodStatementForm::N1Click);

    RMsdg = new Report(this);
    RMsdg->setObjectName(QStringLiteral("RMsdg"));

    // The single tab is built before the batch tab, whose hints copy the texts of Label9 and
    // Label8.
    buildSingleTab(t);
    buildHistoryTab();
    buildBatchTab(t);

    // Only the saved lines and the batch lines get the menu; the grid that asked is recorded so
    // N1Click edits that grid's query, and DBGridEh2 has no menu at all.
    for (DbGrid* g : {DBGridEh3, DBGridEh5}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            popupGrid_ = g;
            PopupMenu1->popup(g->viewport()->mapToGlobal(p));
        });
    }
    connect(pgc, &QTabWidget::currentChanged, this, &TPeriodStatementForm::pgcChange);
}

TPeriodStatementForm::~TPeriodStatementForm() = default;

void TPeriodStatementForm::buildSingleTab(const StatementWindowTexts& t)
{
    QWidget* p = TabSheet1;
    auto* v = new QVBoxLayout(p);
    auto* band = named(new QGroupBox(QStringLiteral("查询账期条件"), p), "GroupBox1");
    auto* bv = new QVBoxLayout(band);
    auto* row1 = new FlowLayout;
    bv->addLayout(row1);
    // The counterparty search stays in reach whichever field has the focus.
    Edit1 = field(band, row1, "Edit1", t.nameLabel, 160, &BitBtn9, "BitBtn9", false);
    // The code has no lookup of its own: it is typed or filled by the search from the name field.
    Edit4 = field(band, row1, "Edit4", t.codeLabel, 110);
    Edit2 = field(band, row1, "Edit2", "账期开始日期", 90, &BitBtn7, "BitBtn7");
    Edit3 = field(band, row1, "Edit3", "截止日期", 90, &BitBtn8, "BitBtn8");
    for (QLineEdit* e : {Edit2, Edit3})
        InstallDateKeys(e);
    pgg1 = named(new QProgressBar(band), "pgg1");
    pgg1->setFixedWidth(220);
    pgg1->setValue(0);
    row1->addWidget(pgg1);
    auto* row2 = new FlowLayout;
    bv->addLayout(row2);
    BitBtn1 = button(band, row2, "BitBtn1", "查询统计");
    BitBtn5 = button(band, row2, "BitBtn5", "导出Excel");
    BitBtn17 = button(band, row2, "BitBtn17", "打印");
    BitBtn2 = button(band, row2, "BitBtn2", "报表设计");
    BitBtn4 = button(band, row2, "BitBtn4", "删除当前对账数据");
    BitBtn6 = button(band, row2, "BitBtn6", "返回");
    BitBtn3 = hiddenButton(band, "BitBtn3", "保存对账数据");
    btnfh = hiddenButton(band, "btnfh");
    // hintMoney ends Label9's sentence with the side's word for the money taken off the debt.
    const QString money = QString::fromUtf8(t.hintMoney);
    Label9 = hint(
        band, "Label9", QStringLiteral("提示：最后一行总的\"欠款\"=上期欠款“加”最后一行总的销售金额“减”") + money);
    Label8 = hint(band, "Label8", QStringLiteral("如欠款为负数的话，则转到余款里！"));
    bv->addWidget(Label9);
    bv->addWidget(Label8);
    v->addWidget(band);

    DBGridEh2 = grid(p, "DBGridEh2", &dbhouse->qcwhzbd_s,
        {{"strdrq", "日期", 130, ""}, {"djh", "单据号", 130, ""}, {"spmc", "商品名称", 130, ""},
            {"xhgg", "规格", 80, ""}, {"dw", "单位", 45, ""}, {"sl", t.slTitle, 70, ""}, {"dj", "单价", 70, ""},
            {"je", t.jeTitle, 85, ""}, {"yfkje", t.yfkjeTitle, 85, ""}, {"qkje", "欠款", 85, ""},
            {"ye", "余款", 85, ""}, {"bzsm", "备注说明", 260, ""}});
    // Title sort is off so the rows keep the query's order, pxdrq,iid after a build, which a click
    // on a title would otherwise rearrange.
    DBGridEh2->setTitleSort(false);
    DBGridEh2->setRowColor(lineColor);
    v->addWidget(DBGridEh2, 1);

    connect(BitBtn9, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn9Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn8Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn1Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn5Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn17Click);
    connect(btnfh, &QPushButton::clicked, this, &TPeriodStatementForm::btnfhClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn4Click);
    // 返回 closes the window, and closeEvent then closes the five shared queries.
    connect(BitBtn6, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn3Click);
}

void TPeriodStatementForm::buildHistoryTab()
{
    QWidget* p = TabSheet2;
    auto* v = new QVBoxLayout(p);
    auto* band = named(new QGroupBox(QStringLiteral("查询账期条件"), p), "GroupBox2");
    auto* row = new FlowLayout(band);
    // The name typed here is matched anywhere in khmc of the saved summaries, so an empty name
    // lists every saved statement of the period.
    Edit5 = field(band, row, "Edit5", "客户名称", 160, &BitBtn16, "BitBtn16");
    Edit6 = field(band, row, "Edit6", "账期开始日期", 90, &BitBtn14, "BitBtn14");
    Edit7 = field(band, row, "Edit7", "截止日期", 90, &BitBtn15, "BitBtn15");
    for (QLineEdit* e : {Edit6, Edit7})
        InstallDateKeys(e);
    BitBtn10 = button(band, row, "BitBtn10", "查询历史记录");
    BitBtn11 = button(band, row, "BitBtn11", "导出明细到Excel");
    BitBtn13 = button(band, row, "BitBtn13", "打印");
    BitBtn21 = button(band, row, "BitBtn21", "删除对账数据");
    BitBtn12 = button(band, row, "BitBtn12", "返回");
    btnfh2 = hiddenButton(band, "btnfh2");
    v->addWidget(band);

    DBGridEh1 = boxedGrid(p, v, 1, "GroupBox3", "历史对账汇总记录", "DBGridEh1", &dbhouse->qckhzcx_s,
        {{"khbh", "客户编号", 90, ""}, {"khmc", "客户名称", 160, ""}, {"lxr", "联系人", 70, ""},
            {"lxdh", "联系电话", 100, ""}, {"czhm", "传真号码", 90, ""}, {"ksrq", "账期开始日期", 90, ""},
            {"jsrq", "截止日期", 90, ""}, {"sqje", "上期余额(欠款)", 100, ""}, {"sqye", "上期余款", 85, ""},
            {"bqxsje", "本账期销售金额", 100, ""}, {"bqjyje", "本账期余额(欠款)", 110, ""}, {"ye", "本账期余款", 85, ""},
            {"dzrq", "对账日期", 90, ""}, {"zdr", "对账人", 70, ""}});

    DBGridEh3 = boxedGrid(p, v, 2, "GroupBox4", "历史对账明细记录", "DBGridEh3", &dbhouse->qckmxcx_s,
        {{"strdrq", "日期", 130, ""}, {"djh", "单据号", 130, ""}, {"spmc", "商品名称", 130, ""},
            {"xhgg", "规格", 80, ""}, {"dw", "单位", 45, ""}, {"sl", "数量", 70, ""}, {"dj", "单价", 70, ""},
            {"je", "销售金额", 85, ""}, {"yfkje", "付款金额", 85, ""}, {"qkje", "余额(欠款)", 85, ""},
            {"ye", "余款", 85, ""}, {"bzsm", "备注说明", 260, ""}});
    // Unlike DBGridEh2 and DBGridEh5, this grid keeps title sort on.
    DBGridEh3->setRowColor(lineColor);

    connect(BitBtn16, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn16Click);
    connect(BitBtn14, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn14Click);
    connect(BitBtn15, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn15Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn10Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn11Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn13Click);
    connect(btnfh2, &QPushButton::clicked, this, &TPeriodStatementForm::btnfh2Click);
    connect(BitBtn21, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn21Click);
    connect(BitBtn12, &QPushButton::clicked, this, &QWidget::close);
    // A click on a summary shows its saved lines; a click on a line records its iid.
    connect(DBGridEh1, &DbGrid::cellClick, this, &TPeriodStatementForm::DBGridEh1CellClick);
    connect(DBGridEh3, &DbGrid::cellClick, this, &TPeriodStatementForm::DBGridEh3CellClick);
}

void TPeriodStatementForm::buildBatchTab(const StatementWindowTexts& t)
{
    QWidget* p = TabSheet3;
    auto* v = new QVBoxLayout(p);
    auto* band = named(new QGroupBox(QStringLiteral("查询账期条件"), p), "GroupBox5");
    auto* bv = new QVBoxLayout(band);
    auto* row1 = new FlowLayout;
    bv->addLayout(row1);
    Edit8 = field(band, row1, "Edit8", "账期开始日期", 90, &BitBtn23, "BitBtn23");
    Edit9 = field(band, row1, "Edit9", "截止日期", 90, &BitBtn24, "BitBtn24");
    for (QLineEdit* e : {Edit8, Edit9})
        InstallDateKeys(e);
    auto* choice = named(new QGroupBox(band), "GroupBox7");
    auto* ch = new QHBoxLayout(choice);
    ch->setContentsMargins(6, 2, 6, 2);
    rbb1 = named(new QRadioButton(QStringLiteral("所有"), choice), "rbb1");
    rbb2 = named(new QRadioButton(QStringLiteral("欠款记录"), choice), "rbb2");
    rbb3 = named(new QRadioButton(QStringLiteral("结清款记录"), choice), "rbb3");
    // All summaries are listed on the first load, before any choice is made.
    rbb1->setChecked(true);
    for (QRadioButton* r : {rbb1, rbb2, rbb3}) {
        ch->addWidget(r);
        // clicked, unlike toggled, is not sent by setChecked, so code that checks a button itself,
        // as BitBtn29Click does, has to call reloadBatch too.
        connect(r, &QRadioButton::clicked, this, &TPeriodStatementForm::rbbClick);
    }
    row1->addWidget(choice);
    pgg2 = named(new QProgressBar(band), "pgg2");
    pgg2->setFixedWidth(220);
    pgg2->setValue(0);
    row1->addWidget(pgg2);
    auto* row2 = new FlowLayout;
    bv->addLayout(row2);
    BitBtn18 = button(band, row2, "BitBtn18", "查询统计");
    BitBtn22 = button(band, row2, "BitBtn22", "打印");
    BitBtn25 = button(band, row2, "BitBtn25", "导出对账汇总Excel");
    BitBtn19 = button(band, row2, "BitBtn19", "导出对账明细Excel");
    BitBtn26 = button(band, row2, "BitBtn26", "报表设计");
    BitBtn29 = button(band, row2, "BitBtn29", "删除当前对账数据");
    BitBtn20 = button(band, row2, "BitBtn20", "返回");
    btnfh3 = hiddenButton(band, "btnfh3");
    // These copies take the texts of the single tab's hints, which buildSingleTab must already
    // have made.
    bv->addWidget(hint(band, nullptr, Label9->text()));
    bv->addWidget(hint(band, nullptr, Label8->text()));
    v->addWidget(band);

    DBGridEh4 = boxedGrid(p, v, 1, "GroupBox6", "对账汇总记录", "DBGridEh4", &dbhouse->qplhz_s,
        {{"khbh", t.batchCodeTitle, 90, ""}, {"khmc", t.batchNameTitle, 160, ""}, {"lxr", "联系人", 70, ""},
            {"lxdh", "联系电话", 100, ""}, {"ksrq", "账期开始日期", 90, ""}, {"jsrq", "截止日期", 90, ""},
            {"sqje", "上期欠款", 85, ""}, {"sqye", "上期余款", 85, ""},
            {"bqxsje", t.batchAmountTitle, 100, ""}, {"bqfkje", t.batchMoneyTitle, 85, ""},
            {"bqjyje", "本账期欠款", 85, ""}, {"ye", "本账期余款", 85, ""}, {"dzrq", "对账日期", 90, ""},
            {"zdr", "对账人", 70, ""}});

    DBGridEh5 = boxedGrid(p, v, 2, "GroupBox8", "历史对账明细记录", "DBGridEh5", &dbhouse->qplmx_s,
        {{"strdrq", "日期", 130, ""}, {"djh", "单据号", 130, ""}, {"spmc", "商品名称", 130, ""},
            {"xhgg", "型号规格", 80, ""}, {"dw", "单位", 45, ""}, {"sl", "数量", 70, ""}, {"dj", "单价", 70, ""},
            {"je", t.jeTitle, 85, ""}, {"yfkje", t.yfkjeTitle, 85, ""}, {"qkje", "欠款", 85, ""},
            {"ye", "余款", 85, ""}, {"bzsm", "备注说明", 260, ""}});
    DBGridEh5->setTitleSort(false);
    DBGridEh5->setRowColor(lineColor);

    connect(BitBtn23, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn23Click);
    connect(BitBtn24, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn24Click);
    connect(BitBtn18, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn18Click);
    connect(BitBtn22, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn22Click);
    connect(btnfh3, &QPushButton::clicked, this, &TPeriodStatementForm::btnfh3Click);
    connect(BitBtn25, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn25Click);
    connect(BitBtn19, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn19Click);
    connect(BitBtn26, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn26Click);
    connect(BitBtn29, &QPushButton::clicked, this, &TPeriodStatementForm::BitBtn29Click);
    connect(BitBtn20, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGridEh4, &DbGrid::cellClick, this, &TPeriodStatementForm::DBGridEh4CellClick);
    // Moved with the keys, the summary grid's lines follow as on a click, so
    // that the lines shown are those 打印 prints.
    connect(&dbhouse->qplhz, &Query::currentChanged, this, [this] {
        // currentChanged also comes when reloadBatch or an export moves the row; the focus test
        // leaves those to their own showBatchLines calls and follows only moves made in the grid.
        if (DBGridEh4->hasFocus())
            DBGridEh4CellClick();
    });
}

// ---- opening, closing, tabs

void TPeriodStatementForm::FormShow()
{
    // The single tab's period is the last thirty days, the other two run from sixty days back to
    // today, and the counterparty fields start empty.
    const QDate today = QDate::currentDate();
    Edit1->clear();
    Edit4->clear();
    LastThirtyDays(Edit2, Edit3);
    Edit6->setText(DateText::date(today.addDays(-60)));
    Edit7->setText(DateText::date(today));
    Edit8->setText(DateText::date(today.addDays(-60)));
    Edit9->setText(DateText::date(today));
    // Whatever the last build of this side left, in the order of writing.
    openStatement(QStringLiteral("iid"));
    // The batch summaries are listed with whichever choice is checked, and the first one's lines
    // shown.
    reloadBatch();
    // The clerk starts with the counterparty's name, not on the tabs.
    Edit1->setFocus();
}

void TPeriodStatementForm::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // The queries belong to dbhouse and outlive the window; closing them drops what this window
    // had open on them.
    for (Query* q : {&dbhouse->qcwhzbd, &dbhouse->qckhzcx, &dbhouse->qckmxcx, &dbhouse->qplhz, &dbhouse->qplmx})
        q->close();
}

void TPeriodStatementForm::pgcChange(int index)
{
    // The batch tab may have changed the work tables meanwhile.
    if (index == 0)
        dbhouse->qcwhzbd.close();
}

void TPeriodStatementForm::openStatement(const QString& order)
{
    // The order is pasted into the SQL text, and callers pass only "iid" or "pxdrq,iid"; the
    // side's kind is bound as a parameter.
    dbhouse->qcwhzbd.reopen(QStringLiteral("select * from x_cwmxb where dzlx= :dzlx order by %1 ").arg(order),
        {{QStringLiteral("dzlx"), SideTables(side_).kind}});
}

// ---- the single tab

void TPeriodStatementForm::BitBtn9Click()
{
    // Both sides go on to the period after the search, so that a date typed
    // next lands in its field and not over the code just found.
    openCounterpartySearch(side_, Edit1->text());
    const StatementSideTables& s = SideTables(side_);
    // A chosen row fills both name and code and moves on to the start date; NoRow also moves on,
    // while any other outcome leaves the focus where it was.
    const PickOutcome outcome = pickCounterparty(this, side_, [&](Query& row) {
        Edit1->setText(row.field(s.masterName).asString());
        Edit4->setText(row.field(s.masterCode).asString());
        FocusField(Edit2);
    });
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit2);
}

void TPeriodStatementForm::BitBtn7Click()
{
    // Only a date actually picked moves on to the end date; the button is hidden in either case.
    if (PickDate(this, Edit2))
        FocusField(Edit3);
    BitBtn7->hide();
}

void TPeriodStatementForm::BitBtn8Click()
{
    PickDate(this, Edit3);
    BitBtn8->hide();
}

std::optional<TPeriodStatementForm::SingleStatement> TPeriodStatementForm::wantedStatement()
{
    const StatementSideTables& shape = SideTables(side_);
    // The fields are checked in this order, and only the first empty one gets its message.
    const std::pair<QLineEdit*, QString> required[] = {{Edit4, shape.emptyCodeMessage},
        {Edit2, QStringLiteral("账期开始日期不能为空！")}, {Edit3, QStringLiteral("账期截止日期不能为空！")}};
    for (const auto& [edit, message] : required)
        if (edit->text().isEmpty()) {
            Msg::show(message);
            return std::nullopt;
        }
    const auto period = readPeriod(Edit2, Edit3);
    if (!period)
        return std::nullopt;
    // Only a counterparty of the master has a statement: a code mistyped, or
    // a date typed over it, is refused before anything changes. The
    // statement carries the code's own name, whatever was searched before.
    Query master(QStringLiteral("qmaster"), &dbhouse->adoconn);
    // For customers this reads: select khmc from dd_khmcb where khbh= :code, with the code bound
    // from Edit4.
    master.reopen(QStringLiteral("select %1 from %2 where %3= :code ").arg(shape.masterName, shape.master, shape.masterCode),
        {{QStringLiteral("code"), Edit4->text()}});
    if (master.isEmpty()) {
        Msg::show(shape.unknownCodeMessage.arg(Edit4->text()));
        FocusField(Edit4);
        return std::nullopt;
    }
    // The master's own name is written to Edit1, which buildStatement then passes to
    // BuildPeriodStatement as the name to write.
    Edit1->setText(master.field(shape.masterName).asString());
    return SingleStatement{Edit4->text(), period->first, period->second};
}

void TPeriodStatementForm::buildStatement(const SingleStatement& wanted)
{
    {
        // The held input is released and the bar set full only after both the build and the reopen
        // have finished.
        const HeldInput held;  // nothing typed while it is built runs afterwards
        BuildPeriodStatement(side_, wanted.code, Edit1->text(), wanted.start, wanted.end, ProgressPainter(pgg1));
        // pxdrq,iid is the same order the print groups the lines in, so the grid shows the rows as
        // they print.
        openStatement(QStringLiteral("pxdrq,iid"));
    }
    showDone(pgg1);
}

void TPeriodStatementForm::BitBtn1Click()
{
    // wantedStatement has already shown its message when it returns nothing, and then nothing is
    // built.
    if (const auto wanted = wantedStatement())
        buildStatement(*wanted);
}

void TPeriodStatementForm::BitBtn5Click() { ExportGridEhXls(&dbhouse->qcwhzbd, DBGridEh2); }

void TPeriodStatementForm::BitBtn2Click() { RunReport(*RMsdg, SideTables(side_).templateName, ReportAction::Design); }

void TPeriodStatementForm::BitBtn4Click()
{
    // EmptyStatementTables removes every work-table row of the side, a batch's included, not only
    // the counterparty shown here.
    if (!hasRows(dbhouse->qcwhzbd) || !Msg::confirmDestructive(QStringLiteral("您确定要删除当前对账数据吗？")))
        return;
    EmptyStatementTables(side_);
    // The reopened query is empty, and so is the grid.
    openStatement(QStringLiteral("iid"));
    Msg::show(QStringLiteral("数据删除成功！"));
}

void TPeriodStatementForm::BitBtn3Click()
{
    if (!hasRows(dbhouse->qcwhzbd) || !confirmed(QStringLiteral("您确定要保存当前的对账数据吗？")))
        return;
    // The code is checked only after the clerk has confirmed the save.
    if (Edit4->text().isEmpty()) {
        Msg::show(SideTables(side_).emptyCodeMessage);
        return;
    }
    {
        const HeldInput held;
        SaveStatementCopies(side_, dbhouse->qcwhzbd, ProgressPainter(pgg1));
    }
    showDone(pgg1);
    Msg::show(QStringLiteral("数据保存成功，可以到历史对账查询里查询！"));
}

// ---- the history tab

void TPeriodStatementForm::BitBtn10Click()
{
    // Both dates are required here, but the name is not.
    if (Edit6->text().isEmpty()) {
        Msg::show(QStringLiteral("账期开始日期不能为空！"));
        return;
    }
    if (Edit7->text().isEmpty()) {
        Msg::show(QStringLiteral("截止日期不能为空！"));
        return;
    }
    const auto period = readPeriod(Edit6, Edit7);
    if (!period)
        return;
    const auto [from, to] = *period;
    // Only ksrq is compared with the range, so a saved statement is listed when its period starts
    // inside it, even if it ends after the range does.
    dbhouse->qckhzcx.reopen(QStringLiteral("select * from x_cwhzb_bak where dzlx= :dzlx and "
                       "khmc like :khmc  and ksrq>= :rq0  and "
                       "ksrq<= :rq1  order by iid "),
        {{QStringLiteral("dzlx"), SideTables(side_).kind},
            {QStringLiteral("khmc"), QLatin1Char('%') + Edit5->text() + QLatin1Char('%')},
            {QStringLiteral("rq0"), from}, {QStringLiteral("rq1"), to}});
    // The first summary's saved lines are shown at once, without a click.
    dbhouse->qckhzcx.first();
    showHistoryLines();
}

void TPeriodStatementForm::showHistoryLines()
{
    if (!hasRows(dbhouse->qckhzcx)) {
        // With no summaries the lines query is closed, which empties DBGridEh3.
        dbhouse->qckmxcx.close();
        return;
    }
    OpenSavedLines(dbhouse->qckmxcx, side_, SavedStatementOf(dbhouse->qckhzcx));
}

void TPeriodStatementForm::DBGridEh1CellClick()
{
    if (hasRows(dbhouse->qckhzcx))
        showHistoryLines();
}

void TPeriodStatementForm::DBGridEh3CellClick()
{
    // editLine rereads the iid of the current line itself, so this value only reflects the last
    // click.
    if (hasRows(dbhouse->qckmxcx))
        SelectedLineId = int(dbhouse->qckmxcx.field(QStringLiteral("iid")).asInteger());
}

void TPeriodStatementForm::BitBtn11Click() { ExportGridEhXls(&dbhouse->qckmxcx, DBGridEh3); }

void TPeriodStatementForm::BitBtn21Click()
{
    Query& sums = dbhouse->qckhzcx;
    if (!hasRows(sums) || !Msg::confirmDestructive(QStringLiteral("您确定要删除选择的对账数据吗？")))
        return;
    // The current summary row says which saved statement goes; afterwards the summaries are read
    // again from their first row and its lines shown.
    DeleteSavedStatement(side_, SavedStatementOf(sums));
    sums.close();
    sums.open();
    sums.first();
    showHistoryLines();
    Msg::show(QStringLiteral("数据删除成功！"));
}

void TPeriodStatementForm::BitBtn16Click()
{
    // The statements listed are the window's own side's, so the name is
    // looked for among that side's counterparties.
    openCounterpartySearch(side_, Edit5->text());
    // The picked row's name column is the side's own, so a supplier window fills Edit5 from its
    // master's name column.
    const QString name = SideTables(side_).masterName;
    const PickOutcome outcome = pickCounterparty(this, side_, [&](Query& row) {
        Edit5->setText(row.field(name).asString());
        FocusField(Edit6);
    });
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit6);
    BitBtn16->hide();
}

void TPeriodStatementForm::BitBtn14Click()
{
    if (PickDate(this, Edit6))
        FocusField(Edit7);
    BitBtn14->hide();
}

void TPeriodStatementForm::BitBtn15Click()
{
    PickDate(this, Edit7);
    BitBtn15->hide();
}

// ---- the batch tab

void TPeriodStatementForm::BitBtn18Click()
{
    if (Edit8->text().isEmpty()) {
        Msg::show(QStringLiteral("账期开始日期不能为空！"));
        return;
    }
    if (Edit9->text().isEmpty()) {
        Msg::show(QStringLiteral("账期截止日期不能为空！"));
        return;
    }
    // Both dates are read before the work tables are emptied.
    const auto period = readPeriod(Edit8, Edit9);
    if (!period)
        return;
    const auto [start, end] = *period;
    {
        const HeldInput held;
        // The count of counterparties returned is not used by this window.
        BuildBatchStatements(side_, start, end, ProgressPainter(pgg2));
        reloadBatch();
    }
    showDone(pgg2);
}

void TPeriodStatementForm::rbbClick() { reloadBatch(); }

void TPeriodStatementForm::reloadBatch()
{
    QString filter;
    // 欠款记录 keeps summaries whose closing debt is above zero and 结清款记录 the rest; a bqjyje of
    // exactly 0 is listed only under 结清款记录.
    if (rbb2->isChecked())
        filter = QStringLiteral(" and bqjyje> :t0");
    else if (rbb3->isChecked())
        filter = QStringLiteral(" and bqjyje<= :t0");
    QVariantMap params{{QStringLiteral("dzlx"), SideTables(side_).kind}};
    if (!filter.isEmpty())
        params.insert(QStringLiteral("t0"), 0.0);
    dbhouse->qplhz.reopen(QStringLiteral("select * from x_cwhzb where dzlx= :dzlx%1 order by iid ").arg(filter), params);
    dbhouse->qplhz.first();
    showBatchLines();
}

void TPeriodStatementForm::showBatchLines()
{
    // The lines of the summary row's statement, by its counterparty's code
    // and its period.
    Query& sums = dbhouse->qplhz;
    // With no summaries the lines query is still reopened, with an empty code and null dates;
    // ksrq= NULL is never true in SQL, so no row comes back and DBGridEh5 empties.
    const bool listed = hasRows(sums);
    dbhouse->qplmx.reopen(QStringLiteral("select * from x_cwmxb where dzlx= :dzlx and "
                       "khbh= :khbh and ksrq= :rq0 and jsrq= :rq1  order by iid "),
        {{QStringLiteral("dzlx"), SideTables(side_).kind},
            {QStringLiteral("khbh"), listed ? sums.field(QStringLiteral("khbh")).asString() : QString()},
            {QStringLiteral("rq0"), listed ? sums.field(QStringLiteral("ksrq")).asDate() : QDate()},
            {QStringLiteral("rq1"), listed ? sums.field(QStringLiteral("jsrq")).asDate() : QDate()}});
}

void TPeriodStatementForm::DBGridEh4CellClick()
{
    if (hasRows(dbhouse->qplhz))
        showBatchLines();
}

void TPeriodStatementForm::BitBtn25Click()
{
    // The export leaves the summary on its first row: the lines below, which
    // 打印 prints, follow it.
    const int before = dbhouse->qplhz.row();
    ExportGridEhXls(&dbhouse->qplhz, DBGridEh4);
    if (dbhouse->qplhz.row() != before)
        DBGridEh4CellClick();
}

void TPeriodStatementForm::BitBtn19Click() { ExportGridEhXls(&dbhouse->qplmx, DBGridEh5); }

void TPeriodStatementForm::BitBtn26Click() { RunReport(*RMsdg, SideTables(side_).templateName, ReportAction::Design); }

void TPeriodStatementForm::BitBtn29Click()
{
    if (!hasRows(dbhouse->qplhz) || !Msg::confirmDestructive(QStringLiteral("您确定要删除当前对账数据吗？")))
        return;
    // The statement built on the single tab goes too, since the delete takes every row of the
    // side.
    EmptyStatementTables(side_);
    // Setting the check does not send clicked, so reloadBatch is called directly to list all
    // summaries again.
    rbb1->setChecked(true);
    reloadBatch();
    Msg::show(QStringLiteral("数据删除成功！"));
}

void TPeriodStatementForm::BitBtn23Click()
{
    if (PickDate(this, Edit8))
        FocusField(Edit9);
    BitBtn23->hide();
}

void TPeriodStatementForm::BitBtn24Click()
{
    PickDate(this, Edit9);
    BitBtn24->hide();
}

// ---- printing

StatementPrintSource TPeriodStatementForm::singleSource(const SingleStatement& printed) const
{
    // Only the lines of that statement print: after a batch the work tables
    // hold every counterparty's.
    StatementPrintSource s;
    s.table = QStringLiteral("x_cwmxb");
    // The filter takes the code and the exact period, so after a batch only this counterparty's
    // lines print.
    s.where = QStringLiteral("dzlx= :dzlx and khbh= :khbh and ksrq= :rq0 and jsrq= :rq1");
    s.params = {{QStringLiteral("dzlx"), SideTables(side_).kind}, {QStringLiteral("khbh"), printed.code},
        {QStringLiteral("rq0"), printed.start}, {QStringLiteral("rq1"), printed.end}};
    s.groupOrder = QStringLiteral("pxdrq,iid");
    s.period = DateText::date(printed.start) + QStringLiteral(" 到 ") + DateText::date(printed.end);
    Query contact(QStringLiteral("qcontact"), &dbhouse->adoconn);
    // The first matching summary by iid gives the contact; when none is found lxr and lxdh stay
    // empty.
    contact.reopen(QStringLiteral("select * from x_cwhzb where %1 order  by iid ").arg(s.where), s.params);
    if (!contact.isEmpty()) {
        s.lxr = contact.field(QStringLiteral("lxr")).asString();
        s.lxdh = contact.field(QStringLiteral("lxdh")).asString();
    }
    return s;
}

StatementPrintSource TPeriodStatementForm::historySource() const
{
    Query& sums = dbhouse->qckhzcx;
    // The current summary row gives the code and period of the saved statement to print.
    const SavedStatement saved = SavedStatementOf(sums);
    StatementPrintSource s;
    s.table = QStringLiteral("x_cwmxb_bak");
    s.where = QStringLiteral("dzlx= :dzlx and khbh= :khbh and ksrq= :rq0 and jsrq= :rq1");
    s.params = {{QStringLiteral("dzlx"), SideTables(side_).kind}, {QStringLiteral("khbh"), saved.code},
        {QStringLiteral("rq0"), saved.start}, {QStringLiteral("rq1"), saved.end}};
    // Saved lines print in iid order alone, not by pxdrq.
    s.groupOrder = QStringLiteral("iid");
    s.code = saved.code;
    s.name = sums.field(QStringLiteral("khmc")).asString();
    s.lxr = sums.field(QStringLiteral("lxr")).asString();
    s.lxdh = sums.field(QStringLiteral("lxdh")).asString();
    s.period = periodOf(sums);
    return s;
}

StatementPrintSource TPeriodStatementForm::batchSource() const
{
    // The lines of the summary's own statement: a build on the single tab
    // since may have replaced them with another period's, which the summary
    // grid, not reloaded, does not show.
    Query& sums = dbhouse->qplhz;
    StatementPrintSource s;
    s.table = QStringLiteral("x_cwmxb");
    s.where = QStringLiteral("dzlx= :dzlx and khbh= :khbh and ksrq= :rq0 and jsrq= :rq1");
    s.params = {{QStringLiteral("dzlx"), SideTables(side_).kind},
        {QStringLiteral("khbh"), sums.field(QStringLiteral("khbh")).asString()},
        {QStringLiteral("rq0"), sums.field(QStringLiteral("ksrq")).asDate()},
        {QStringLiteral("rq1"), sums.field(QStringLiteral("jsrq")).asDate()}};
    s.groupOrder = QStringLiteral("pxdrq,iid");
    s.code = sums.field(QStringLiteral("khbh")).asString();
    s.name = sums.field(QStringLiteral("khmc")).asString();
    s.lxr = sums.field(QStringLiteral("lxr")).asString();
    s.lxdh = sums.field(QStringLiteral("lxdh")).asString();
    s.period = periodOf(sums);
    return s;
}

void TPeriodStatementForm::print(const StatementPrintSource& source)
{
    // No row filled means the statement named by the source is no longer in its table.
    if (FillPeriodStatementPrintBuffer(source) == 0) {
        Msg::show(QStringLiteral("对账数据已被重新统计或删除，请重新查询统计后再打印！"));
        return;
    }
    // A statement is no document: its print marks nothing printed.
    RunReport(*RMsdg, SideTables(side_).templateName, ReportAction::Preview, false);
}

void TPeriodStatementForm::BitBtn17Click()
{
    // The statement of the code and the period in the fields: as the work
    // tables hold it when it was built (by 查询统计 or a batch, lines edited
    // since included), else built now, so that the grid shows what prints.
    const auto wanted = wantedStatement();
    if (!wanted)
        return;
    // A build here empties the side's work tables first, so a batch listed on the third tab loses
    // its rows.
    if (!StatementBuilt(side_, wanted->code, wanted->start, wanted->end))
        buildStatement(*wanted);
    // PrintKind and printed_ are set before btnfh is clicked, because btnfhClick does nothing
    // while printed_ is empty.
    PrintKind = StatementPrintKind;
    printed_ = *wanted;
    // The page groups are numbered and the lines reread before print fills its buffer from the
    // same source.
    btnfh->click();
    print(singleSource(*wanted));
}

void TPeriodStatementForm::btnfhClick()
{
    if (!printed_)
        return;
    // The numbering uses the same source as the print, built again from the statement remembered.
    NumberStatementPageGroup(singleSource(*printed_));
    // qcwhzbd is closed and opened again and put on its first row, so DBGridEh2 shows the lines as
    // they stand after the numbering.
    dbhouse->qcwhzbd.close();
    dbhouse->qcwhzbd.open();
    dbhouse->qcwhzbd.first();
}

void TPeriodStatementForm::BitBtn13Click()
{
    if (!hasRows(dbhouse->qckhzcx))
        return;
    PrintKind = StatementPrintKind;
    btnfh2->click();
    // btnfh2 has already numbered the saved statement's pages and reshown its lines.
    print(historySource());
}

void TPeriodStatementForm::btnfh2Click()
{
    NumberStatementPageGroup(historySource());
    // The saved lines are reread after the numbering and put back on their first row.
    showHistoryLines();
    dbhouse->qckmxcx.first();
}

void TPeriodStatementForm::BitBtn22Click()
{
    if (!hasRows(dbhouse->qplhz))
        return;
    PrintKind = StatementPrintKind;
    btnfh3->click();
    print(batchSource());
}

void TPeriodStatementForm::btnfh3Click()
{
    NumberStatementPageGroup(batchSource());
    // The batch lines are reread after the numbering, for the same summary row.
    showBatchLines();
}

// ---- the line edit

void TPeriodStatementForm::N1Click() { editLine(popupGrid_ ? popupGrid_ : DBGridEh3); }

void TPeriodStatementForm::editLine(DbGrid* grid)
{
    // Each grid edits the lines it shows: the saved lines their copy, the
    // batch lines the work table.
    const bool saved = grid == DBGridEh3;
    Query& q = saved ? dbhouse->qckmxcx : dbhouse->qplmx;
    if (!hasRows(q))
        return;
    auto number = [&](const char* name) {
        const Field f = q.field(QLatin1String(name));
        // A null amount shows as "0"; any other is written in general float notation.
        return f.isNull() ? QStringLiteral("0") : formatFloatGeneral(f.asFloat());
    };
    TFormxgcwdz dialog(this);
    dialog.Edit1->setText(number("je"));
    dialog.Edit2->setText(number("yfkje"));
    dialog.Edit3->setText(number("qkje"));
    dialog.Edit4->setText(q.field(QStringLiteral("bzsm")).asString());
    // A text that is no number is named and the dialog shown again with all
    // that was typed, the field to mend selected; nothing is written until
    // the three read.
    double amounts[3];
    const std::pair<QLineEdit*, QString> fields[] = {{dialog.Edit1, QStringLiteral("销售金额")},
        {dialog.Edit2, QStringLiteral("已收款金额")}, {dialog.Edit3, QStringLiteral("余额（欠款）")}};
    // wrong is cleared on every pass, so each try reads all three amounts again from the dialog's
    // current texts.
    for (QLineEdit* wrong = nullptr;; wrong = nullptr) {
        // Any result other than 6 leaves the line unchanged and returns.
        if (Msg::exec(dialog) != 6)
            return;
        for (int i = 0; i < 3 && !wrong; ++i) {
            try {
                // Entry::number reads the text with the field's label for its message, and
                // MoneyToWrite refuses an amount that would reach the bound of the books; the
                // first refusal ends this pass's reading.
                amounts[i] = MoneyToWrite(Entry::number(fields[i].first->text(), fields[i].second), fields[i].second);
            } catch (const DbError& e) {
                Msg::show(e.message());
                wrong = fields[i].first;
            }
        }
        if (!wrong)
            break;
        // The dialog runs again with everything typed kept and the field to mend selected.
        FocusField(wrong);
    }
    const auto [je, yfkje, qkje] = amounts;
    // The iid is read before the query is closed, since the reopen below moves it.
    SelectedLineId = int(q.field(QStringLiteral("iid")).asInteger());
    // The table follows the grid, and the result says whether the line was still there to be
    // written.
    const bool written = UpdateStatementLine(saved ? QStringLiteral("x_cwmxb_bak") : QStringLiteral("x_cwmxb"),
        SelectedLineId, je, yfkje, qkje, dialog.Edit4->text());
    q.close();
    q.open();
    // After the reopen the grid returns to the edited line, when that line still exists.
    q.locate(QStringLiteral("iid"), SelectedLineId, {true, true});
    // A line that another build or a delete has removed since it was listed.
    if (!written)
        Msg::show(QStringLiteral("这一行对账数据已被重新统计或删除，没有修改，请重新查询！"));
}
