/*
 * Builds a password-change dialog with three masked fields and checks them when 确定 is clicked or
 * Enter is pressed in the confirmation field. Enter in the old and new fields moves focus on only
 * when that field has text, so an empty field keeps the cursor. Checking runs in a fixed order:
 * empty fields first, then new against confirmation, then the optional old-password callback. The
 * first failure shows its message, focuses the field and returns. On success the dialog writes the
 * shared OldPasswordInput and NewPasswordInput and closes with mrOk.
 */
#include "shell/mmlr1_fm.h"
#include "windowkit/numkeyfilter.h"
#include "windowkit/dialogkit.h"
#include "core/sharedglobals.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

Tmmlr1_fm::Tmmlr1_fm(QWidget* parent, std::function<bool(const QString&)> oldPasswordMatches)
    : QDialog(parent), oldPasswordMatches_(std::move(oldPasswordMatches))
{
    setObjectName(QStringLiteral("mmlr1_fm"));
    setWindowTitle(QStringLiteral("密码录入框"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 18, 24, 0);
    auto addRow = [&](int row, const char* labelName, const char* text, const char* editName) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(labelName));
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(editName));
        // Seven characters matches the limit the Label4 hint gives the operator.
        e->setMaxLength(7);
        e->setEchoMode(QLineEdit::Password);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    edit1_ = addRow(0, "Label1", "请输入你的旧密码:", "Edit1");
    edit2_ = addRow(1, "Label3", "请输入你的新密码:", "Edit2");
    edit3_ = addRow(2, "Label2", "请确认你的新密码:", "Edit3");
    auto* label4 = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    auto* label5 = new QLabel(QStringLiteral("没有设置过密码的操作员，旧密码为系统默认密码。"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(label4, 3, 0, 1, 2);
    grid->addWidget(label5, 4, 0, 1, 2);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(ok, 5, 0, 1, 2, Qt::AlignHCenter);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    grid->addWidget(status, 6, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &Tmmlr1_fm::BitBtn1Click);
    NoDefaultButtons(this);

    // The pop-up menu's 退出 (Esc) closes the dialog.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto* quit = popup->addAction(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("N1"));
    quit->setShortcut(Qt::Key_Escape);
    // The action is added to the dialog itself so its Esc shortcut works while the pop-up menu is
    // closed; ActionsContextMenu then shows the same action on right-click.
    addAction(quit);
    connect(quit, &QAction::triggered, this, &QDialog::reject);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    AcceptPasswordDigits(edit1_);
    AcceptPasswordDigits(edit2_);
    InstallNumKeyFilter(edit3_, NumberKeys::Plain);
    OnEnter(edit1_, [this] {
        if (!edit1_->text().isEmpty())
            edit2_->setFocus();
    });
    OnEnter(edit2_, [this] {
        if (!edit2_->text().isEmpty())
            edit3_->setFocus();
    });
    // Enter in the confirmation field runs the same checks as the button.
    OnEnter(edit3_, [this] { BitBtn1Click(); });
    edit1_->setFocus();
    TabInReadingOrder(this);
}

void Tmmlr1_fm::BitBtn1Click()
{
    struct Check {
        QLineEdit* edit;
        bool failed;
        const char* text;
    };
    // All conditions are evaluated when the array is built, but only the first failed one is
    // reported: with the old field empty and the new ones different, only the first message
    // appears.
    const Check checks[] = {
        {edit1_, edit1_->text().isEmpty(), "请重输新密码！"},
        {edit2_, edit2_->text().isEmpty(), "请输入新确认密码！"},
        {edit3_, edit3_->text().isEmpty(), "请重输确认密码！"},
        {edit2_, edit2_->text() != edit3_->text(), "新密码与确认密码不相符,请重输！"},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            Msg::info(QString::fromUtf8(c.text), QStringLiteral("系统"));
            c.edit->setFocus();
            return;
        }
    }
    // An empty callback skips this check, and the dialog then accepts any non-empty old password.
    if (oldPasswordMatches_ && !oldPasswordMatches_(edit1_->text())) {
        Msg::info(QStringLiteral("原密码输入不对！"));
        edit1_->setFocus();
        // Selecting the text lets the next keystrokes replace the wrong password while the new
        // fields keep what was typed.
        edit1_->selectAll();
        return;
    }
    OldPasswordInput = edit1_->text();
    // By now the confirmation equals the new password, so either field gives the same value.
    NewPasswordInput = edit3_->text();
    done(mrOk);
}
