/*
 * Shows the goods of dd_spmcb through qspcx, and for the current goods row loads its stock-in and
 * stock-out lines between two dates into the two tabs of pgg1. Each tab has a status bar with the
 * total quantity and amount of its lines. 查询 filters the goods by Edit1 and then reloads the
 * lines, and a click in the goods grid reloads only the lines. The popup 商品信息查询 filters the goods
 * through TFormspxxcx without touching the lines. FormShow fills the period and the unfiltered
 * goods list, and closing the form closes the goods query and both line queries.
 */
#include "stockcontrol/spjxcmx.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/wholebox.h"
#include "windowkit/gridexport.h"
#include "documents/listform.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documents/querycolumns.h"
#include "stockcontrol/stockform.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

TFormspjxcmx* Formspjxcmx = nullptr;

namespace {

// Columns with their widths; 0 keeps the grid's default.
void setColumns(DbGrid* grid, std::initializer_list<std::pair<QueryColumn, int>> columns)
{
    for (const auto& [c, width] : columns) {
        GridColumn& g = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title));
        if (width > 0)
            g.width = width;
    }
    ShowNumbersAndOperatorsWhole(grid);
}

// "总进货数量" [total] "总金额" [total]: labels centred and raised, totals empty.
QStatusBar* totalsBar(const char* name, const char* quantity, QWidget* parent)
{
    // The size grip is off because the bar only shows totals.
    auto* bar = named(new QStatusBar(parent), name);
    bar->setSizeGripEnabled(false);
    // Panels 0 and 2 are labels, and panels 1 and 3 hold the figures that setTotals and panelText
    // look up by object name.
    const char* texts[4] = {quantity, "", "总金额", ""};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(texts[i]), bar);
        // The name scheme "<bar>_panel<i>" is what setTotals and panelText search for. For
        // example, bar sb1 gets panels sb1_panel0 to sb1_panel3, so renaming here breaks both of
        // them.
        panel->setObjectName(QStringLiteral("%1_panel%2").arg(QLatin1String(name)).arg(i));
        panel->setFixedWidth(200);
        // Only the even panels, which are the labels, are centred and raised. The figure panels
        // keep the plain look of the bar.
        if (i % 2 == 0) {
            panel->setAlignment(Qt::AlignCenter);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Raised);
        }
        bar->addWidget(panel);
    }
    return bar;
}

// A page of the line lists: the grid and, below it, its totals.
std::pair<DbGrid*, QStatusBar*> addLinesPage(QTabWidget* pages, const char* title, const char* gridName, DataSource* source,
                                             std::initializer_list<std::pair<QueryColumn, int>> columns,
                                             const char* barName, const char* quantity)
{
    // The page has no parent when it is created; addTab below makes the tab widget its parent.
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    DbGrid* grid = ListGrid(page, gridName);
    grid->setDataSource(source);
    setColumns(grid, columns);
    ShowLinesInTheirUnits(grid);
    QStatusBar* bar = totalsBar(barName, quantity, page);
    v->addWidget(grid, 1);
    v->addWidget(bar);
    pages->addTab(page, QString::fromUtf8(title));
    return {grid, bar};
}

void setTotals(QStatusBar* bar, double quantity, double amount)
{
    // The panel is found by the name totalsBar gave it, so this works only on bars built there.
    bar->findChild<QLabel*>(bar->objectName() + QStringLiteral("_panel1"))->setText(ShownQuantity(quantity));
    bar->findChild<QLabel*>(bar->objectName() + QStringLiteral("_panel3"))->setText(ShownAmount(amount));
}

