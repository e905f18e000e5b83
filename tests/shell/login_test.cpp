/*
 * Drives the login dialog, the digit password dialog and the password change dialog through their
 * fields, keys and buttons, with each modal dialog handled by an onDialog callback that runs while
 * it is shown. Each test seeds tables with sqlExec, registers its callback, then starts the login
 * by Timer3 or by calling Timer3Timer directly. It then checks the user globals the login fills,
 * the start-of-day updates and the messages recorded in msgs. The callback must be registered
 * before the timer is started or called, so it is in place when the dialog appears.
 */
#include "coretest.h"
#include "shell/dialogfm.h"
#include "shell/loginfm.h"
#include "shell/mmlr1_fm.h"
#include "platform/text/datetext.h"

#include <QPushButton>

using LoginTest = CoreTest;

// About a second after the main window, the login dialog; a wrong password
// keeps it open, the right one logs in.
TEST_F(LoginTest, TimerShowsTheLoginAndAdminLogsIn)
{
    // K1 has negative points and K2 positive, so the start-of-day step can be seen clearing only
    // the negative one.
    sqlExec("insert into dd_khmcb(khbh,khmc,jf) values('K1','甲',-3),('K2','乙',5)");
    // Two warehouses with only 总仓 marked 是, so MainWarehouse has one row to pick.
    sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('分店','否'),('总仓','是')");
    sqlExec("update dd_jfcsb set jfbl1=12.5, jfbl2=0.5");
    bool shown = false;
    // Both tries run inside the callback, so the wrong password can be seen leaving the dialog
    // visible before the right one closes it.
    onDialog([&](QDialog* d) {
        shown = true;
        EXPECT_NE(qobject_cast<Tloginfm*>(d), nullptr);
        EXPECT_EQ(d->windowTitle(), "用户登录");
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "admin");  // str_jczy
        tryLogin(d, "admin", "2");
        EXPECT_EQ(msgs.texts(), QStringList{"口令错误!,请核对后重新输入！"});
        EXPECT_TRUE(d->isVisible());
        tryLogin(d, "admin", "1");
        EXPECT_FALSE(d->isVisible());
    });
    // Starting the timer, rather than calling Timer3Timer, tests the delay itself; waitUntil
    // allows up to 3000 ms for the dialog to appear.
    Formmain->Timer3()->start();
    ASSERT_TRUE(waitUntil([&] { return shown; }, 3000));
    EXPECT_TRUE(LoginSucceeded);
    EXPECT_TRUE(Formmain->isVisible());
    EXPECT_EQ(CurrentUserCode, "admin");
    EXPECT_EQ(CurrentUserId, "001");
    EXPECT_EQ(CurrentUserName, "系统管理员");
    EXPECT_EQ(OperatorName, "系统管理员");
    EXPECT_EQ(CurrentUserScope, "所有");
    EXPECT_TRUE(CurrentUserPassword.startsWith("$argon2id$"));  // the stored hash
    EXPECT_EQ(Formmain->panelText(1), "系统管理员");
    EXPECT_EQ(Formmain->panelText(3), DateText::today());
    EXPECT_TRUE(enabled("N49"));
    // Start of day: points ratio, negative points cleared, main warehouse.
    EXPECT_EQ(Global->strjf1, "12.5");
    EXPECT_EQ(Global->strjf2, "0.5");
    EXPECT_EQ(sqlValue("select jf from dd_khmcb where khbh='K1'").toDouble(), 0);
    EXPECT_EQ(sqlValue("select jf from dd_khmcb where khbh='K2'").toDouble(), 5);
    EXPECT_EQ(MainWarehouse, "总仓");
}

