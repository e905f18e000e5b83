/*
 * Defines the stock-in entry window. Its layout gives the captions, the stock-in kind, the line
 * queries and the line columns. The class moves Enter through the line fields, turns picked, typed
 * or imported goods into scratch lines, checks and saves the document through SaveStockIn, and
 * prints with the supplier checks and print data.
 */
#include "stockin/xzrk.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "core/linemath.h"
#include "masterdata/masterdata.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/msg.h"
#include "documentcore/stockinsave.h"
#include "documents/supplierentry.h"
#include "documentcore/documentkind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFormxzrk* Formxzrk = nullptr;

EntryWindowLayout StockInEntryLayout()
{
    EntryWindowLayout s;
    s.objectName = "Formxzrk";
    s.caption = QStringLiteral("编辑进货入库单(点保存后，库存自动增加)");
    s.numberLabel = QStringLiteral("入库单号");
    s.sourceLabel = QStringLiteral("采购单号");
    s.codeLabel = QStringLiteral("供货商编号");
    s.nameLabel = QStringLiteral("供货商名");
    s.codeMissing = QStringLiteral("供货商编号不能为空！");
    s.nameMissing = QStringLiteral("供货商名称不能为空！");
    s.addCounterpartyCaption = QStringLiteral("先添加供货商");
    s.addGoodsCaption = QStringLiteral("先添加商品");
    s.lineGroupTitle = QStringLiteral("输入一行入库单");
    s.newDocumentCaption = QStringLiteral("重填入库单");
    s.saveCaption = QStringLiteral("保存整张入库单");
    s.designCaption = QStringLiteral("报表设计");
    s.kind = &StockInKind();
    s.importsLines = true;
    s.lines = &dbhouse->qrkbd;
    s.linesSource = &dbhouse->qrkbd_s;
    s.columns = {EntryColumn("spbh", "商品编号", 90, true), EntryColumn("spmc", "商品名称", 160, true),
                 EntryColumn("xhgg", "型号规格", 100, true), EntryColumn("dw", "单位", 50, true),
                 EntryColumn("sl", "数量", 70, false), EntryColumn("dj", "单价", 70, false),
                 EntryColumn("je", "金额", 80, false), EntryColumn("bzsm", "备注", 150, true)};
    s.readsPaidAmount = true;
    return s;
}

TFormxzrk::TFormxzrk(QWidget* owner) : TEntryWindow(StockInEntryLayout(), owner)
{
    // Enter walks from the goods name through model, unit, quantity, price, Edit14 and origin, and
    // then on to BitBtn1.
    enterMovesTo(Edit7, Edit8);
    enterMovesTo(Edit8, ComboBox3);
    enterMovesTo(ComboBox3, Edit12);
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterMovesTo(Edit14, Edit15);
    enterMovesTo(Edit15, BitBtn1);
}

// New numbers come from NewStockInNo, the same series SaveStockIn draws from when it renumbers.
QString TFormxzrk::newDocumentNo() { return NewStockInNo(); }

// ---- supplier

void TFormxzrk::BitBtn10Click() { LookUpSupplier(*this); }

void TFormxzrk::BitBtn7Click() { PickSupplierWithEditing(*this); }

// ---- goods