// The goods' lines of `table` in the period into `lines`, their totals into `bar`.
void loadLines(Query& lines, QStatusBar* bar, const QString& table, const QString& spbh, const QVariant& from,
               const QVariant& to)
{
    // The list and the sum share this clause, so the totals cover exactly the lines listed. Both
    // dates are inclusive: a period from and to the same day lists that day's lines.
    const QString where = QStringLiteral(" from %1 where spbh= :spbh and drq>= :rq0 and drq<= :rq1 ").arg(table);
    const QVariantMap params{{QStringLiteral("spbh"), spbh}, {QStringLiteral("rq0"), from}, {QStringLiteral("rq1"), to}};
    // In date order, and a day's lines as they were entered, whichever index
    // the goods code is searched by.
    // Each line in its own unit; the total quantity in pieces, as the stock moved.
    lines.reopen(QStringLiteral("select *,") + WholeBox::shownColumnsSql(table) + where + QStringLiteral("order by spbh, drq, iid "),
                 params);
    // The expr1000 and expr1001 aliases are the names read back on the next line. The sum uses the
    // shared qsum query.
    Query& sum = dbhouse->qsum.reopen(
        QStringLiteral("select sum(%1) as expr1000,%2 as expr1001").arg(WholeBox::piecesSql(table), ShownAmountSum(QStringLiteral("je"))) + where, params);
    setTotals(bar, sum.field(QStringLiteral("expr1000")).asFloat(), sum.field(QStringLiteral("expr1001")).asFloat());
    // qsum is closed once its two figures are read, so it is free for the next call and the next
    // list.
    sum.close();
}

} // namespace

