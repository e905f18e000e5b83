/*
 * Supplier-side helpers of an entry window. They look up a supplier in dd_gysmcb from the typed
 * text, check the header and print fields, build the document print, and open the supplier picker
 * with its new and modify buttons. They also set the goods picker options for purchases and build
 * the fields of a newly picked goods line. Both supplier lookups run on dbhouse->qkhcx through
 * PickFromQuery. Each copies the chosen row into the window with TakeSupplier.
 */
#include "documents/supplierentry.h"
#include "core/linemath.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "masterdata/masterdata.h"
#include "core/sharedglobals.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/msg.h"
#include "documents/entrywindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void TakeSupplier(TEntryWindow& w, Query& row)
{
    // Copies the supplier's code, name, contact, phone and address into the header edits.
    w.Edit21->setText(row.field(QStringLiteral("gysbh")).asString());
    w.Edit3->setText(row.field(QStringLiteral("gysmc")).asString());
    w.Edit4->setText(row.field(QStringLiteral("lxr")).asString());
    w.Edit16->setText(row.field(QStringLiteral("lxdh")).asString());
    w.Edit5->setText(row.field(QStringLiteral("gysdz")).asString());
}

void LookUpSupplier(TEntryWindow& w)
{
    Query& q = dbhouse->qkhcx;
    // The typed text plus "%" matches from the start of code, name or initials, so "zh" becomes
    // "zh%".
    const QString t = w.Edit21->text() + QLatin1Char('%');
    q.reopen(QStringLiteral("select * from dd_gysmcb where gysbh like :gysbh or gysmc like :gysmc or pyzjh like :pyzjh order by gysmc "),
                {{QStringLiteral("gysbh"), t}, {QStringLiteral("gysmc"), t}, {QStringLiteral("pyzjh"), t}});
    // After a pick, the focus moves past the supplier fields to Edit19. Other outcomes leave the
    // focus where it is.
    switch (PickFromQuery(&w, Formdcgysmlq, q, {}, [&w](Query& row) { TakeSupplier(w, row); })) {
    case PickOutcome::NoRow:
        FocusField(w.Edit3);  // a supplier not in the table is typed by hand
        break;
    case PickOutcome::Picked:
        FocusField(w.Edit19);
        break;
    default:
        break;
    }
    // The lookup button is hidden whatever the outcome.
    w.BitBtn10->hide();
}

bool CheckSupplierHeader(TEntryWindow& w)
{
    // Each value is paired with the message for it being empty; the combo's shown text counts as
    // the warehouse.
    return TEntryWindow::allFilled({{w.Edit1->text(), QStringLiteral("日期不能为空！")},
                      {w.Edit21->text(), QStringLiteral("供货商编号不能为空！")},
                      {w.Edit3->text(), QStringLiteral("供货商名称不能为空！")},
                      {w.ComboBox1->currentText(), QStringLiteral("仓库名称不能为空！")}});
}

bool CheckSupplierPrint(TEntryWindow& w)
{
    return w.printable(QStringLiteral("入库单号不能为空！"), QStringLiteral("供商商编号不能为空！"), QStringLiteral("供商商名称不能为空！"));
}

DocumentPrint SupplierDocumentPrint(TEntryWindow& w, int kind)
{
    return w.partyPrint(kind, QStringLiteral("ddbh"), QStringLiteral("cgdh"));
}

void PickSupplierWithEditing(TEntryWindow& w)
{
    Query& q = dbhouse->qkhcx;
    // Every supplier is listed, unfiltered, and the picker opens even for few rows. Its new and
    // modify buttons are shown, so suppliers can be edited from here.
    q.reopen(QStringLiteral("select * from dd_gysmcb  order by gysmc "));
    PickOptions options;
    options.alwaysOpen = true;
    options.prepare = [](QDialog& d) {
        auto& picker = static_cast<TFormdcgysmlq&>(d);
        picker.newButton->show();
        picker.modifyButton->show();
    };
    if (PickFromQuery(&w, Formdcgysmlq, q, options, [&w](Query& row) { TakeSupplier(w, row); }) == PickOutcome::Picked)
        FocusField(w.Edit19);
}

GoodsPickOptions PurchaseGoodsPickOptions(bool alwaysOpen)
{
    GoodsPickOptions options;
    options.alwaysOpen = alwaysOpen;
    options.prepare = [alwaysOpen](TFormdcspmlq& picker) {
        picker.setColumnVisible(7, false);  // 单个销售价: a purchase shows purchase prices
        // The new and modify buttons appear only in the always-open picker.
        if (alwaysOpen) {
            picker.newButton->show();
            picker.modifyButton->show();
        }
    };
    return options;
}

// A fresh line holds one unit at the given price. Its amount comes from LineMath::amount(1,
// price), and its purchase price jhdj equals that price. Its initials are derived from the goods
// name, and its note is taken from cd. Production date, expiry date and batch start empty.
QVariantMap PickedGoodsLine(Query& row, double price, bool wholeBox)
{
    auto text = [&row](const char* c) { return row.field(QLatin1String(c)).asString(); };
    return {{QStringLiteral("spbh"), text("spbh")},
            {QStringLiteral("spmc"), text("spmc")},
            {QStringLiteral("xhgg"), text("xhgg")},
            {QStringLiteral("sppyzjh"), PinyinInitials(text("spmc"))},
            {QStringLiteral("dw"), text("dw")},
            {QStringLiteral("sl"), 1.0},
            {QStringLiteral("dj"), price},
            {QStringLiteral("je"), LineMath::amount(1.0, price)},
            {QStringLiteral("czy"), OperatorName},
            {QStringLiteral("bzsm"), text("cd")},
            {QStringLiteral("jhdj"), price},
            {QStringLiteral("sfzx"), wholeBox},
            {QStringLiteral("scrq"), QVariant()},
            {QStringLiteral("qx"), row.field(QStringLiteral("qx")).asInteger()},
            {QStringLiteral("qxdw"), text("qxdw")},
            {QStringLiteral("yxrq"), QVariant()},
            {QStringLiteral("ph"), QString()},
            {QStringLiteral("pzwh"), text("pzwh")}};
}
