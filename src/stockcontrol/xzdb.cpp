#include "stockcontrol/xzdb.h"
#include "core/booklimit.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "core/linemath.h"
#include "windowkit/heldmodal.h"
#include "stockcontrol/stocksearch.h"
#include "platform/db/connection.h"
#include "platform/text/datetext.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "stockcontrol/dbxg.h"
#include "stockcontrol/dccgxx.h"
#include "documentcore/handovers.h"
#include "documentcore/transfersave.h"
#include "documentcore/documentkind.h"
#include "documentcore/scratchlines.h"
#include "masterdata/data/warehouses.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TFormxzdb* Formxzdb = nullptr;

namespace {

EntryWindowLayout transferLayout()
{
    EntryWindowLayout s;
    s.objectName = "Formxzdb";
    s.caption = QStringLiteral("调拨单管理");
    s.numberLabel = QStringLiteral("调拨单号");
    s.counterparty = false;
    s.lineGroupTitle = QStringLiteral("输入一行调拨单");
    s.newDocumentCaption = QStringLiteral("重填调拨单");
    s.saveCaption = QStringLiteral("保存整张单据");
    s.designCaption = QStringLiteral("调拨单报表设计");
    s.panelTexts = {QStringLiteral("总数量"), QString()};
    s.lineMenu = false;
    s.printsOnSave = false;
    s.linesPerGroup = 200;
    s.kind = &TransferKind();
    s.lines = &dbhouse->qdbbd;
    s.linesSource = &dbhouse->qdbbd_s;
    s.columns = {EntryColumn("spbh", "商品编号", 110, true), EntryColumn("spmc", "商品名称", 220, true),
                 EntryColumn("xhgg", "型号规格", 140, true), EntryColumn("dw", "单位", 70, true),
                 EntryColumn("dbsl", "调拨数量", 100, true)};
    s.walksStoredNumbers = true;
    s.unitHint = QStringLiteral("调拨按件计数，请选商品的单位。");
    return s;
}

} // namespace

TFormxzdb::TFormxzdb(QWidget* owner) : TEntryWindow(transferLayout(), owner)
{
    setFixedSize(976, 586);
    auto* header = findChild<QFrame*>(QStringLiteral("Panel1"));
    ComboBox2 = named(new QComboBox(header), "ComboBox2");
    ComboBox1->setMinimumWidth(140);
    ComboBox2->setMinimumWidth(140);
    Label3 = new QLabel(QStringLiteral("申请单号"), header);
    Edit3->setReadOnly(true);
    BitBtn14 = named(new QPushButton(QStringLiteral("直接选择申请单"), header), "BitBtn14");
    BitBtn14->setAutoDefault(false);
    layOutHeader({{{QStringLiteral("日期"), Edit1, BitBtn12},
                   {QStringLiteral("调拨单号"), Edit2},
                   {QStringLiteral("调出仓库"), ComboBox1},
                   {QStringLiteral("调入仓库"), ComboBox2}},
                  {{QStringLiteral("备注说明"), Edit4, nullptr, 7}}});
    // The request's number and its button stay hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Label3, BitBtn14})
        w->hide();
    ComboBox3->setMaxVisibleItems(16);
    layOutLineEditors({{{QStringLiteral("商品编号"), Edit6, BitBtn11},
                        {QStringLiteral("商品名称"), Edit7},
                        {QStringLiteral("型号规格"), Edit8},
                        {QStringLiteral("单位"), ComboBox3}},
                       {{QStringLiteral("数量"), Edit12}, {QStringLiteral("备注"), Edit15, nullptr, 5}}});
    focusAfterDate = ComboBox1;
    BitBtn12->show();

    leavesLine(BitBtn14, BitBtn14->text(), [this] { BitBtn14Click(); });  // the request's lines replace the typed ones
    // Enter goes through a line as in the other entry windows, on to
    // 输入完一行确定; Down adds the line from any of its fields.
    enterMovesTo(Edit7, Edit8);
    enterMovesTo(Edit8, ComboBox3);
    enterMovesTo(ComboBox3, Edit12);
    enterMovesTo(Edit12, Edit15);
    enterMovesTo(Edit15, BitBtn1);
    downAddsLine({Edit6, Edit7, Edit8, Edit12, Edit15});
    TabInReadingOrder(this);
}