TFormspjxcmx::TFormspjxcmx(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formspjxcmx"));
    setWindowTitle(QStringLiteral("单个商品进货出库明细查询"));
    auto* v = new QVBoxLayout(this);

    auto* band = named(new QGroupBox(QStringLiteral("统计条件"), this), "GroupBox1");
    auto* bandRows = new QVBoxLayout(band);
    // The conditions wrap onto more rows in a narrower window; a field
    // stays with its label and its ">>>".
    auto* row = new FlowLayout;
    auto* hints = new QHBoxLayout;
    bandRows->addLayout(row);
    bandRows->addLayout(hints);
    Edit1 = named(new QLineEdit(band), "Edit1");
    Edit1->setFixedWidth(140);
    Edit2 = named(new QLineEdit(band), "Edit2");
    Edit3 = named(new QLineEdit(band), "Edit3");
    for (QLineEdit* e : {Edit2, Edit3}) {
        e->setFixedWidth(90);
        // Both period fields get the date keys; Edit1 stays free text.
        InstallDateKeys(e);
    }
    BitBtn4 = named(new QPushButton(QStringLiteral(">>>"), band), "BitBtn4");
    BitBtn5 = named(new QPushButton(QStringLiteral(">>>"), band), "BitBtn5");
    for (QPushButton* b : {BitBtn4, BitBtn5})
        b->setFixedWidth(36);
    BitBtn1 = named(new QPushButton(QStringLiteral("查询"), band), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("导出进货明细Excel"), band), "BitBtn2");
    BitBtn6 = named(new QPushButton(QStringLiteral("导出出库明细Excel"), band), "BitBtn6");
    BitBtn3 = named(new QPushButton(QStringLiteral("返回"), band), "BitBtn3");
    // Edit1 has no picker, so its lookup is null and only its label and field form its group.
    for (auto [field, label, lookup] : {std::tuple<QLineEdit*, const char*, QPushButton*>{Edit1, "商品编号或名称", nullptr},
                                        {Edit2, "日期从", BitBtn4}, {Edit3, "到", BitBtn5}}) {
        auto* group = new QHBoxLayout;
        group->addWidget(FieldLabelFor(field, QString::fromUtf8(label), band));
        group->addWidget(field);
        if (lookup)
            group->addWidget(lookup);
        row->addLayout(group);
    }
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn6, BitBtn3})
        row->addWidget(b);
    Label4 = named(new QLabel(QStringLiteral("提示：请先点击下面网络的一条商品记录"), band), "Label4");
    Label5 = named(new QLabel(QStringLiteral("选择好日期时间段，为一天，一月或一年"), band), "Label5");
    hints->addWidget(Label4);
    hints->addSpacing(24);
    hints->addWidget(Label5);
    hints->addStretch(1);
    v->addWidget(band);
    ShowWhileFocused(Edit2, BitBtn4);
    ShowWhileFocused(Edit3, BitBtn5);

    auto* goodsBox = named(new QGroupBox(QStringLiteral("商品信息"), this), "GroupBox2");
    auto* gv = new QVBoxLayout(goodsBox);
    dbgrid3 = ListGrid(goodsBox, "dbgrid3");
    dbgrid3->setDataSource(&dbhouse->qspcx_s);
    dbgrid3->setToolTip(QStringLiteral("鼠标右键可以按商品条件查询商品记录"));
    // The widths are in pixels, and every goods column gets one, so none keeps the grid's default.
    setColumns(dbgrid3, {{{"spbh", "商品编号"}, 111},
                         {{"spmc", "商品名称"}, 152},
                         {{"xhgg", "型号规格 "}, 90},
                         {{"dw", "单位"}, 62},
                         {{"jhdj", "进货价"}, 89},
                         {{"xsdj", "销售价"}, 97},
                         {{"pyzjh", "拼音助记符"}, 134},
                         {{"bzsm", "备注说明"}, 235}});
    gv->addWidget(dbgrid3);
    v->addWidget(goodsBox, 1);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("商品信息查询"));
    N1->setObjectName(QStringLiteral("N1"));
    dbgrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right-click point is mapped through the grid's viewport to screen coordinates, so the
    // menu opens where the user clicked.
    connect(dbgrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(dbgrid3->viewport()->mapToGlobal(p)); });

    pgg1 = named(new QTabWidget(this), "pgg1");
    // Each page returns its grid and bar, and these are stored as DBGrid2 and sb1, then dbgrid5
    // and sb2.
    std::tie(DBGrid2, sb1) = addLinesPage(pgg1, "进货明细", "DBGrid2", &dbhouse->qrkmxcx_s,
                                          {{{"ddbh", "入库单号"}, 131},
                                           {{"spbh", "商品编号"}, 77},
                                           {{"spmc", "商品名称"}, 90},
                                           {{"xhgg", "型号规格"}, 90},
                                           {{"dw", "单位"}, 42},
                                           {{"sl", "数量"}, 90},
                                           {{"dj", "单价"}, 0},
                                           {{"je", "金额"}, 60},
                                           {{"ckmc", "仓库名称"}, 88},
                                           {{"bzsm", "备注"}, 142},
                                           {{"czy", "操作员"}, 61},
                                           {{"cgdh", "采购单号"}, 125}},
                                          "sb1", "总进货数量");
    // Here the column 订单编号 shows field ddbh, which on the stock-in page is 入库单号.
    std::tie(dbgrid5, sb2) = addLinesPage(pgg1, "出库明细", "dbgrid5", &dbhouse->qckmxcx_s,
                                          {{{"xsdh", "出库单号"}, 125},
                                           {{"spbh", "商品编号"}, 77},
                                           {{"spmc", "商品名称"}, 90},
                                           {{"xhgg", "型号规格"}, 90},
                                           {{"dw", "单位"}, 42},
                                           {{"sl", "数量"}, 90},
                                           {{"dj", "单价"}, 0},
                                           {{"je", "金额"}, 60},
                                           {{"czy", "操作员"}, 67},
                                           {{"bzsm", "备注"}, 110},
                                           {{"ddbh", "订单编号"}, 99}},
                                          "sb2", "总出库数量");
    v->addWidget(pgg1, 2);

    // Each date's picker sits in the tab order right after its field, and the goods grid comes
    // last.
    TabChain({Edit1, Edit2, BitBtn4, Edit3, BitBtn5, BitBtn1, BitBtn2, BitBtn6, BitBtn3, dbgrid3});

    // A click anywhere in the goods grid reloads the lines of the row it is now on.
    connect(dbgrid3, &DbGrid::cellClick, this, &TFormspjxcmx::dbgrid3CellClick);
    connect(N1, &QAction::triggered, this, &TFormspjxcmx::N1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn2Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormspjxcmx::BitBtn5Click);
}

TFormspjxcmx::~TFormspjxcmx() = default;

// Returns an empty string when the bar has no such panel, for example panel 4.
QString TFormspjxcmx::panelText(QStatusBar* bar, int panel)
{
    auto* label = bar->findChild<QLabel*>(bar->objectName() + QStringLiteral("_panel%1").arg(panel));
    return label ? label->text() : QString();
}

