#pragma once
#include "shell/coretest.h"
#include "platform/text/datetext.h"

#include <QPushButton>

// The main window with admin logged in over the warehouses 总仓 (the main
// one) and 东店, and a second operator 李伟 (lw, 002) who sees only the
// documents he entered. A fixture installs its subsystems' windows first.
class AdminTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        installWindows();
        ASSERT_TRUE(login("admin", "1"));
        Formmain->activateWindow();  // back from the login dialog, for focus
        ASSERT_TRUE(QTest::qWaitForWindowActive(Formmain));
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        sqlExec("insert into userk(dm,pd,userid,loginuser,grant1,ckmc) values('lw','x','002','李伟','自已输入的数据','')");
    }

    // The windows of the subsystems under test, installed before the login
    // builds the menu.
    virtual void installWindows() {}

    static QString daysAgo(int n) { return DateText::date(QDate::currentDate().addDays(-n)); }

    // A click as a person makes it: an error of the handler reaches the
    // default error box.
    static void press(QWidget* w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }
};