void TFormxzrk::pickGoods(bool alwaysOpen)
{
    Query& q = dbhouse->qspcx;
    const GoodsPickOptions options = PurchaseGoodsPickOptions(alwaysOpen);
    struct Goods {
        QString spbh, spmc, xhgg, dw, cd, pzwh, qxdw;
        double jhdj = 0;
        qint64 qx = 0;
        QString scrq;
    };
    std::vector<Goods> picked;
    LineRows lines;
    int ticked = 0;
    // The callback runs once for each ticked row. It stores both the goods fields and a scratch
    // line priced at the row's jhdj, and ticked keeps the last n it was passed.
    const PickOutcome outcome = PickTickedGoods(this, q, options, [&](Query& row, int n) {
        ticked = n;
        auto text = [&row](const char* c) { return row.field(QLatin1String(c)).asString(); };
        picked.push_back({text("spbh"), text("spmc"), text("xhgg"), text("dw"), text("cd"), text("pzwh"), text("qxdw"),
                          row.field(QStringLiteral("jhdj")).asFloat(), row.field(QStringLiteral("qx")).asInteger(), text("scrq")});
        lines.push_back(PickedGoodsLine(row, picked.back().jhdj, false));
    });
    // BitBtn11 is hidden after every pick, whatever the outcome.
    BitBtn11->hide();
    if (outcome == PickOutcome::NoRow) {
        FocusField(Edit7);  // nothing on file matches: the keys go on to the name
        return;
    }
    // When nothing is picked and a row did match, nothing changes, not even the line refresh.
    if (picked.empty())
        return;
    // A single tick fills the typing fields instead of adding a line: price jhdj, quantity 1, not
    // boxed (否). The cursor then waits on the quantity. Several ticks go straight into the scratch
    // lines.
    if (ticked == 1) {
        const Goods& g = picked.front();
        Edit6->setText(g.spbh);
        Edit7->setText(g.spmc);
        Edit8->setText(g.xhgg);
        Edit13->setText(formatFloatGeneral(g.jhdj));
        ComboBox3->setCurrentText(g.dw);
        Edit11->setText(g.scrq);
        esfzx->setText(QStringLiteral("否"));
        epzwh->setText(g.pzwh);
        Edit15->setText(g.cd);
        Edit12->setText(QStringLiteral("1"));
        FocusField(Edit12);
        goodsTaken();
    } else {
        // The date is read once for all the added lines, which also get the document and order
        // numbers.
        const QDate drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
        for (QVariantMap& line : lines)
            line.insert({{QStringLiteral("ddbh"), Edit2->text()}, {QStringLiteral("cgdh"), Edit9->text()}, {QStringLiteral("drq"), drq}});
        AppendScratchLines(StockInKind(), lines);
    }
    // Reached after both single and multiple picks.
    refreshLines();
}

void TFormxzrk::BitBtn11Click()
{
    ClearGoodsTicks();
    // This search starts from the typed code and passes false. BitBtn15 lists every goods item and
    // passes true.
    OpenGoodsSearch(dbhouse->qspcx, Edit6->text());
    pickGoods(false);
}

void TFormxzrk::BitBtn15Click()
{
    ClearGoodsTicks();
    dbhouse->qspcx.reopen(QStringLiteral("select * from dd_spmcb order by spbh,spmc "));
    pickGoods(true);
}

// ---- lines

void TFormxzrk::insertTypedLine(const TypedLine& line)
{
    // The price and tax rate come from the goods whose code is in Edit6.
    const GoodsPrices goods = GoodsPricesOf(Edit6->text());
    const double jhdj = goods.jhdj;
    const double slz = goods.slz;
    QVariantMap columns = typedLineValues(line);
    columns.insert({{QStringLiteral("ddbh"), Edit2->text()},
                    {QStringLiteral("cgdh"), Edit9->text()},
                    {QStringLiteral("jhdj"), jhdj},
                    {QStringLiteral("sfzx"), false},
                    {QStringLiteral("qxdw"), QStringLiteral("天")},
                    {QStringLiteral("yxrq"), QVariant()},  // a typed stock-in line has no expiry date
                    {QStringLiteral("slz"), slz},
                    {QStringLiteral("se"), line.se}});
    insertScratchLine(columns);
}

QVariantMap TFormxzrk::importedLine(const Entry::ImportedLine& line, const QDate& drq)
{
    const GoodsPrices goods = GoodsPricesOf(line.spbh);
    // A boxed line takes the box purchase price zxjhdj, and a loose one takes jhdj.
    const double jhdj = line.sfzx ? goods.zxjhdj : goods.jhdj;
    QVariantMap columns = importedLineValues(line, drq, jhdj);
    // Imported lines get the document number, and yjrq is cleared.
    columns.insert({{QStringLiteral("ddbh"), Edit2->text()}, {QStringLiteral("yjrq"), QVariant()}});
    return columns;
}

// ---- stored documents

// ---- save

bool TFormxzrk::validateHeader() { return CheckSupplierHeader(*this); }

TEntryWindow::SaveOutcome TFormxzrk::saveDocument()
{
    const DocumentHeader h = typedHeader();
    Edit57->setText(QStringLiteral("0"));
    // Print kind 6 matches the 6 that documentPrint passes to SupplierDocumentPrint.
    printsAs(6, h.number);
    // openedNo_ lets SaveStockIn tell a re-save of the opened document from a clash of numbers.
    // The stock, the returns and the payments then change in its one transaction.
    return savedAs(SaveStockIn(h, openedNo_));
}

// ---- printing

bool TFormxzrk::validatePrint() { return CheckSupplierPrint(*this); }

DocumentPrint TFormxzrk::documentPrint() { return SupplierDocumentPrint(*this, 6); }

// The template is chosen from the stock-in print family.
QString TFormxzrk::templateName() { return ChooseTemplate(PrintFamily::StockIn); }
