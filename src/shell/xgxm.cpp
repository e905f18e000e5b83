/*
 * Builds the rename dialog: a read-only code edit, a name edit, and OK and Cancel buttons that end
 * it with mrYes and mrNo.
 */
#include "shell/xgxm.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFormxgxm::TFormxgxm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formxgxm"));
    setWindowTitle(QStringLiteral("修改操作员姓名"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 14);
    auto* grid = new QGridLayout;
    auto* label1 = new QLabel(QStringLiteral("员工编号"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    // The caller fills it with the code; only Edit2 takes input.
    edit1_->setReadOnly(true);
    auto* label2 = new QLabel(QStringLiteral("员工姓名"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(edit1_, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(edit2_, 1, 1);
    v->addLayout(grid);
    // The caller treats mrYes alone as confirmation.
    AddOkCancelButtons(this, mrYes, mrNo);
    TabInReadingOrder(this);
}
