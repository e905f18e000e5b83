/*
 * Holds the behaviour the quantity-correction dialogs share, driven by the Correction a subclass
 * passes in. The warehouse field is read-only, and the quantity takes the focus when the dialog
 * shows. Save checks both fields, converts the quantity and hands it to the Correction's write.
 */
#include "stockcontrol/stockrowdialog.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "stockcontrol/stockrows.h"

#include <QLineEdit>

TStockRowDialog::TStockRowDialog(const Correction& correction, QWidget* owner)
    : TStockQuantityDialog(correction.objectName, correction.caption, correction.quantityLabel, owner),
      correction_(correction)
{
    Edit5 = named(new QLineEdit(this), "Edit5");
    Edit5->setReadOnly(true);
    setWarehouseField(Edit5);
}

void TStockRowDialog::showEvent(QShowEvent* e)
{
    TStockQuantityDialog::showEvent(e);
    FocusField(Edit6);
}

void TStockRowDialog::iniClick()
{
    TStockQuantityDialog::iniClick();
    Edit5->clear();
}

void TStockRowDialog::BitBtn1Click()
{
    if (refuseEmpty(Edit1, "商品编号不能为空！") || refuseEmpty(Edit6, correction_.emptyMessage))
        return;
    const double n = TypedQuantity(Edit6->text(), QString::fromUtf8(correction_.quantityLabel));
    // A refusal comes back as text rather than as an error, so the dialog shows it and stays open
    // for the clerk to retype.
    const QString refusal = correction_.write(Edit1->text(), Edit5->text(), n);
    if (!refusal.isEmpty()) {
        Msg::show(refusal);
        return;
    }
    showSaved();
    Msg::show(QStringLiteral("保存成功"));
    close();
}
