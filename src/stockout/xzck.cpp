/*
 * Builds the stock-out entry window and its steps for the shared TEntryWindow. The layout sets its
 * captions, line columns and scratch line queries. Around that sit the customer and stock lookups,
 * the sales-order hand-over, and the stock checks on typed, imported and edited lines. Every line
 * step first requires a warehouse in ComboBox1. When the s_kc setting is on, the check counts the
 * goods' scratch lines plus the line being added or changed against that warehouse. The save goes
 * through SaveStockOut, and Formxzck is the pointer OpenStockOutEntry hands to OpenEntryOn.
 */
#include "documentcore/lastsaleprice.h"
#include "stockout/xzck.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "masterdata/masterdata.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/msg.h"
#include "stockout/stockout.h"
#include "documentcore/handovers.h"
#include "documentcore/stockcheck.h"
#include "documentcore/stockoutsave.h"
#include "documentcore/documentkind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFormxzck* Formxzck = nullptr;

EntryWindowLayout StockOutEntryLayout()
{
    EntryWindowLayout s;
    s.objectName = "Formxzck";
    s.caption = QStringLiteral("编辑出库单(点保存后，库存自动减少)");
    s.numberLabel = QStringLiteral("出库单号");
    s.sourceLabel = QStringLiteral("订单号");
    s.codeLabel = QStringLiteral("客户编号");
    s.nameLabel = QStringLiteral("客户名称");
    s.codeMissing = QStringLiteral("客户编号不能为空！");
    s.nameMissing = QStringLiteral("客户名称不能为空！");
    s.addCounterpartyCaption = QStringLiteral("先添加客户");
    s.lineGroupTitle = QStringLiteral("输入一行出库单");
    s.newDocumentCaption = QStringLiteral("重填出库单");
    s.saveCaption = QStringLiteral("保存整张单据");
    s.designCaption = QStringLiteral("出库单报表设计");
    s.panelWidth = 140;
    s.kind = &StockOutKind();
    s.importsLines = true;
    // lines is the scratch line query, and lineEditCall reads the row being edited from it.
    s.lines = &dbhouse->qckbd;
    s.linesSource = &dbhouse->qckbd_s;
    s.columns = {EntryColumn("spbh", "商品编号", 90, true), EntryColumn("spmc", "商品名称", 160, true),
                 EntryColumn("xhgg", "型号规格", 100, true), EntryColumn("dw", "单位", 50, true),
                 EntryColumn("sl", "数量", 70, false), EntryColumn("dj", "单价", 70, false),
                 EntryColumn("je", "金额", 80, false), EntryColumn("bzsm", "备注", 150, false)};
    s.readsPaidAmount = true;
    return s;
}

// This constructor delegates to the layout constructor, then adds the Enter chain and the hidden
// order button.
TFormxzck::TFormxzck(QWidget* owner) : TFormxzck(StockOutEntryLayout(), owner)
{
    installEnterChain();
    // BitBtn14 is created beside Edit9 and starts hidden.
    BitBtn14 = new QPushButton(QStringLiteral("直接选择订单"), Edit9->parentWidget());
    BitBtn14->setObjectName(QStringLiteral("BitBtn14"));
    BitBtn14->setAutoDefault(false);
    BitBtn14->hide();
    leavesLine(BitBtn14, BitBtn14->text(), [this] { BitBtn14Click(); });  // the order's lines replace the typed ones
}

TFormxzck::TFormxzck(const EntryWindowLayout& shape, QWidget* owner) : TEntryWindow(shape, owner)
{
    // The click runs inside guarded.
    connect(BitBtn18, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn18Click(); }); });
}

void TFormxzck::installEnterChain()
{
    // Two chains end on BitBtn1: one over the line fields from Edit7, one over the batch and
    // expiry fields from Edit11.
    enterMovesTo(Edit7, Edit8);
    enterMovesTo(Edit8, ComboBox3);
    enterMovesTo(ComboBox3, Edit12);
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterMovesTo(Edit14, Edit15);
    enterMovesTo(Edit15, BitBtn1);
    enterMovesTo(Edit11, eyxrq);
    enterMovesTo(eyxrq, eph);
    enterMovesTo(eph, BitBtn1);
}

