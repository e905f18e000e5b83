/*
 * Builds the password dialog: a label the caller fills, above a masked edit of at most seven
 * characters, with OK and Cancel buttons added by the dialog kit.
 */
#include "shell/dialogfm.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/taborder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogfm::TDialogfm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialogfm"));
    setWindowTitle(QStringLiteral("对话输入框"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 14);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    auto* l1 = new QLabel(QStringLiteral("请输入密码"), this);
    l1->setObjectName(QStringLiteral("l1"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    // Seven matches the limit the hint label below states.
    edit1_->setMaxLength(7);
    edit1_->setEchoMode(QLineEdit::Password);
    auto* label1 = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(label2_);
    v->addWidget(l1);
    v->addWidget(edit1_);
    v->addWidget(label1);
    AddOkCancelButtons(this, mrOk, mrCancel);

    AcceptPasswordDigits(edit1_);
    // Enter presses the button named BitBtn1 only when the edit holds text; with an empty edit
    // Enter does nothing. The lookup runs at each press and its result is used without a null
    // check, so a child button with that name must exist.
    OnEnter(edit1_, [this] {
        if (!edit1_->text().isEmpty())
            findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    TabInReadingOrder(this);
}
