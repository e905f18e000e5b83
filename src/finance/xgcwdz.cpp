/*
 * Builds the statement-line editor: three amount edits behind the number-key filter and a
 * free-text note, laid out in a form with 确定 and 取消. The buttons end the dialog with codes 6 and
 * 7, which the caller reads from exec().
 */
#include "finance/xgcwdz.h"
#include "windowkit/numkeyfilter.h"
#include "platform/ui/formkit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormxgcwdz::TFormxgcwdz(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formxgcwdz"));
    setWindowTitle(QStringLiteral("修改记录"));
    auto* form = new QFormLayout(this);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    // The filter is installed on the three amounts only; Edit4, the note, takes any text.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        InstallNumKeyFilter(e);
    Edit4 = named(new QLineEdit(this), "Edit4");
    form->addRow(QStringLiteral("销售金额"), Edit1);
    form->addRow(QStringLiteral("已收款金额"), Edit2);
    form->addRow(QStringLiteral("余额（欠款）"), Edit3);
    form->addRow(QStringLiteral("备注说明"), Edit4);
    Edit4->setMinimumWidth(260);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    form->addRow(buttons);
    // done() makes 6 or 7 the value exec() returns, so callers test those numbers rather than
    // Accepted or Rejected.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(6); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(7); });
}
