/*
 * The entry window for purchase orders and branch requests, built on TEntryWindow.
 * PurchaseEntryLayout supplies the texts, the scratch line tables (qcgbd) and the columns. The
 * constructor reshapes the header, adding the deposit Edit57 and the read-only kind edjlx, moves
 * the batch editors into the line group, and sets the Tab and Enter order. The kind in edjlx
 * steers the rest: relabel swaps the labels and the supplier picker, and BitBtn10Click searches
 * suppliers or warehouses. Goods arrive by typing, by single lookup, by a ticked multi-pick or
 * from a sales order; each path adds purchase columns to its lines. Saving checks the header and
 * deposit and then calls SavePurchase.
 */
#include "purchase/xzcg.h"
#include "core/figures.h"
#include "core/money.h"
#include "core/rounding.h"
#include "windowkit/numkeyfilter.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "core/booklimit.h"
#include "core/linemath.h"
#include "ledger/ledger.h"
#include "masterdata/masterdata.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documentcore/handovers.h"
#include "documentcore/purchasesave.h"
#include "documents/supplierentry.h"
#include "documentcore/documentkind.h"
#include "stockout/stockout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Filled by openers through runEntryWindow; 新增 and 修改 in the purchase list both work on the
// instance held here.
TFormxzcg* Formxzcg = nullptr;

EntryWindowLayout PurchaseEntryLayout()
{
    EntryWindowLayout s;
    s.objectName = "Formxzcg";
    s.caption = QStringLiteral("编辑采购单/申请单");
    s.numberLabel = QStringLiteral("采购单号");
    s.sourceLabel = QStringLiteral("订单号");
    s.sourceVisible = true;
    s.codeLabel = QStringLiteral("供货商编号");
    s.nameLabel = QStringLiteral("供货商名");
    s.codeMissing = QStringLiteral("供货商编号不能为空！");
    s.nameMissing = QStringLiteral("供货商名称不能为空！");
    s.addCounterpartyCaption = QStringLiteral("先添加供货商");
    s.addGoodsCaption = QStringLiteral("先添加商品");
    s.lineGroupTitle = QStringLiteral("输入一行采购单");
    s.newDocumentCaption = QStringLiteral("重填采购单");
    s.saveCaption = QStringLiteral("保存整张采购单");
    s.designCaption = QStringLiteral("报表设计");
    s.typedLinesSinglePiece = false;  // goods picked in whole boxes stay whole boxes
    s.panelWidth = 120;
    s.kind = &PurchaseKind();
    s.importsLines = true;
    s.lines = &dbhouse->qcgbd;
    s.linesSource = &dbhouse->qcgbd_s;
    // Each EntryColumn names a key, a title and a width; the last, sfzx, becomes a check box
    // below.
    s.columns = {EntryColumn("spbh", "商品编号", 80, true),  EntryColumn("spmc", "商品名称", 130, true),
                 EntryColumn("xhgg", "型号规格", 80, true),  EntryColumn("dw", "单位", 45, true),
                 EntryColumn("sl", "数量", 60, false),       EntryColumn("dj", "单价", 60, false),
                 EntryColumn("je", "金额", 70, false),       EntryColumn("bzsm", "备注", 110, false),
                 EntryColumn("scrq", "生产日期", 85, true),  EntryColumn("qx", "保质期", 50, true),
                 EntryColumn("qxdw", "保质期单位", 70, true), EntryColumn("sfzx", "整箱", 40, true)};
    // back() is the sfzx column, since it is the last in the list.
    s.columns.back().checkbox = true;
    s.taxPanelCaption = QStringLiteral("税额合计");
    s.readsPaidAmount = true;
    return s;
}