// The refusals keep the dialog; 退出 ends the program.
TEST_F(LoginTest, RefusalsKeepTheDialogAndExitEndsTheProgram)
{
    // Operator nopw has an empty password, so trying "1" reaches the password check and gets the
    // wrong-password message, not the unknown-user one.
    addOperator("nopw", "", "002");
    onDialog([&](QDialog* d) {
        const struct {
            const char* code;
            const char* password;
            const char* message;
        } cases[] = {
            {"admin", "", "请输和用户名和密码"},
            {"", "1", "请输和用户名和密码"},
            {"nobody", "1", "用户或密码输入不对！"},
            {"admin ", "1", "用户或密码输入不对！"},  // looked up as typed
            {"admin", "11", "口令错误!,请核对后重新输入！"},
            {"nopw", "1", "口令错误!,请核对后重新输入！"},
        };
        // msgs is cleared before each try, so exactly one message is expected per case.
        for (const auto& c : cases) {
            msgs.clear();
            tryLogin(d, QString::fromUtf8(c.code), QString::fromUtf8(c.password));
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.code << "/" << c.password;
            EXPECT_TRUE(d->isVisible());
        }
        // A refused password leaves the tried operator's values until the next try.
        EXPECT_EQ(CurrentUserCode, "nopw");
        // spSkinButton1 takes the exit path; afterwards the login has not succeeded, the main
        // window is hidden and the database is disconnected.
        clickButton(d, "spSkinButton1");
    });
    // A direct call runs the whole login before returning, so the checks after it need no waiting.
    Formmain->Timer3Timer();
    EXPECT_FALSE(LoginSucceeded);
    EXPECT_FALSE(Formmain->isVisible());
    EXPECT_FALSE(dbhouse->adoconn.connected());
}

// The lookup ignores letter case; the code is remembered as typed.
TEST_F(LoginTest, UpperCaseCodeAndEnterKeys)
{
    // With no ratio row, strjf1 is expected to read "0" below.
    sqlExec("delete from dd_jfcsb");
    onDialog([&](QDialog* d) {
        auto* edit1 = child<QLineEdit>(d, "Edit1");
        auto* edit2 = child<QLineEdit>(d, "Edit2");
        typeText(edit1, "ADMIN");
        pressKey(edit1, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), edit2);
        QTest::keyClicks(edit2, "1");
        pressKey(edit2, Qt::Key_Return);
    });
    // The comma expression calls Timer3Timer first and then yields LoginSucceeded, so the
    // assertion covers the whole login run.
    ASSERT_TRUE((Formmain->Timer3Timer(), LoginSucceeded));
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(CurrentUserCode, "admin");
    EXPECT_EQ(LoginCode, "admin");
    // str_jczy keeps the typed case, while CurrentUserCode and LoginCode hold the stored lowercase
    // code.
    EXPECT_EQ(Global->str_jczy, "ADMIN");
    EXPECT_EQ(Global->strjf1, "0");  // no ratio row
    EXPECT_EQ(MainWarehouse, "");
    // A fresh TGlobal on the same file reads back what was written, showing the code was saved to
    // the file and not only set in memory.
    TGlobal saved(Global->fileName());
    EXPECT_EQ(saved.str_jczy, "ADMIN");
}

