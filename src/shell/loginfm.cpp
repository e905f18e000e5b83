/*
 * Builds and runs the login dialog: the code and password edits, visible 登录 and 退出 buttons that
 * forward to the hidden BitBtn1 and BitBtn2, and a one-shot focus timer. Each showing refills the
 * code edit with the last saved code. BitBtn1Click looks the code up in userk, copies the row into
 * the shared operator values and checks the typed password against the stored hash. Only then does
 * it load the rights, close with mrOk and run startOfDay, which applies the menu rights, fills the
 * status panels, loads the points settings and saves the code for the next login.
 */
#include "shell/loginfm.h"
#include "core/dbhouse.h"
#include "windowkit/dialogkit.h"
#include "core/global.h"
#include "shell/mainform.h"
#include "shell/mainmenu.h"
#include "core/password.h"
#include "core/pointsratio.h"
#include "core/sharedglobals.h"
#include "masterdata/data/masterrows.h"
#include "masterdata/data/warehouses.h"
#include "platform/text/datetext.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

Tloginfm::Tloginfm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("loginfm"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LoginSucceeded = false;

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 24, 30, 18);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    auto* label1 = new QLabel(QStringLiteral("用户代码："), this);
    label1->setObjectName(QStringLiteral("Label1"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    auto* label2 = new QLabel(QStringLiteral("口    令:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit2_->setEchoMode(QLineEdit::Password);
    auto* lts = new QLabel(QStringLiteral("提示：新数据库的初始用户代码为 admin，口令为 1，登录后请及时修改口令。"), this);
    lts->setObjectName(QStringLiteral("lts"));
    lts->setWordWrap(true);
    lts->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(edit1_, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(edit2_, 1, 1);
    grid->addWidget(lts, 2, 0, 1, 2);

    auto* row = new QHBoxLayout;
    auto* login = new QPushButton(QStringLiteral("登录"), this);
    login->setObjectName(QStringLiteral("spSkinButton3"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("spSkinButton1"));
    auto* bitBtn1 = new QPushButton(QStringLiteral("登陆"), this);
    bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bitBtn1->hide();
    auto* bitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    bitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bitBtn2->hide();
    row->addStretch(1);
    row->addWidget(login);
    row->addWidget(quit);
    row->addStretch(1);
    grid->addLayout(row, 3, 0, 1, 2);
    // Both the visible buttons and the hidden ones end in the same handlers, so a click on either
    // runs the same login or exit.
    connect(login, &QPushButton::clicked, bitBtn1, &QPushButton::click);
    connect(quit, &QPushButton::clicked, bitBtn2, &QPushButton::click);
    connect(bitBtn1, &QPushButton::clicked, this, &Tloginfm::BitBtn1Click);
    connect(bitBtn2, &QPushButton::clicked, this, &Tloginfm::BitBtn2Click);
    NoDefaultButtons(this);
    setFixedWidth(360);

    // Enter in the code edit moves on to the password only when a code is typed.
    OnEnter(edit1_, [this] {
        if (!edit1_->text().isEmpty())
            edit2_->setFocus();
    });
    // Enter in the password edit logs in only when both edits hold text.
    OnEnter(edit2_, [this] {
        if (!edit1_->text().isEmpty() && !edit2_->text().isEmpty())
            BitBtn1Click();
    });

    // Focuses the code edit once, half a second after the dialog opens.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(500);
    timer1_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, [this] { edit1_->setFocus(); });
}

void Tloginfm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tloginfm::FormShow()
{
    // Pre-fills the code that startOfDay saved at the last successful login; with no saved code
    // the edit is left empty.
    edit1_->setText(Global->str_jczy);
    edit1_->setFocus();
    // Restarted at each showing, so the delayed focus comes every time the dialog opens.
    timer1_->start();
}

void Tloginfm::BitBtn1Click()
{
    const QString code = edit1_->text();
    const QString typed = edit2_->text();
    if (typed.isEmpty() || code.isEmpty()) {
        Msg::show(QStringLiteral("请输和用户名和密码"));
        edit1_->setFocus();
        return;
    }
    CurrentUserName.clear();
    // The code as typed; the database ignores letter case.
    Query& q = dbhouse->userk.reopen(QStringLiteral("select * from userk where dm=:tj1 "), {{QStringLiteral("tj1"), code}});
    // No row means the code is unknown; the dialog stays open for another try.
    if (q.isEmpty()) {
        Msg::show(QStringLiteral("用户或密码输入不对！"));
        q.close();
        return;
    }
    q.first();
    // The stored code, not the typed one, becomes the current code, so its letter case is the
    // table's: typing ADMIN for the stored admin gives admin.
    CurrentUserCode = q.field(QStringLiteral("dm")).asString();
    LoginCode = CurrentUserCode;
    CurrentUserPassword = q.field(QStringLiteral("pd")).asString();  // the stored hash
    CurrentUserId = q.field(QStringLiteral("userid")).asString();
    CurrentUserName = q.field(QStringLiteral("loginuser")).asString();
    CurrentUserScope = q.field(QStringLiteral("grant1")).asString();
    Global->str_ckmc = q.field(QStringLiteral("ckmc")).asString();
    OperatorName = CurrentUserName;
    // The typed text is checked against the stored hash, never against plain text; on a mismatch
    // the dialog stays open and no rights are loaded.
    if (!Password::verify(CurrentUserPassword, typed)) {
        Msg::show(QStringLiteral("口令错误!,请核对后重新输入！"));
        return;
    }
    // The rights depend on both the code and the data scope read from grant1.
    OperatorRights = RightsOfOperator(CurrentUserCode, CurrentUserScope);
    // The dialog closes as a successful login even when a later step fails.
    done(mrOk);
    // done() hides the dialog; a caller waiting in exec() gets control back only after this
    // handler returns, so it already sees LoginSucceeded and the start-of-day work.
    LoginSucceeded = true;
    startOfDay();
}

void Tloginfm::startOfDay()
{
    // Enables the menu items from the OperatorRights just loaded.
    ApplyMenuRights();
    // Pops every override cursor still stacked, however many there are, so the normal cursor
    // returns.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Panels 0 and 2 hold the captions 操作员名 and 日期; the values go into panels 1 and 3 next to
    // them.
    if (Formmain) {
        Formmain->setPanelText(1, CurrentUserName);
        Formmain->setPanelText(3, DateText::today());
    }

    // No ratio row: both settings read 0. A failed read keeps the previous values.
    if (!LoadPointsRatio())
        Global->strjf1 = Global->strjf2 = QStringLiteral("0");

    ClearNegativePoints();
    MainWarehouse = MainWarehouseName();

    // Saves the code as typed, which may differ in letter case from the stored one: typing ADMIN
    // saves ADMIN, and FormShow pre-fills that next time.
    Global->str_jczy = edit1_->text();
    // Writes this saved code to the stored settings together with the other global settings.
    Global->SaveSettings();
}

void Tloginfm::BitBtn2Click()
{
    // LoginSucceeded stays False: the login timer then closes the main window.
    done(mrCancel);
}
