/*
 * Defines the goods import: twelve field names in sheet order, written through qspcx. cellValue
 * turns the five figure columns into numbers and leaves the text columns as read. The category
 * labels are hidden, and the form height is fixed to what stays visible.
 */
#include "masterdata/drsp.h"
#include "core/dbhouse.h"
#include "windowkit/heldmodal.h"
#include "platform/db/dberror.h"
#include "platform/text/numbertext.h"
#include "platform/ui/formkit.h"

#include <QLabel>
#include <cmath>

TFormdrsp* Formdrsp = nullptr;

namespace {
// The enumerators follow the field list's order, so each one is also that field's column index.
enum Column { Code, Name, Model, Unit, PurchasePrice, SalePrice, PiecesPerBox, BoxSalePrice, BoxPurchasePrice };

// The heading of a figure's column in the goods workbook.
QString heading(int column)
{
    // The default branch serves BoxPurchasePrice, the only figure column not named above.
    switch (column) {
    case PurchasePrice: return QStringLiteral("进货价");
    case SalePrice: return QStringLiteral("销售价");
    case PiecesPerBox: return QStringLiteral("每箱数量");
    case BoxSalePrice: return QStringLiteral("每箱批发价");
    default: return QStringLiteral("每箱进货价");
    }
}
}

TFormdrsp::TFormdrsp(QWidget* parent)
    : TMasterImport({"Formdrsp", QStringLiteral("商品导入"), QStringLiteral("商品资料导入格式"),
                     QStringLiteral("导入商品资料"), &GoodsMaster,
                     {QStringLiteral("spbh"), QStringLiteral("spmc"), QStringLiteral("xhgg"), QStringLiteral("dw"),
                      QStringLiteral("jhdj"), QStringLiteral("xsdj"), QStringLiteral("zxs"), QStringLiteral("zxdj"),
                      QStringLiteral("zxjhdj"), QStringLiteral("cd"), QStringLiteral("pzwh"), QStringLiteral("bzsm")},
                     &dbhouse->qspcx},
                    parent)
{
    Label13 = named(new QLabel(QStringLiteral("节点编号："), this), "Label13");
    Label14 = named(new QLabel(QStringLiteral("父节点编号："), this), "Label14");
    Label16 = named(new QLabel(QStringLiteral("父节点名称："), this), "Label16");
    for (QLabel* l : {Label13, Label14, Label15, Label16, labels.nodeCaption, labels.nodeIndex, labels.parentIndex,
                      labels.parentCaption})
        l->hide();
    // The height is fixed after the labels are hidden, so it fits only the visible widgets.
    setFixedHeight(sizeHint().height());
}

QVariant TFormdrsp::cellValue(int column, const QString& cell) const
{
    switch (column) {
    case PurchasePrice:
    case SalePrice:
    case BoxSalePrice:
    case BoxPurchasePrice:
    case PiecesPerBox: {
        // An empty price is 0.0 and an empty pieces-per-box is 1.
        if (cell.isEmpty())
            return column == PiecesPerBox ? QVariant(1) : QVariant(0.0);
        const auto read = NumberText::read(cell);
        // An unreadable figure aborts with a DbError that names its column heading and the cell
        // text.
        if (!read)
            throw DbError(ConversionError::notANumber(heading(column), cell));
        const double v = *read;
        if (column != PiecesPerBox)
            return v;
        // Pieces per box must be a whole number of 0 or more. "2.5" and "-3" throw, "12" gives 12,
        // and "0" becomes 1.
        if (v != std::floor(v) || v < 0)
            throw DbError(QStringLiteral("每箱数量“%1”不是有效的整数").arg(cell));
        // A box holds at least one piece: stock in pieces is divided by it.
        return v == 0 ? 1 : qint64(v);
    }
    // Code, name, model, unit, manufacturer, approval number and note pass through as the cell
    // text.
    default:
        return cell;
    }
}

int TFormdrsp::execModal() { return ExecHeld(Formdrsp, *this); }
