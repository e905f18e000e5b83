/*
 * Builds the 提示 prompt, which holds the upper and lower stock limit in a fixed-size grid above the
 * 确定 and 取消 buttons. Those buttons end the dialog with 6 and 7. Each time it is shown, the keys go
 * to the upper limit first.
 */
#include "stockcontrol/kjts.h"
#include "windowkit/dialogkit.h"
#include "windowkit/numkeyfilter.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormkjts* Formkjts = nullptr;

TFormkjts::TFormkjts(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formkjts"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    // Both limits take only the keys of a number, but askLimits still parses the text and checks
    // its range.
    for (QLineEdit* e : {Edit1, Edit2})
        InstallNumKeyFilter(e);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 16, 24, 16);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(10);
    g->addWidget(named(new QLabel(QStringLiteral("库存上限"), this), "Label1"), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("库存下限"), this), "Label2"), 1, 0);
    g->addWidget(Edit2, 1, 1);
    v->addLayout(g);
    AddOkCancelButtons(this, 6, 7);
    // Sizes the dialog to its contents and keeps it at that size, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);
    TabInReadingOrder(this);
    // A lookup by name finds only children that already exist, so this call has to come after
    // AddOkCancelButtons.
    EnterMovesOn(this, findChild<QPushButton*>(QStringLiteral("BitBtn1")));
}

void TFormkjts::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FocusField(Edit1);
}