TFormxzcg::TFormxzcg(QWidget* owner) : TEntryWindow(PurchaseEntryLayout(), owner)
{
    // The header grid is the layout of Edit1's parent; the cast relies on that layout being a
    // QGridLayout.
    QWidget* top = Edit1->parentWidget();
    auto* header = static_cast<QGridLayout*>(top->layout());
    // No warehouse and no payment method: the kind and the deposit sit there.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, Label1, ComboBox5, Label5})
        w->hide();
    // The deposit takes row 2, columns 4–5, and the kind takes row 3, columns 2–3.
    header->addWidget(new QLabel(QStringLiteral("已付款金额"), top), 2, 4);
    header->addWidget(Edit57, 2, 5);
    Edit57->show();
    InstallNumKeyFilter(Edit57);
    edjlx = named(new QLineEdit(top), "edjlx");
    edjlx->setReadOnly(true);
    header->addWidget(new QLabel(QStringLiteral("单据类型"), top), 3, 2);
    header->addWidget(edjlx, 3, 3);
    // The sales order button runs BitBtn14Click.
    BitBtn14 = addSourceButton(QStringLiteral("直接选择订单"), [this] { BitBtn14Click(); });
    Label15->setText(QStringLiteral("生产厂家"));
    layOutBatchEditors();

    // Tab reads the header row by row, the deposit, the kind and the order
    // button where they stand, and goes on into the line editors.
    QWidget* const tabs[] = {Edit1, BitBtn12, Edit2,  Edit21, BitBtn10,  BitBtn7, Edit9, BitBtn14, Edit3,
                                   Edit4, Edit16,   Edit5,  Edit57, Edit19,    ComboBox4, edjlx, Edit20, Edit6};
    // Chains each widget after the one before it: 18 widgets give 17 setTabOrder calls.
    for (size_t i = 1; i < std::size(tabs); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    // Every change of kind relabels: 新增, showHeader and previous/next all write edjlx.
    connect(edjlx, &QLineEdit::textChanged, this, &TFormxzcg::relabel);
    connect(BitBtn18, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn18Click(); }); });

    // Enter walks the line editors in turn, from name through spec, unit, quantity, price, Edit14,
    // production date, expiry and batch to BitBtn1; the producer field Edit15 also leads to
    // BitBtn1.
    enterMovesTo(Edit7, Edit8);
    enterMovesTo(Edit8, ComboBox3);
    enterMovesTo(ComboBox3, Edit12);
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterMovesTo(Edit14, Edit11);
    enterMovesTo(Edit11, eyxrq);
    enterMovesTo(eyxrq, eph);
    enterMovesTo(eph, BitBtn1);
    enterMovesTo(Edit15, BitBtn1);

    // In the grid and the lists Down moves as it always does.
    downAddsLine({Edit6, Edit7, Edit8, Edit12, Edit13, Edit14, Edit15, Edit11, eyxrq, eph, epzwh});
    // Run once for the empty kind: it is not 采购单, so the window opens with warehouse labels and
    // BitBtn7 hidden until a kind is set.
    relabel();
}

void TFormxzcg::layOutBatchEditors()
{
    // Assumes GroupBox1 is laid out by a grid whose button row starts at (2, 0).
    auto* g = static_cast<QGridLayout*>(GroupBox1->layout());
    // The batch editors take the row of the buttons, which moves down.
    QLayoutItem* buttons = g->itemAtPosition(2, 0);
    g->removeItem(buttons);
    // The button row moves to row 3, spanning all 8 columns, and row 2 takes four label and editor
    // pairs.
    g->addItem(buttons, 3, 0, 1, 8);
    auto* date = new QHBoxLayout;
    date->setSpacing(2);
    date->addWidget(Edit11, 1);
    date->addWidget(BitBtn18);
    g->addWidget(new QLabel(QStringLiteral("生产日期"), GroupBox1), 2, 0);
    g->addLayout(date, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("有效日期"), GroupBox1), 2, 2);
    g->addWidget(eyxrq, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("批号"), GroupBox1), 2, 4);
    g->addWidget(eph, 2, 5);
    g->addWidget(new QLabel(QStringLiteral("批准文号"), GroupBox1), 2, 6);
    g->addWidget(epzwh, 2, 7);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit11, BitBtn18, eyxrq, eph, epzwh})
        w->show();
}

// Only the exact text 采购单 counts; an empty kind or 申请单 both mean a request.
bool TFormxzcg::isPurchaseOrder() const { return edjlx->text() == QStringLiteral("采购单"); }