// The points ratio copied at login: a missing value reads 0, and a read that
// fails keeps the ratio the settings held.
TEST_F(LoginTest, PointsRatioAtLogin)
{
    const struct {
        const char* sql;
        const char *jf1, *jf2;
        bool fails;
    } cases[] = {
        {"update dd_jfcsb set jfbl1=20, jfbl2=0.5", "20", "0.5", false},
        {"update dd_jfcsb set jfbl1=null, jfbl2=null", "0", "0", false},
        {"update dd_jfcsb set jfbl2=null", "20", "0", false},
        {"delete from dd_jfcsb", "0", "0", false},
        {"drop table dd_jfcsb", "7", "3", true},
    };
    // Each case starts from one row (20,2) and the globals "7","3", then applies its SQL. For
    // example, jfbl2=null yields "20","0", while dropping the table makes the read fail and leaves
    // "7","3".
    for (const auto& c : cases) {
        sqlExec("delete from dd_jfcsb");
        sqlExec("insert into dd_jfcsb(jfbl1,jfbl2) values(20,2)");
        sqlExec(QString::fromLatin1(c.sql));
        Global->strjf1 = "7";
        Global->strjf2 = "3";
        msgs.clear();
        onDialog([](QDialog* d) {
            typeText(child<QLineEdit>(d, "Edit1"), "admin");
            typeText(child<QLineEdit>(d, "Edit2"), "1");
            pressKey(child<QLineEdit>(d, "Edit2"), Qt::Key_Return);  // an error reaches the default error box
        });
        Formmain->Timer3Timer();
        EXPECT_TRUE(LoginSucceeded) << c.sql;
        EXPECT_EQ(Global->strjf1, c.jf1) << c.sql;
        EXPECT_EQ(Global->strjf2, c.jf2) << c.sql;
        // One box is expected only in the failing case; the others must show nothing.
        EXPECT_EQ(msgs.shown.size(), c.fails ? 1u : 0u) << c.sql << msgs.texts().join(',').toStdString();
    }
}

// The password input takes digits only; Enter confirms it silently.
TEST_F(LoginTest, PasswordInputTakesDigits)
{
    TDialogfm d;
    d.show();
    // The 'a' is dropped and raises the message once.
    QTest::keyClicks(d.Edit1(), "12a3");
    EXPECT_EQ(d.Edit1()->text(), "123");
    EXPECT_EQ(msgs.texts(), QStringList{"密码为数字，且最长为7位"});
    // After "123", only 4567 fits, so the 8 is ignored.
    QTest::keyClicks(d.Edit1(), "45678");
    EXPECT_EQ(d.Edit1()->text(), "1234567");  // seven at most
    msgs.clear();
    pressKey(d.Edit1(), Qt::Key_Return);
    // A result of 1 is QDialog::Accepted.
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(msgs.shown.empty());
}

// The password change checks its three fields in order.
TEST_F(LoginTest, PasswordChangeChecks)
{
    const struct {
        const char *oldPw, *newPw, *again, *message;
    } cases[] = {
        {"", "2", "2", "请重输新密码！"},
        {"1", "", "2", "请输入新确认密码！"},
        {"1", "2", "", "请重输确认密码！"},
        {"1", "2", "3", "新密码与确认密码不相符,请重输！"},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so values typed in the previous case cannot carry over.
        Tmmlr1_fm d;
        d.show();
        typeText(child<QLineEdit>(&d, "Edit1"), c.oldPw);
        typeText(child<QLineEdit>(&d, "Edit2"), c.newPw);
        typeText(child<QLineEdit>(&d, "Edit3"), c.again);
        msgs.clear();
        clickButton(&d, "BitBtn1");
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(msgs.shown[0].caption, "系统");
        EXPECT_TRUE(d.isVisible());
    }
    Tmmlr1_fm d;
    d.show();
    typeText(child<QLineEdit>(&d, "Edit1"), "1");
    // Enter moves the focus from Edit1 to Edit2 and then to Edit3, as the assertions check; Enter
    // in Edit3 confirms.
    pressKey(child<QLineEdit>(&d, "Edit1"), Qt::Key_Return);
    ASSERT_EQ(d.focusWidget(), child<QLineEdit>(&d, "Edit2"));
    QTest::keyClicks(d.focusWidget(), "42");
    pressKey(child<QLineEdit>(&d, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(d.focusWidget(), child<QLineEdit>(&d, "Edit3"));
    QTest::keyClicks(d.focusWidget(), "4x2");  // other keys dropped silently
    msgs.clear();
    pressKey(child<QLineEdit>(&d, "Edit3"), Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(d.result(), 1);
    // "4x2" arriving as "42" matches Edit2, which is why no mismatch message appeared.
    EXPECT_EQ(OldPasswordInput, "1");
    EXPECT_EQ(NewPasswordInput, "42");
}
