/*
 * Builds the write-off entry window from a layout table and supplies the write-off specifics the
 * base entry window calls: the number source, header checks, line insertion, save and print. A
 * picked line comes from the stock of the chosen warehouse and is priced by the goods' xsdj. A
 * typed line gets the goods' zxjhdj as its jhdj. The header names no counterparty, only the date,
 * number, warehouse ComboBox1 and note Edit20. Saving goes through SaveWriteOff with print code 14
 * and template bs.
 */
#include "stockcontrol/xzbs.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/linemath.h"
#include "stockcontrol/stocksearch.h"
#include "platform/ui/focusbutton.h"
#include "documentcore/writeoffsave.h"
#include "documentcore/documentkind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFormxzbs* Formxzbs = nullptr;

namespace {

EntryWindowLayout writeOffLayout()
{
    EntryWindowLayout s;
    s.objectName = "Formxzbs";
    s.caption = QStringLiteral("编辑报损出库管理(点保存后，会减库存)");
    s.numberLabel = QStringLiteral("报损单号");
    s.counterparty = false;
    s.lineGroupTitle = QStringLiteral("输入一行报损单");
    s.newDocumentCaption = QStringLiteral("重填出库单");
    s.saveCaption = QStringLiteral("保存整张单据");
    s.designCaption = QStringLiteral("报损单报表设计");
    s.quantityLabel = QStringLiteral("报损数量");
    s.panelTexts = {QStringLiteral("总报损数量"), QString(), QStringLiteral("总报损金额"), QString()};
    s.lineMenu = false;
    // The same 260 that documentPrint passes to partylessPrint.
    s.linesPerGroup = 260;
    s.kind = &WriteOffKind();
    s.lines = &dbhouse->qckbd;
    s.linesSource = &dbhouse->qckbd_s;
    s.columns = {EntryColumn("spbh", "商品编号", 90, true), EntryColumn("spmc", "商品名称", 170, true),
                 EntryColumn("xhgg", "型号规格", 100, true), EntryColumn("dw", "单位", 50, true),
                 EntryColumn("sl", "报损数量", 80, true),   EntryColumn("dj", "单价", 70, true),
                 EntryColumn("je", "报损金额", 80, true),   EntryColumn("bzsm", "备注", 150, true)};
    s.walksStoredNumbers = true;
    s.unitHint = QStringLiteral("报损按件计数，请选商品的单位。");
    return s;
}

} // namespace

TFormxzbs::TFormxzbs(QWidget* owner) : TEntryWindow(writeOffLayout(), owner)
{
    layOutHeader({{{QStringLiteral("日期"), Edit1, BitBtn12},
                   {QStringLiteral("报损单号"), Edit2},
                   {QStringLiteral("仓库名称"), ComboBox1},
                   {QStringLiteral("备注说明"), Edit20}}});
    layOutLineEditors({{{QStringLiteral("商品编号"), Edit6, BitBtn11},
                        {QStringLiteral("商品名称"), Edit7},
                        {QStringLiteral("型号规格"), Edit8},
                        {QStringLiteral("单位"), ComboBox3}},
                       {{QStringLiteral("报损数量"), Edit12}, {QStringLiteral("单价"), Edit13}, {QStringLiteral("报损金额"), Edit14}}});
    ComboBox1->setMinimumWidth(140);
    // After the date field, focus moves on to the warehouse box.
    focusAfterDate = ComboBox1;
    BitBtn12->show();
    // Enter goes through a line as in the other entry windows, on to
    // 输入完一行确定; Down adds the line from any of its fields.
    enterMovesTo(Edit7, Edit8);
    enterMovesTo(Edit8, ComboBox3);
    enterMovesTo(ComboBox3, Edit12);
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterMovesTo(Edit14, BitBtn1);
    // ComboBox3 is not in the list, so the Down key there is left to the combo box.
    downAddsLine({Edit6, Edit7, Edit8, Edit12, Edit13, Edit14});
}

void TFormxzbs::showEvent(QShowEvent* e)
{
    TEntryWindow::showEvent(e);
    FocusField(Edit1);  // the date, typed over when it is not today's
}

QString TFormxzbs::newDocumentNo() { return NewWriteOffNo(); }

void TFormxzbs::BitBtn11Click()
{
    // The rows of the document's warehouse; with none chosen yet, every
    // warehouse's, and the row picked names it.
    const PickOutcome outcome = PickStockRow(this, Edit6->text(), ComboBox1->currentText(), [this](Query& row) {
        // A row that takeWarehouseOf refuses adds no line.
        if (!takeWarehouseOf(row))
            return;
        Query& goods = dbhouse->qspcx;
        goods.reopen(QStringLiteral("select xsdj from dd_spmcb where spbh= :spbh "),
                    {{QStringLiteral("spbh"), row.field(QStringLiteral("spbh")).asString()}});
        // The goods item's xsdj prices the line; a code missing from dd_spmcb gives 0.
        const double xsdj = goods.isEmpty() ? 0 : goods.field(QStringLiteral("xsdj")).asFloat();
        goods.close();
        takeStockRow(row, xsdj, false);
        refreshLines();
    });
    // When no stock row matches, focus goes to the name so the typing continues there.
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit7);
    // The search button hides after every search, whatever its outcome.
    BitBtn11->hide();
}

void TFormxzbs::insertTypedLine(const TypedLine& line)
{
    Query& goods = dbhouse->qy;
    // The zxjhdj of the code typed in Edit6 becomes the line's jhdj; a code not in dd_spmcb gives
    // 0.
    goods.reopen(QStringLiteral("select zxjhdj from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), Edit6->text()}});
    const double zxjhdj = goods.isEmpty() ? 0 : goods.field(QStringLiteral("zxjhdj")).asFloat();
    goods.close();
    QVariantMap columns = typedLineValues(line);
    // Inserting this map replaces any of these keys that typedLineValues already set. The line
    // then carries the write-off number in xsdh, empty ddbh and qxdw, and sfzx true.
    columns.insert({{QStringLiteral("ddbh"), QString()},
                    {QStringLiteral("xsdh"), Edit2->text()},
                    {QStringLiteral("jhdj"), zxjhdj},
                    {QStringLiteral("sfzx"), true},
                    {QStringLiteral("qxdw"), QString()}});
    insertScratchLine(columns);
}

bool TFormxzbs::validateHeader()
{
    // Both the date and the warehouse must be filled before a save.
    return allFilled({{Edit1->text(), QStringLiteral("日期不能为空！")}, {ComboBox1->currentText(), QStringLiteral("仓库名称不能为空！")}});
}

TEntryWindow::SaveOutcome TFormxzbs::saveDocument()
{
    const DocumentHeader h = typedHeader();
    // 14 is the same code that documentPrint passes to partylessPrint.
    printsAs(14, h.number);
    // openedNo_ goes to SaveWriteOff along with the typed header.
    return savedAs(SaveWriteOff(h, openedNo_));
}

// A write-off names no counterparty: its date, number, warehouse and note.
DocumentHeader TFormxzbs::typedHeader() { return partylessHeader(Edit20); }

bool TFormxzbs::validatePrint() { return printable(QStringLiteral("报损单号不能为空！")); }

DocumentPrint TFormxzbs::documentPrint()
{
    // The document number column xsdh, which insertTypedLine fills from Edit2, is also printed on
    // each line.
    DocumentPrint p = partylessPrint(14, QStringLiteral("xsdh"), QStringLiteral("xsdh"), 260);
    p.header.bzsm = Edit20->text();
    return p;
}

QString TFormxzbs::templateName() { return QStringLiteral("bs"); }
