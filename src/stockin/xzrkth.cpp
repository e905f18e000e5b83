/*
 * Builds the stock-in return entry window on the shared entry-window base. Its layout starts from
 * the stock-in window's and is retitled for returns, and the constructor hides the payment box,
 * locks the line grid and adds a button that opens the stock-in picker for a source document.
 * Goods come from the stock picker over qdckc, and each picked row must lie in the header's
 * warehouse. Typed lines take jhdj from dd_spmcb before they join the scratch lines. Saving passes
 * the typed header and openedNo_ to SaveStockInReturn.
 */
#include "stockin/xzrkth.h"
#include "documentcore/documentkind.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "masterdata/masterdata.h"
#include "windowkit/heldmodal.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "stockin/dcrkxx.h"
#include "documentcore/stockinreturnsave.h"
#include "documents/supplierentry.h"
#include "stockin/xzrk.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormxzrkth* Formxzrkth = nullptr;

namespace {

EntryWindowLayout returnLayout()
{
    // Starting from the stock-in layout keeps every table, column and text not changed below the
    // same as in the stock-in window.
    EntryWindowLayout s = StockInEntryLayout();
    s.objectName = "Formxzrkth";
    s.caption = QStringLiteral("入库退货管理");
    s.numberLabel = QStringLiteral("退货单号");
    s.sourceLabel = QStringLiteral("入库单号");
    s.sourceVisible = true;
    s.addCounterpartyCaption.clear();
    s.addGoodsCaption.clear();
    s.lineGroupTitle = QStringLiteral("输入一行入库退货单");
    s.saveCaption = QStringLiteral("保存整张退货单");
    s.quantityLabel = QStringLiteral("退货数量");
    s.noLinesMessage = QStringLiteral("退货单没有明细，不能保存！");
    s.unitHint = QStringLiteral("按件录入请选商品的单位；整箱的行请用“直接选择入库单”从原入库单取。");
    s.kind = &StockInReturnKind();
    // Only the column bound to field sl is retitled; every other column keeps its stock-in title.
    for (GridColumn& c : s.columns)
        if (c.fieldName == QLatin1String("sl"))
            c.title = QStringLiteral("退货数量");
    // Turned off to match the payment combo box and its label, which the constructor hides.
    s.readsPaidAmount = false;
    return s;
}

} // namespace

TFormxzrkth::TFormxzrkth(QWidget* owner) : TEntryWindow(returnLayout(), owner)
{
    setFixedSize(1002, 585);
    // A return records no payment.
    ComboBox5->hide();
    Label5->hide();
    // Nor has it a line import or export; its lines change through 修改 only.
    DBGrid1->setContextMenuPolicy(Qt::NoContextMenu);
    DBGrid1->setGridReadOnly(true);
    DBGrid1->setRowSelect(true);

    // The button is kept in BitBtn14 so the header can expose it; its click runs BitBtn14Click.
    BitBtn14 = addSourceButton(QStringLiteral("直接选择入库单"), [this] { BitBtn14Click(); });

    // Enter goes through a line from its quantity, as in the other entry windows.
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterMovesTo(Edit14, Edit15);
    enterMovesTo(Edit15, BitBtn1);
}

QString TFormxzrkth::newDocumentNo() { return NewStockInReturnNo(); }

void TFormxzrkth::BitBtn10Click() { LookUpSupplier(*this); }

// ---- stock lookup