void TFormxzdb::showEvent(QShowEvent* e)
{
    TEntryWindow::showEvent(e);
    FocusField(Edit1);  // the date, typed over when it is not today's
    // The stock search's ">>>" shows only while the goods code has the
    // focus, so the reading order leaves it out: Tab from the code reaches
    // it before the name.
    QWidget::setTabOrder(Edit6, BitBtn11);
    QWidget::setTabOrder(BitBtn11, Edit7);
}

QString TFormxzdb::newDocumentNo() { return NewTransferNo(); }

void TFormxzdb::selectIn(QComboBox* box, const QString& name)
{
    box->setCurrentIndex(name.isEmpty() ? -1 : box->findText(name, Qt::MatchExactly));
}

void TFormxzdb::documentStarted()
{
    Edit3->clear();
    Edit4->clear();
    ComboBox2->clear();
    for (int i = 0; i < ComboBox1->count(); ++i)
        ComboBox2->addItem(ComboBox1->itemText(i));
    ComboBox2->setCurrentIndex(-1);
    // The main warehouse as it is now: one named today shows without a new
    // login.
    selectIn(ComboBox1, MainWarehouseName());
}

void TFormxzdb::showHeader(const DocumentHeader& h)
{
    if (h.drq.isValid())
        Edit1->setText(DateText::date(h.drq));
    Edit2->setText(h.number);
    Edit3->setText(h.source);
    Edit4->setText(h.bzsm);
    selectIn(ComboBox1, h.ckmc);
    selectIn(ComboBox2, h.drckmc);
}

// ---- lines

void TFormxzdb::BitBtn11Click()
{
    // The rows of the out-warehouse, which the line leaves; with none chosen
    // yet, every warehouse's, and the row picked names it.
    const PickOutcome outcome = PickStockRow(this, Edit6->text(), ComboBox1->currentText(), [this](Query& row) {
        if (!takeWarehouseOf(row))
            return;
        takeStockRow(row, 0, false);
        refreshLines();
    });
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit7);  // no stock matches: the keys go on to the name
    BitBtn11->hide();
}

void TFormxzdb::insertTypedLine(const TypedLine& line)
{
    // The line carries its goods' worth at the purchase price, which the
    // books must be able to hold as any line's amount (Entry::checkedLine).
    insertScratchLine({{QStringLiteral("djh"), Edit2->text()},
                       {QStringLiteral("spbh"), Edit6->text()},
                       {QStringLiteral("spmc"), Edit7->text()},
                       {QStringLiteral("xhgg"), Edit8->text()},
                       {QStringLiteral("dw"), line.dw},
                       {QStringLiteral("scrq"), line.scrq},
                       {QStringLiteral("yxrq"), line.yxrq},
                       {QStringLiteral("ph"), eph->text()},
                       {QStringLiteral("pzwh"), epzwh->text()},
                       {QStringLiteral("sccj"), Edit15->text()},
                       {QStringLiteral("dbsl"), line.sl},
                       {QStringLiteral("dbdj"), line.jhdj},
                       {QStringLiteral("dbje"), line.worth},
                       {QStringLiteral("drq"), line.drq},
                       {QStringLiteral("czy"), OperatorName},
                       {QStringLiteral("sfzx"), false}});
}

