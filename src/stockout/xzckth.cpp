#include "stockout/xzckth.h"
#include "documentcore/documentkind.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "masterdata/masterdata.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"
#include "stockout/dcckxx.h"
#include "documentcore/stockoutreturnsave.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormxzckth* Formxzckth = nullptr;

namespace {

EntryWindowLayout returnLayout()
{
    EntryWindowLayout s = StockOutEntryLayout();
    s.objectName = "Formxzckth";
    s.caption = QStringLiteral("出库退货管理");
    s.numberLabel = QStringLiteral("退货单号");
    s.sourceLabel = QStringLiteral("出库单号");
    s.sourceVisible = true;
    s.addCounterpartyCaption.clear();
    s.lineGroupTitle = QStringLiteral("输入一行出库退货单");
    s.saveCaption = QStringLiteral("保存整张单退货单");
    s.quantityLabel = QStringLiteral("退货数量");
    s.typedLinesSinglePiece = false;  // the stock search may choose whole boxes
    s.unitHint = QStringLiteral("按件录入请选商品的单位；整箱的行请用“直接选择出库单”从原出库单取。");
    s.kind = &StockOutReturnKind();
    for (GridColumn& c : s.columns)
        if (c.fieldName == QLatin1String("sl"))
            c.title = QStringLiteral("退货数量");
    s.readsPaidAmount = false;
    return s;
}

} // namespace

TFormxzckth::TFormxzckth(QWidget* owner) : TFormxzck(returnLayout(), owner)
{
    lookups_.matchAnywhere = false;
    lookups_.stockByBatch = true;
    lookups_.wholeBoxes = true;
    // A return puts the goods back into its own warehouse, whichever
    // warehouse's row the search showed them in.
    lookups_.ownWarehouse = false;
    // The source document's button beside its number.
    BitBtn14 = addSourceButton(QStringLiteral("直接选择出库单"), [this] { BitBtn14Click(); });
    // Payment method and manufacturer are kept but not shown.
    ComboBox5->hide();
    Label5->hide();
    Label15->setText(QStringLiteral("生产厂家"));
    Label15->hide();
    Edit15->hide();
    // Enter goes through a line from its quantity; the amount adds it.
    enterMovesTo(Edit12, Edit13);
    enterMovesTo(Edit13, Edit14);
    enterClicks(Edit14, BitBtn1);
}

QString TFormxzckth::newDocumentNo() { return NewStockOutReturnNo(); }

// ---- stock search

void TFormxzckth::BitBtn11Click()
{
    searchStock();
    refreshLines();
    BitBtn11->hide();
}

// ---- the source document

void TFormxzckth::BitBtn14Click()
{
    TFormdcckxx picker(this);
    const int result = ExecHeld(Formdcckxx, picker);
    takeSourceDocument(picker, result, QStringLiteral("出库单"), QStringLiteral("此出库单存在退货单，请直接在以前退货单里修改！"));
}

// ---- lines

// A return takes back what the customer brings: no warehouse or stock is
// checked for a line.
bool TFormxzckth::checkLine() { return TEntryWindow::checkLine(); }

bool TFormxzckth::canEditLine() { return TEntryWindow::canEditLine(); }

QVariantMap TFormxzckth::typedLineColumns(const TypedLine& line)
{
    QVariantMap columns = TFormxzck::typedLineColumns(line);
    // Edit15 holds the manufacturer, not a remark; shelf lives are in days;
    // a typed return line keeps no expiry, batch or approval number.
    columns.insert(QStringLiteral("bzsm"), QString());
    columns.insert(QStringLiteral("qxdw"), QStringLiteral("天"));
    for (const char* c : {"yxrq", "ph", "pzwh"})
        columns.remove(QLatin1String(c));
    return columns;
}

QVariantMap TFormxzckth::importedLine(const Entry::ImportedLine& line, const QDate& drq)
{
    return importedLineColumns(line, drq, importedGoods(line));
}

// ---- save

bool TFormxzckth::validateHeader()
{
    if (!TFormxzck::validateHeader())
        return false;
    // Known before anything is written: a stored return is never taken
    // back for a date that then does not convert.
    try {
        Entry::date(Edit1->text(), QStringLiteral("日期"));
    } catch (const DbError& e) {
        Msg::warning(e.message());
        return false;
    }
    return true;
}

TEntryWindow::SaveOutcome TFormxzckth::saveDocument()
{
    const DocumentHeader h = typedHeader();
    printsAs(9, h.number);
    return savedAs(SaveStockOutReturn(h, openedNo_));
}

// ---- printing

QString TFormxzckth::templateName() { return ChooseTemplate(PrintFamily::StockOutReturn); }