QString TFormxzck::newDocumentNo() { return NewStockOutNo(); }

// The check turns on only when s_kc reads exactly "是", the same reading the save uses.
bool TFormxzck::checksStock() const { return Global->s_kc == QStringLiteral("是"); }

// With no warehouse, the method shows the message and focuses ComboBox1, so callers only need to
// return false.
bool TFormxzck::warehouseChosen()
{
    if (!ComboBox1->currentText().isEmpty())
        return true;
    Msg::show(QStringLiteral("仓库名称不能为空！"));
    FocusField(ComboBox1);
    return false;
}

// ---- customer

void TFormxzck::takeCustomer(Query& row)
{
    Edit21->setText(row.field(QStringLiteral("khbh")).asString());
    Edit3->setText(row.field(QStringLiteral("khmc")).asString());
    Edit4->setText(row.field(QStringLiteral("lxr")).asString());
    Edit16->setText(row.field(QStringLiteral("lxdh")).asString());
    Edit5->setText(row.field(QStringLiteral("khdz")).asString());
}

QString TFormxzck::namePattern(const QString& text) const
{
    // matchAnywhere wraps the text in % on both sides ("ab" → "%ab%"); otherwise only a trailing %
    // is added ("ab%"). Codes are matched by prefix in the callers.
    return lookups_.matchAnywhere ? QLatin1Char('%') + text + QLatin1Char('%') : text + QLatin1Char('%');
}

void TFormxzck::BitBtn10Click()
{
    Query& q = dbhouse->qkhcx;
    const QString t = Edit21->text();
    q.reopen(QStringLiteral("select * from dd_khmcb where khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh order by khmc "),
                {{QStringLiteral("khbh"), t + QLatin1Char('%')},
                 {QStringLiteral("khmc"), namePattern(t)},
                 {QStringLiteral("pyzjh"), namePattern(t)}});
    // No matching row sends the focus to Edit3, a pick sends it to Edit19, and other outcomes
    // leave the focus where it is.
    switch (PickFromQuery(this, Formdckhmlq, q, {}, [this](Query& row) { takeCustomer(row); })) {
    case PickOutcome::NoRow:
        FocusField(Edit3);  // a customer not in the table is typed by hand
        break;
    case PickOutcome::Picked:
        FocusField(Edit19);
        break;
    default:
        break;
    }
    // The button hides whatever the outcome.
    BitBtn10->hide();
}

void TFormxzck::BitBtn7Click()
{
    Query& q = dbhouse->qkhcx;
    q.reopen(QStringLiteral("select * from dd_khmcb order by khmc "));
    PickOptions options;
    // The full customer list opens with its new and modify buttons shown.
    options.alwaysOpen = true;
    options.prepare = [](QDialog& d) {
        auto& picker = static_cast<TFormdckhmlq&>(d);
        picker.newButton->show();
        picker.modifyButton->show();
    };
    if (PickFromQuery(this, Formdckhmlq, q, options, [this](Query& row) { takeCustomer(row); }) == PickOutcome::Picked)
        FocusField(Edit19);
}

// ---- goods from the stock

