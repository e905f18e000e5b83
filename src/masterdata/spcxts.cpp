/*
 * Builds the search prompt: a caption label over a text edit in a fixed-size layout, then the
 * shared OK/cancel pair, whose first button, found by its object name BitBtn1, is recaptioned 查询.
 */
#include "masterdata/spcxts.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/formkit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormspcxts* Formspcxts = nullptr;

TFormspcxts::TFormspcxts(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formspcxts"));
    setWindowTitle(QStringLiteral("提示"));
    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    v->setContentsMargins(24, 18, 24, 14);
    Label1 = named(new QLabel(QStringLiteral("输入商品编号或名称或规格或助记符"), this), "Label1");
    v->addWidget(Label1);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(260);
    v->addWidget(Edit1);
    AddOkCancelButtons(this, mrYes, mrNo);
    findChild<QPushButton*>(QStringLiteral("BitBtn1"))->setText(QStringLiteral("查询"));
}