void TFormxzcg::relabel()
{
    const bool order = isPurchaseOrder();
    // The supplier picker with add and change applies to orders only.
    BitBtn7->setVisible(order);
    Label21->setText(order ? QStringLiteral("供货商编号") : QStringLiteral("仓库编号"));
    Label3->setText(order ? QStringLiteral("供货商名") : QStringLiteral("仓库名称"));
}

QString TFormxzcg::newDocumentNo() { return NewPurchaseNo(); }

// ---- counterparty

void TFormxzcg::BitBtn10Click()
{
    if (isPurchaseOrder()) {
        Query& q = dbhouse->qkhcx;
        const QString t = Edit21->text();
        // The code matches by prefix, and the name and pinyin initials by substring: typing 01
        // finds codes starting with 01 and names containing 01.
        q.reopen(QStringLiteral("select * from dd_gysmcb where gysbh like :gysbh or gysmc like :gysmc or pyzjh like :pyzjh order by gysmc "),
                    {{QStringLiteral("gysbh"), t + QLatin1Char('%')},
                     {QStringLiteral("gysmc"), QLatin1Char('%') + t + QLatin1Char('%')},
                     {QStringLiteral("pyzjh"), QLatin1Char('%') + t + QLatin1Char('%')}});
        // NoRow leaves the typed name to be entered by hand; Picked moves on to Edit19; any other
        // outcome leaves the focus where it is.
        switch (PickFromQuery(this, Formdcgysmlq, q, {}, [this](Query& row) { TakeSupplier(*this, row); })) {
        case PickOutcome::NoRow:
            FocusField(Edit3);  // a supplier not on file is typed by hand
            break;
        case PickOutcome::Picked:
            FocusField(Edit19);
            break;
        default:
            break;
        }
    } else {
        // A request goes to a branch: every warehouse is offered.
        Query& q = dbhouse->qdcfd;
        q.reopen(QStringLiteral("select * from dd_ckmcb order by ckbh,ckmc "));
        PickOptions options;
        // The picker always opens and never takes a lone row by itself, so even a single warehouse
        // is offered for confirmation.
        options.alwaysOpen = true;
        options.takeSingleRow = false;
        if (PickFromQuery(this, Formdcfdxx, q, options, [this](Query& row) {
                Edit21->setText(row.field(QStringLiteral("ckbh")).asString());
                Edit3->setText(row.field(QStringLiteral("ckmc")).asString());
            }) == PickOutcome::Picked)
            FocusField(Edit4);
    }
    // The lookup button hides after every outcome, cancel included.
    BitBtn10->hide();
}

void TFormxzcg::BitBtn7Click() { PickSupplierWithEditing(*this); }

// ---- goods

void TFormxzcg::takeGoods(Query& row)
{
    auto text = [&row](const char* c) { return row.field(QLatin1String(c)).asString(); };
    // The whole-box tick selects the box price zxjhdj instead of jhdj and is kept in esfzx as 是 or
    // 否, which insertTypedLine reads back.
    const bool wholeBox = row.field(QStringLiteral("sfzx")).asBoolean();
    Edit6->setText(text("spbh"));
    Edit7->setText(text("spmc"));
    Edit8->setText(text("xhgg"));
    Edit13->setText(formatFloatGeneral(row.field(wholeBox ? QStringLiteral("zxjhdj") : QStringLiteral("jhdj")).asFloat()));
    ComboBox3->setCurrentText(text("dw"));
    Edit11->setText(dateText(row, "scrq"));
    esfzx->setText(wholeBox ? QStringLiteral("是") : QStringLiteral("否"));
    epzwh->setText(text("pzwh"));
    Edit15->setText(text("cd"));
    // Quantity starts at 1 with the focus on it, ready to be overwritten.
    Edit12->setText(QStringLiteral("1"));
    FocusField(Edit12);
    goodsTaken();
}