bool TFormxzck::searchStock()
{
    // Ticks left by an earlier search are cleared first.
    ClearGoodsTicks();
    const QString t = Edit6->text();
    const QString names = namePattern(t);
    // stockByBatch makes the fourth key the batch number ph instead of the goods' pinyin initials.
    const QString alsoBy = lookups_.stockByBatch ? QStringLiteral("dd_kcb.ph") : QStringLiteral("dd_spmcb.pyzjh");
    // A stock-out lists the stock of its own warehouse; with none chosen yet,
    // every warehouse's, and the row picked names the document's.
    const QString ckmc = lookups_.ownWarehouse ? ComboBox1->currentText() : QString();
    TFormdckcxx* picker = nullptr;
    const PickOutcome outcome = PickStockRowOf(
        this, ckmc,
        QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg "
                       "   or %1 like :also  ) ")
            .arg(alsoBy),
        {{QStringLiteral("spbh"), t + QLatin1Char('%')},
         {QStringLiteral("spmc"), names},
         {QStringLiteral("xhgg"), names},
         {QStringLiteral("also"), names}},
        [&](Query& row) {
            // A row picked while no warehouse is chosen names the
            // document's, a return's too.
            if (!takeWarehouseOf(row))
                return;
            // A row counts as whole boxes only when the setting allows it, the picker was handed
            // over, and its rb1 is not checked; while picker is null the row is taken per piece.
            const bool wholeBox = lookups_.wholeBoxes && picker && !picker->rb1->isChecked();
            // Last prices apply unless strdcjg reads exactly "否".
            const bool lastPrices = Global->strdcjg != QStringLiteral("否");
            const QString spbh = row.field(QStringLiteral("spbh")).asString();
            Query& goods = dbhouse->qspcx;
            goods.reopen(QStringLiteral("select * from dd_spmcb where spbh= :spbh  order by spbh,spmc "), {{QStringLiteral("spbh"), spbh}});
            auto price = [&goods](const char* c) { return goods.isEmpty() ? 0.0 : goods.field(QLatin1String(c)).asFloat(); };
            // The per-box zxdj is used only for a whole box with last prices on; otherwise the
            // per-piece xsdj. A last sale price other than 0 wins over it: a last price of 12.5
            // against a list price of 11 gives 12.5, and no last price (0) gives 11.
            const double listPrice = wholeBox && lastPrices ? price("zxdj") : price("xsdj");
            goods.close();
            const double lastPrice = lastPrices ? LastSalePrice(Edit21->text(), spbh, wholeBox) : 0;
            takeStockRow(row, lastPrice != 0 ? lastPrice : listPrice, wholeBox);
        },
        [&picker](TFormdckcxx& d) { picker = &d; });
    // Every outcome except NoRow returns true.
    if (outcome != PickOutcome::NoRow)
        return true;
    FocusField(Edit7);  // no stock matches: the keys go on to the name
    return false;
}

void TFormxzck::BitBtn11Click()
{
    // The lines are refreshed only when the search handled a row.
    if (searchStock())
        refreshLines();
    BitBtn11->hide();
}

void TFormxzck::BitBtn18Click() { pickBatchOrDate(); }

// ---- a sales order

void TFormxzck::BitBtn14Click()
{
    PickSalesOrder(this, [this](const QString& ddbh) {
        // The order's lines are fetched for the number in Edit2 and handed over under the label
        // 订单.
        takeHandOver(LinesOfSalesOrderForStockOut(ddbh, Edit2->text()), QStringLiteral("订单"));
    });
}

// ---- lines

bool TFormxzck::checkLine()
{
    if (!warehouseChosen())
        return false;
    if (!checksStock())
        return true;
    double sl = 0;
    try {
        sl = Entry::number(Edit12->text(), QStringLiteral("数量"));
    } catch (const DbError&) {
        return true;  // the line's own reading says what is wrong
    }
    // The typed quantity comes in as extraPieces, on top of every scratch line of the goods. For
    // example, scratch lines of 4 and a typed 3 against a stock of 6 need 7, so the line is
    // refused.
    if (const auto shortage = StockOutShortage(Edit6->text(), ComboBox1->currentText(), openedNumber(), sl)) {
        Msg::show(shortage->message());
        return false;
    }
    return true;
}

QVariantMap TFormxzck::typedLineColumns(const TypedLine& line)
{
    // A whole-box line reads "是" in esfzx and takes the per-box purchase price zxjhdj instead of
    // jhdj.
    const bool wholeBox = esfzx->text() == QStringLiteral("是");
    const Goods goods = goodsOf(Edit6->text());
    QVariantMap columns = typedLineValues(line);
    // A typed line names no order and carries the document number from Edit2.
    columns.insert({{QStringLiteral("ddbh"), QString()},
                    {QStringLiteral("xsdh"), Edit2->text()},
                    {QStringLiteral("jhdj"), wholeBox ? goods.zxjhdj : goods.jhdj},
                    {QStringLiteral("sfzx"), wholeBox},
                    {QStringLiteral("qxdw"), QString()}});
    return columns;
}

void TFormxzck::insertTypedLine(const TypedLine& line) { insertScratchLine(typedLineColumns(line)); }

