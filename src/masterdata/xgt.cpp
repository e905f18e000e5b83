/*
 * Builds the rename dialog: a label, the Edit1 line edit and buttons ending with mrYes or mrNo.
 * The layout has a fixed size, and the tab order follows reading order.
 */
#include "masterdata/xgt.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/formkit.h"
#include "platform/ui/taborder.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFormxgt* Formxgt = nullptr;

TFormxgt::TFormxgt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formxgt"));
    setWindowTitle(QStringLiteral("修改"));
    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    v->setContentsMargins(24, 18, 24, 14);
    v->addWidget(named(new QLabel(QStringLiteral("输入修改内容"), this), "Label1"));
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(240);
    v->addWidget(Edit1);
    AddOkCancelButtons(this, mrYes, mrNo);
    TabInReadingOrder(this);
}