void TFormxzcg::pickGoods(bool alwaysOpen)
{
    Query& q = dbhouse->qspcx;
    const GoodsPickOptions options = PurchaseGoodsPickOptions(alwaysOpen);
    std::vector<QVariantMap> lines;
    int ticked = 0;
    // When the callback gets n equal to 1, the row fills the line editors; any other row becomes a
    // collected line with an empty ddbh and this document's number.
    const PickOutcome outcome = PickTickedGoods(this, q, options, [&](Query& row, int n) {
        // ticked keeps the last n, so a nonzero value means the callback ran at least once.
        ticked = n;
        const bool wholeBox = row.field(QStringLiteral("sfzx")).asBoolean();
        const double price = row.field(wholeBox ? QStringLiteral("zxjhdj") : QStringLiteral("jhdj")).asFloat();
        if (n == 1) {
            takeGoods(row);
            return;
        }
        QVariantMap line = PickedGoodsLine(row, price, wholeBox);
        line.insert({{QStringLiteral("ddbh"), QString()}, {QStringLiteral("cgdh"), Edit2->text()}});
        lines.push_back(line);
    });
    BitBtn11->hide();
    if (outcome == PickOutcome::NoRow) {
        FocusField(Edit7);  // nothing on file matches: the keys go on to the name
        return;
    }
    if (!lines.empty()) {
        // The header date is parsed once and stamped on every collected line.
        const QDate drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
        for (QVariantMap& line : lines)
            line.insert(QStringLiteral("drq"), drq);
        // Appends, so lines already entered stay.
        AppendScratchLines(PurchaseKind(), lines);
    }
    if (ticked != 0)
        refreshLines();
}

void TFormxzcg::BitBtn11Click()
{
    // Clears earlier ticks so they do not carry into this search.
    ClearGoodsTicks();
    Query& q = dbhouse->qspcx;
    OpenGoodsSearch(q, Edit6->text());
    // One goods item found is the one meant.
    if (q.recordCount() == 1) {
        takeGoods(q);
        q.close();
        BitBtn11->hide();
        return;
    }
    pickGoods(false);
}

void TFormxzcg::BitBtn15Click()
{
    ClearGoodsTicks();
    // Every goods item is listed; pickGoods(true) opens the picker even so.
    dbhouse->qspcx.reopen(QStringLiteral("select * from dd_spmcb order by spbh, spmc "));
    pickGoods(true);
}

void TFormxzcg::BitBtn18Click() { pickBatchOrDate(); }

// ---- a sales order

void TFormxzcg::BitBtn14Click()
{
    PickSalesOrder(this, [this](const QString& ddbh) {
        // The sales order lines are fetched for this document's number; focus moves to the
        // counterparty only when the handover is taken.
        if (takeHandOver(LinesOfSalesOrderForPurchase(ddbh, Edit2->text()), QStringLiteral("订单")))
            FocusField(Edit21);  // the supplier or branch comes next
    });
}

// ---- lines

void TFormxzcg::insertTypedLine(const TypedLine& line)
{
    // The cost price comes from the goods record, as a box price or a unit price according to
    // esfzx; the tax rate comes from the goods too, while the tax comes from the typed line.
    const bool wholeBox = esfzx->text() == QStringLiteral("是");
    const GoodsPrices goods = GoodsPricesOf(Edit6->text());
    const double jhdj = wholeBox ? goods.zxjhdj : goods.jhdj;
    const double slz = goods.slz;
    QVariantMap columns = typedLineValues(line);
    columns.insert({{QStringLiteral("ddbh"), QString()},
                    {QStringLiteral("cgdh"), Edit2->text()},
                    {QStringLiteral("jhdj"), jhdj},
                    {QStringLiteral("sfzx"), wholeBox},
                    {QStringLiteral("qxdw"), QStringLiteral("天")},
                    {QStringLiteral("slz"), slz},
                    {QStringLiteral("se"), line.se}});
    insertScratchLine(columns);
}

QVariantMap TFormxzcg::importedLine(const Entry::ImportedLine& line, const QDate& drq)
{
    const GoodsPrices goods = GoodsPricesOf(line.spbh);
    // An imported line picks its price by its own sfzx; yjrq is stored as null.
    const double jhdj = line.sfzx ? goods.zxjhdj : goods.jhdj;
    QVariantMap columns = importedLineValues(line, drq, jhdj);
    columns.insert({{QStringLiteral("ddbh"), QString()}, {QStringLiteral("cgdh"), Edit2->text()}, {QStringLiteral("yjrq"), QVariant()}});
    return columns;
}