void TFormxzrkth::BitBtn11Click()
{
    ClearGoodsTicks();
    Query& q = dbhouse->qdckc;
    // The trailing % makes a prefix match: typing AB finds stock whose code, name or model starts
    // with AB, and an empty box lists all stock.
    const QString t = Edit6->text() + QLatin1Char('%');
    q.reopen(StockPickerSelect() + QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg     ) ")
                    + StockPickerOrder(),
                {{QStringLiteral("spbh"), t}, {QStringLiteral("spmc"), t}, {QStringLiteral("xhgg"), t}});
    PickOptions options;
    options.takeSingleRow = false;  // even one stock row is confirmed in the picker
    // The callback runs on the picked row; returning early from it leaves that row untaken.
    const PickOutcome outcome = PickFromQuery(this, Formdckcxx, q, options, [this](Query& row) {
        // Every line leaves by the header's warehouse: a row of another
        // warehouse would take the goods out of the wrong stock. With none
        // chosen yet, the row picked names the return's.
        const QString ckmc = row.field(QStringLiteral("ckmc")).asString();
        // The comparison ignores case, and it is skipped while the header has no warehouse, so the
        // first row picked can still set one.
        if (!ComboBox1->currentText().isEmpty() && ckmc.compare(ComboBox1->currentText(), Qt::CaseInsensitive) != 0) {
            Msg::show(QStringLiteral("所选库存在仓库“%1”，本退货单的仓库是“%2”，退货只能从本单的仓库出库，请选择该仓库的库存！")
                          .arg(ckmc, ComboBox1->currentText()));
            return;
        }
        // takeWarehouseOf can still refuse the row, and then no line is taken.
        if (!takeWarehouseOf(row))
            return;
        takeStockRow(row, row.field(QStringLiteral("jhdj")).asFloat(), false);
    });
    BitBtn11->hide();
    // Any outcome other than NoRow or Picked leaves both focus and lines as they are.
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit7);  // no stock matches: the keys go on to the name
    else if (outcome == PickOutcome::Picked)
        refreshLines();
}

// ---- the source document

void TFormxzrkth::BitBtn14Click()
{
    TFormdcrkxx picker(this);
    // The picker is a local object; its result goes with it to takeSourceDocument, which also gets
    // the message shown when that stock-in document already has a return.
    const int result = ExecHeld(Formdcrkxx, picker);
    takeSourceDocument(picker, result, QStringLiteral("入库单"), QStringLiteral("此入库单存在退货单，请直接在以前退货单里修改！"));
}

// ---- lines

void TFormxzrkth::insertTypedLine(const TypedLine& line)
{
    Query& goods = dbhouse->qy;
    // The price is looked up by the code in Edit6, not from the typed line; an unknown code gives
    // a jhdj of 0.
    goods.reopen(QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), Edit6->text()}});
    const double jhdj = goods.isEmpty() ? 0.0 : goods.field(QStringLiteral("jhdj")).asFloat();
    goods.close();
    QVariantMap columns = typedLineValues(line);
    // These keys overwrite any same-named value from typedLineValues, so every line carries the
    // header's Edit2 as ddbh and Edit9 as cgdh.
    columns.insert({{QStringLiteral("ddbh"), Edit2->text()},
                    {QStringLiteral("cgdh"), Edit9->text()},
                    {QStringLiteral("jhdj"), jhdj},
                    {QStringLiteral("sfzx"), false},
                    {QStringLiteral("qxdw"), QStringLiteral("天")}});
    insertScratchLine(columns);
}

// ---- save

bool TFormxzrkth::validateHeader() { return CheckSupplierHeader(*this); }

TEntryWindow::SaveOutcome TFormxzrkth::saveDocument()
{
    const DocumentHeader h = typedHeader();
    // Print kind 9 is the same kind documentPrint passes to SupplierDocumentPrint, so the saved
    // number prints with the matching layout.
    printsAs(9, h.number);
    // Both the typed header and openedNo_, the number the window was opened with, go to
    // SaveStockInReturn; savedAs turns its result into the window's outcome.
    return savedAs(SaveStockInReturn(h, openedNo_));
}

// ---- printing

bool TFormxzrkth::validatePrint() { return CheckSupplierPrint(*this); }

DocumentPrint TFormxzrkth::documentPrint() { return SupplierDocumentPrint(*this, 9); }

QString TFormxzrkth::templateName() { return ChooseTemplate(PrintFamily::StockInReturn); }