QVariantMap TFormxzck::importedLineColumns(const Entry::ImportedLine& line, const QDate& drq, const Goods& goods)
{
    // An imported line's purchase price follows its own sfzx flag.
    QVariantMap columns = importedLineValues(line, drq, line.sfzx ? goods.zxjhdj : goods.jhdj);
    columns.insert({{QStringLiteral("ddbh"), QString()}, {QStringLiteral("xsdh"), Edit2->text()}});
    return columns;
}

TFormxzck::Goods TFormxzck::importedGoods(const Entry::ImportedLine& line)
{
    const Goods goods = goodsOf(line.spbh);  // the import has refused codes the goods master lacks
    StockLine pieces;
    pieces.spbh = line.spbh;
    pieces.spmc = line.spmc;
    pieces.sl = line.sl;
    pieces.sfzx = line.sfzx;
    LinePieces(pieces);  // a whole box of goods without pieces per box is refused here, row named
    return goods;
}

QVariantMap TFormxzck::importedLine(const Entry::ImportedLine& line, const QDate& drq)
{
    // This throws instead of asking, so the import stops on this row.
    if (ComboBox1->currentText().isEmpty())
        throw DbError(QStringLiteral("仓库名称不能为空！"));
    return importedLineColumns(line, drq, importedGoods(line));
}

void TFormxzck::checkImportedLine(const Entry::ImportedLine& line)
{
    // Counted with the lines already in the document, the imported ones included.
    if (checksStock())
        if (const auto shortage = StockOutShortage(line.spbh, ComboBox1->currentText(), openedNumber()))
            throw DbError(shortage->message());
}

bool TFormxzck::canEditLine() { return warehouseChosen(); }

LineEditCall TFormxzck::lineEditCall()
{
    LineEditCall call = TEntryWindow::lineEditCall();
    if (!checksStock())
        return call;
    // The current scratch row's goods, box data and iid are copied into the callback, so the check
    // does not rely on where the row query stands later.
    Query& row = *shape().lines;
    StockLine line;
    line.spbh = row.field(QStringLiteral("spbh")).asString();
    line.spmc = row.field(QStringLiteral("spmc")).asString();
    line.sfzx = row.field(QStringLiteral("sfzx")).asBoolean();
    line.zxs = row.field(QStringLiteral("zxs")).asFloat();
    const qint64 iid = row.field(QStringLiteral("iid")).asInteger();
    // The edit is refused with the shortage message when the other scratch lines of the goods,
    // plus this line's new pieces, exceed the stock.
    call.accept = [this, line, iid](const LineEditValues& v) {
        StockLine changed = line;
        changed.sl = v.sl;
        // The line's other lines of the goods count; the line itself with its new quantity.
        if (const auto shortage = StockOutShortage(line.spbh, ComboBox1->currentText(), openedNumber(), LinePieces(changed), iid)) {
            Msg::show(shortage->message());
            return false;
        }
        return true;
    };
    return call;
}

// ---- stored documents

// ---- save

bool TFormxzck::validateHeader()
{
    // All four fields must be filled: the date, the customer code and name, and the warehouse.
    return allFilled({{Edit1->text(), QStringLiteral("日期不能为空！")},
                      {Edit21->text(), QStringLiteral("客户编号不能为空！")},
                      {Edit3->text(), QStringLiteral("客户名称不能为空！")},
                      {ComboBox1->currentText(), QStringLiteral("仓库名称不能为空！")}});
}

TEntryWindow::SaveOutcome TFormxzck::saveDocument()
{
    const DocumentHeader h = typedHeader();
    Edit57->setText(QStringLiteral("0"));
    printsAs(5, h.number);
    // openedNo_ goes in as the opened number, which Entry::numberForSave weighs against the typed
    // one when it settles the number.
    return savedAs(SaveStockOut(h, openedNo_));
}

// ---- printing

bool TFormxzck::validatePrint()
{
    return printable(QStringLiteral("订单号不能为空！"), QStringLiteral("客户编号不能为空！"), QStringLiteral("客户名称不能为空！"));
}

// Both the header and the lines are keyed by xsdh.
DocumentPrint TFormxzck::documentPrint() { return partyPrint(printKind(), QStringLiteral("xsdh"), QStringLiteral("xsdh")); }

// The template is chosen from the stock-out print family.
QString TFormxzck::templateName() { return ChooseTemplate(PrintFamily::StockOut); }