void TFormspjxcmx::FormShow()
{
    const QDate today = QDate::currentDate();
    // The period opens at the 30 days before today through today. The lines stay empty until a
    // click or 查询 loads them.
    Edit2->setText(DateText::date(today.addDays(-30)));
    Edit3->setText(DateText::date(today));
    dbhouse->qspcx.reopen(QStringLiteral("select * from dd_spmcb order by spbh,spmc "));
}

void TFormspjxcmx::searchGoods(const QString& text)
{
    // One pattern serves all four fields, so the text is matched the same way in the code, name,
    // model and pinyin initials.
    const QVariant pattern = FilterValue(text, FilterMatch::Contains);
    dbhouse->qspcx.reopen(QStringLiteral("select * from dd_spmcb where spbh like :spbh or spmc like :spmc or xhgg like :xhgg "
                                         "or pyzjh like :pyzjh order by spbh,spmc "),
                          {{QStringLiteral("spbh"), pattern},
                           {QStringLiteral("spmc"), pattern},
                           {QStringLiteral("xhgg"), pattern},
                           {QStringLiteral("pyzjh"), pattern}});
}

void TFormspjxcmx::showLines()
{
    // When the period is out of order nothing is reloaded, and both line lists keep their rows.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    // Both dates are read first: a bad one changes no list.
    const QVariant from = FilterValue(Edit2->text(), FilterMatch::Date);
    const QVariant to = FilterValue(Edit3->text(), FilterMatch::Date);
    Query& goods = dbhouse->qspcx;
    // With no goods row the code is empty, so each list shows only lines stored with an empty
    // code.
    const QString spbh = goods.active() && !goods.isEmpty() ? goods.field(QStringLiteral("spbh")).asString() : QString();
    // The stock-in lines and their totals come first, then the stock-out ones, each from its own
    // table and into its own query and bar.
    loadLines(dbhouse->qrkmxcx, sb1, StockInKind().lines, spbh, from, to);
    loadLines(dbhouse->qckmxcx, sb2, StockOutKind().lines, spbh, from, to);
}

void TFormspjxcmx::dbgrid3CellClick()
{
    Query& goods = dbhouse->qspcx;
    // An empty or closed goods list leaves the line lists as they are.
    if (!goods.active() || goods.isEmpty())
        return;
    showLines();
}

void TFormspjxcmx::BitBtn1Click()
{
    // The period is checked before the goods search, so an out-of-order period changes neither the
    // goods nor the lines.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    searchGoods(Edit1->text());
    // The lines follow whichever goods row is current after the new search.
    showLines();
}

void TFormspjxcmx::N1Click()
{
    TFormspxxcx dialog(this);
    // Only 确定 (6) runs the search. The lines are not reloaded until a goods row is clicked or 查询
    // runs.
    if (Msg::exec(dialog) == 6)
        searchGoods(dialog.Edit1->text());
}

// Exports the stock-in lines as DBGrid2 shows them; BitBtn6 does the same for the stock-out lines.
void TFormspjxcmx::BitBtn2Click() { ExportGridEhXls(&dbhouse->qrkmxcx, DBGrid2); }

void TFormspjxcmx::BitBtn6Click() { ExportGridEhXls(&dbhouse->qckmxcx, dbgrid5); }

void TFormspjxcmx::BitBtn3Click() { close(); }

void TFormspjxcmx::BitBtn4Click()
{
    // Once a start date is picked, the keys move on to the end date. The picker button hides
    // whether or not a date was picked.
    if (PickDate(this, Edit2))
        Edit3->setFocus();
    BitBtn4->hide();
}

void TFormspjxcmx::BitBtn5Click()
{
    // The end date moves the focus nowhere, and its picker hides either way.
    PickDate(this, Edit3);
    BitBtn5->hide();
}

void TFormspjxcmx::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // The goods query and both line queries are closed after the base close handler runs. qsum is
    // already closed by loadLines.
    for (Query* q : {&dbhouse->qspcx, &dbhouse->qrkmxcx, &dbhouse->qckmxcx})
        q->close();
}

TFormspxxcx::TFormspxxcx(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formspxxcx"));
    setWindowTitle(QStringLiteral("商品信息查询条件"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("商品名称或规格或编号"), this));
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(240);
    v->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    auto* cancel = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    // As the default button, 确定 is pressed by Enter in Edit1.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(6); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(7); });
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
}