void TFormxzdb::editCurrentLine()
{
    Query& line = *shape().lines;
    const qint64 iid = line.field(QStringLiteral("iid")).asInteger();
    TFormdbxg dialog(this);
    dialog.unitHint = shape().unitHint;
    dialog.ComboBox1->addItems(LookupEntries(QStringLiteral("商品单位")));
    auto text = [&line](const char* c) { return line.field(QLatin1String(c)).asString(); };
    dialog.Edit6->setText(text("spbh"));
    dialog.Edit7->setText(text("spmc"));
    dialog.Edit8->setText(text("xhgg"));
    dialog.ComboBox1->setCurrentText(text("dw"));
    dialog.Edit12->setText(formatFloatGeneral(line.field(QStringLiteral("dbsl")).asFloat()));
    dialog.Edit15->setText(text("sccj"));
    dialog.Edit2->setText(dateText(line, "scrq"));
    dialog.eyxrq->setText(dateText(line, "yxrq"));
    dialog.eph->setText(text("ph"));
    if (ExecHeld(Formdbxg, dialog) != 6)
        return;
    // Read before anything is written: a line the add would refuse, or a
    // date that does not convert, changes nothing.
    const double dbsl = dialog.checkedLine().sl;
    const QDate scrq = Entry::date(dialog.Edit2->text(), QStringLiteral("生产日期"), true);
    const QDate yxrq = Entry::date(dialog.eyxrq->text(), QStringLiteral("有效日期"), true);
    ChangeScratchLine(*shape().kind, iid,
                      {{QStringLiteral("dbsl"), dbsl},
                       {QStringLiteral("dbdj"), 0},
                       {QStringLiteral("dbje"), 0},
                       {QStringLiteral("sccj"), dialog.Edit15->text()},
                       {QStringLiteral("scrq"), scrq},
                       {QStringLiteral("dw"), dialog.ComboBox1->currentText()},
                       {QStringLiteral("yxrq"), yxrq},
                       {QStringLiteral("ph"), dialog.eph->text()}});
}

// ---- a branch request's lines

void TFormxzdb::BitBtn14Click()
{
    PurchaseDocKind = QStringLiteral("申请单");
    TFormdccgxx picker(this);
    picker.BitBtn1->click();
    if (ExecHeld(Formdccgxx, picker) != 6)
        return;
    // The request whose lines were shown, a request without lines too; its
    // branch is the one its header names. The ticks stay as left.
    const QString sqdh = picker.loadedNumber();
    if (sqdh.isEmpty())
        return;  // 选择 after a search that found no request
    // The request's lines replace the transfer's: those not stored are
    // asked about first.
    if (!confirmDiscard(QStringLiteral("申请单")))
        return;
    HandOver h = LinesOfRequestForTransfer(sqdh, NewTransferNo());
    h.header.bzsm = Edit4->text();  // the note stays as typed
    ReplaceScratchLines(*shape().kind, h.lines);
    openedNo_.clear();  // a new transfer
    pendingOpen_ = false;
    showHeader(h.header);
    refreshLines();
}

// ---- save and print

bool TFormxzdb::validateHeader()
{
    if (!allFilled({{Edit1->text(), QStringLiteral("日期不能为空！")},
                    {ComboBox1->currentText(), QStringLiteral("调出仓库名称不能为空！")},
                    {ComboBox2->currentText(), QStringLiteral("调入仓库名称不能为空！")}}))
        return false;
    if (ComboBox1->currentText() == ComboBox2->currentText()) {
        Msg::show(QStringLiteral("调入仓库和调出仓库名称不能相同！"));
        return false;
    }
    return true;
}

TEntryWindow::SaveOutcome TFormxzdb::saveDocument()
{
    const DocumentHeader h = typedHeader();
    printsAs(5, h.number);
    return savedAs(SaveTransfer(h, openedNo_));
}

DocumentHeader TFormxzdb::typedHeader()
{
    // Out of one warehouse into another, for the branch request in Edit3.
    DocumentHeader h = partylessHeader(Edit4);
    h.drckmc = ComboBox2->currentText();
    h.source = Edit3->text();
    return h;
}

bool TFormxzdb::validatePrint() { return printable(QStringLiteral("单号不能为空！")); }

DocumentPrint TFormxzdb::documentPrint()
{
    DocumentPrint p = partylessPrint(9, QStringLiteral("djh"), QString(), 200);  // the lines print no number
    p.header.extra = {{QStringLiteral("drckmc"), ComboBox2->currentText()}, {QStringLiteral("dcckmc"), ComboBox1->currentText()}};
    p.lineShape.qtyColumn = QStringLiteral("dbsl");
    p.lineShape.noteColumn = QStringLiteral("sccj");
    p.lineShape.priced = false;
    return p;
}

QString TFormxzdb::templateName() { return QStringLiteral("db"); }
