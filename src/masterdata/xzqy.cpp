/*
 * Builds the category name dialog: the two caption labels that the caller fills, and Edit1 for the
 * new category's name. The buttons come from AddOkCancelButtons with mrYes and mrNo, and they are
 * found again afterwards by their object names.
 */
#include "masterdata/xzqy.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/formkit.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormxzqy* Formxzqy = nullptr;

TFormxzqy::TFormxzqy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formxzqy"));
    setWindowTitle(QStringLiteral("奖扣设置"));
    auto* v = new QVBoxLayout(this);
    // The dialog takes the size of its layout and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);
    v->setContentsMargins(24, 18, 24, 14);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("上级目级名称："), this), 0, 0);
    lblParentCaption = named(new QLabel(this), "lblParentCaption");
    g->addWidget(lblParentCaption, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("同级目录名称："), this), 1, 0);
    lblNodeCaption = named(new QLabel(this), "lblNodeCaption");
    g->addWidget(lblNodeCaption, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("类别名称"), this), 2, 0);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(200);
    g->addWidget(Edit1, 2, 1);
    v->addLayout(g);
    // Two edits of the stored layout that nothing reads.
    named(new QLineEdit(this), "Edit2")->hide();
    named(new QLineEdit(this), "eold")->hide();
    AddOkCancelButtons(this, mrYes, mrNo);
    // This relies on AddOkCancelButtons naming its second button BitBtn2, because findChild
    // returns null when no child has that name.
    findChild<QPushButton*>(QStringLiteral("BitBtn2"))->setText(QStringLiteral("返回"));
    TabInReadingOrder(this);
    // The name typed, Enter is 确定.
    EnterMovesOn(this, findChild<QPushButton*>(QStringLiteral("BitBtn1")));
}