LineEditCall TFormxzcg::lineEditCall()
{
    // A changed line keeps a shelf life of one day; its tax follows its amount.
    LineEditCall call = TEntryWindow::lineEditCall();
    // The base function is captured by value and runs first; insert then replaces any qx and qxdw
    // it set, giving 1 and 天.
    call.extraColumns = [taxed = call.extraColumns](const LineEditValues& v) {
        QVariantMap columns = taxed(v);
        columns.insert({{QStringLiteral("qx"), 1}, {QStringLiteral("qxdw"), QStringLiteral("天")}});
        return columns;
    };
    return call;
}

// ---- stored documents

void TFormxzcg::showHeader(const DocumentHeader& h)
{
    TEntryWindow::showHeader(h);
    if (!h.djlx.isEmpty())
        edjlx->setText(h.djlx);
}

void TFormxzcg::showPaidAmount(const QString& number)
{
    // An unknown number leaves the field empty; a found deposit of 0 shows 0.
    bool found = false;
    const double deposit = PurchaseDeposit(number, &found);
    Edit57->setText(found ? formatFloatGeneral(deposit) : QString());
}

// ---- save

bool TFormxzcg::validateHeader()
{
    if (!allFilled({{Edit1->text(), QStringLiteral("日期不能为空！")},
                    {Edit21->text(), QStringLiteral("供货商编号不能为空！")},
                    {Edit3->text(), QStringLiteral("供货商名称不能为空！")}}))
        return false;
    // The print globals take this document's number here, before the date and deposit checks.
    PrintKind = 3;
    PrintDocNo = Edit2->text();
    double deposit = 0;
    try {
        // Parsed only as a check: parse errors arrive as DbError, and its message is shown.
        Entry::date(Edit1->text(), QStringLiteral("日期"));
        // Kept in cents, within the bound: one that comes to 0.00 is no
        // deposit, as an empty one.
        deposit = MoneyToWrite(Entry::number(Edit57->text(), QStringLiteral("已付款金额")), QStringLiteral("已付款金额"));
    } catch (const DbError& e) {
        Msg::warning(e.message());
        return false;
    }
    // A deposit is money paid to the supplier: it is never below nothing.
    if (deposit < 0) {
        Msg::warning(QStringLiteral("已付款金额不能为负数！"));
        FocusField(Edit57);
        return false;
    }
    // An empty field shows 0 once it has passed; for example, an empty deposit yields 0 and the
    // question below.
    if (Edit57->text().isEmpty())
        Edit57->setText(QStringLiteral("0"));
    // A zero deposit needs a Yes to save; a No keeps the window open with nothing written.
    if (deposit == 0
        && Msg::box(QStringLiteral("已付款金额为0,确认要保存吗？"), QStringLiteral("询问"), Msg::Yes | Msg::No, Msg::Question) != Msg::Yes)
        return false;
    return true;
}

TEntryWindow::SaveOutcome TFormxzcg::saveDocument()
{
    const DocumentHeader h = typedHeader();
    printsAs(3, h.number);
    // SavePurchase receives the typed header together with openedNo_; the tax it returns fills
    // panel 5.
    const SavedDocument saved = SavePurchase(h, openedNo_);
    setPanelText(5, ShownAmount(saved.tax));
    return savedAs(saved);
}

DocumentHeader TFormxzcg::typedHeader()
{
    DocumentHeader h = TEntryWindow::typedHeader();
    h.djlx = edjlx->text();
    // The kind and the deposit are added to the base header.
    h.deposit = Entry::number(Edit57->text(), QStringLiteral("已付款金额"));
    return h;
}

// ---- printing

bool TFormxzcg::validatePrint()
{
    return printable(QStringLiteral("订单号不能为空！"), QStringLiteral("供商商编号不能为空！"), QStringLiteral("供商商名称不能为空！"));
}

DocumentPrint TFormxzcg::documentPrint()
{
    // The print data is built before the totals are refreshed.
    DocumentPrint p = partyPrint(3, QStringLiteral("cgdh"), QStringLiteral("cgdh"));
    showTotals();
    return p;
}

QString TFormxzcg::templateName() { return ChooseTemplate(PrintFamily::Purchase); }
