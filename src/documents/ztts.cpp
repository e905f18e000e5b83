/*
 * The state dialog: a choice dialog whose combo box also takes typed text, filled from the lookup
 * list "单据状态" on its first show, and read by AskDocumentState only after a yes result.
 */
#include "documents/ztts.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "windowkit/dialogkit.h"
#include "windowkit/heldmodal.h"

#include <QComboBox>
#include <QLayout>

TFormztts* Formztts = nullptr;

TFormztts::TFormztts(QWidget* parent) : QDialog(parent)
{
    ComboBox1 = BuildChoiceDialog(this, "Formztts", "变更单据状态提示", "单据状态");
    ComboBox1->setEditable(true);  // any typed text is a state too
    ComboBox1->setMaxVisibleItems(16);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormztts::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // shown_ limits the fill to the first show, so showing the same dialog again keeps what was
    // typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormztts::FormShow()
{
    ComboBox1->clear();
    ComboBox1->addItems(LookupEntries(QStringLiteral("单据状态")));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
}

bool AskDocumentState(QWidget* owner, QString& state)
{
    TFormztts dialog(owner);
    if (ExecHeld(Formztts, dialog) != mrYes)
        return false;
    state = dialog.ComboBox1->currentText();
    return true;
}
