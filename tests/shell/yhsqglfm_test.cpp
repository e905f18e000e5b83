#include "coretest.h"
#include "shell/yhsqglfm.h"
#include "platform/ui/dbcontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// The rights window opened from its menu item by admin.
class RightsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        addOperator("bob", "5", "002", {"s_khgl", "N1"});
        addOperator("ann", "6", "003", {"N1"});
        ASSERT_TRUE(login("admin", "1"));
        item("N50")->trigger();
        ASSERT_NE(yhsqglfm, nullptr);
        catalogue = sqlCount("fcd") + sqlCount("scd");
    }

    DbListBox* list(const char* name) { return child<DbListBox>(yhsqglfm, name); }
    bool buttonEnabled(const char* name) { return child<QPushButton>(yhsqglfm, name)->isEnabled(); }
    void choose(const QString& code) { child<QComboBox>(yhsqglfm, "ComboBox1")->setCurrentText(code); }
    // Clicks the entry of a list whose shown text is `text`.
    void clickEntry(const char* listName, const QString& text, bool twice = false)
    {
        DbListBox* l = list(listName);
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QPoint at = l->visualItemRect(found[0]).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    int rights(const QString& code, const QString& where = "1=1")
    {
        return sqlCount("yhqxb", "loginuser=:u and " + where, {{"u", code}});
    }
    int catalogue = 0;
};

TEST_F(RightsTest, OpensWithTheCatalogueAndTheOperators)
{
    EXPECT_EQ(yhsqglfm->windowTitle(), "用户授权管理");
    EXPECT_EQ(list("Look1")->count(), 6);
    EXPECT_EQ(list("Look1")->item(0)->text(), "基础数据管理");
    EXPECT_EQ(list("look3")->count(), 6);  // the sub-functions of the first
    auto* box = child<QComboBox>(yhsqglfm, "ComboBox1");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), -1);
    for (const char* b : {"SB1", "sb2", "SB3", "SB4"})
        EXPECT_FALSE(buttonEnabled(b)) << b;

    choose("bob");
    EXPECT_EQ(child<QLineEdit>(yhsqglfm, "Edit1")->text(), "bob名");
    EXPECT_EQ(list("Look2")->count(), 2);
    clickEntry("Look1", "仓库管理");
    EXPECT_TRUE(buttonEnabled("SB1") && buttonEnabled("sb2"));
    EXPECT_FALSE(buttonEnabled("SB3") || buttonEnabled("SB4"));
    EXPECT_EQ(list("look3")->count(), 19);  // 财务应付款对账 too
    EXPECT_EQ(child<QLabel>(yhsqglfm, "Label1")->styleSheet(), "color: #ff0000;");
    clickEntry("Look2", "进货入库管理");
    EXPECT_FALSE(buttonEnabled("SB1"));
    EXPECT_TRUE(buttonEnabled("SB3"));
    EXPECT_EQ(child<QLabel>(yhsqglfm, "Label1")->styleSheet(), "color: #000000;");
    EXPECT_EQ(child<QLabel>(yhsqglfm, "Label2")->styleSheet(), "color: #ff0000;");
}

// Granting a main function with its sub-functions leaves one row each.
TEST_F(RightsTest, GrantMainFunctionWritesEachRowOnce)
{
    choose("bob");
    clickEntry("Look1", "基础数据管理");
    clickButton(yhsqglfm, "SB1");
    EXPECT_EQ(rights("bob", "funcename='m_jcsjgl'"), 1);
    EXPECT_EQ(rights("bob", "funcename='s_khgl'"), 1);
    EXPECT_EQ(rights("bob"), 1 + 6 + 1);  // the main function, its six items, N1
    EXPECT_EQ(list("Look2")->count(), 8);
    // The double-click does the same.
    clickEntry("Look1", "基础数据管理", true);
    EXPECT_EQ(rights("bob"), 8);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(rights("ann"), 1);
}

// One sub-function is granted with its main function.
TEST_F(RightsTest, GrantOneSubFunction)
{
    choose("ann");
    clickEntry("Look1", "系统维护管理");
    clickEntry("look3", "操作员管理");
    clickButton(yhsqglfm, "SB1");
    EXPECT_EQ(rights("ann", "funcename='m_xtwh'"), 1);
    EXPECT_EQ(rights("ann", "funcename='N49'"), 1);
    EXPECT_EQ(rights("ann", "funcename='N50'"), 0);
    clickEntry("look3", "操作员授权管理", true);
    EXPECT_EQ(rights("ann", "funcename='m_xtwh'"), 1);
    EXPECT_EQ(rights("ann"), 4);
    EXPECT_TRUE(msgs.shown.empty());

    // A failed write is shown, and nothing of the grant is written: the
    // main function and its sub-function go in together or not at all.
    sqlExec("create trigger refuse_sub before insert on yhqxb when new.funcename='N49' begin select raise(abort, 'no room'); end");
    sqlExec("delete from yhqxb where loginuser='ann' and funcename in ('m_xtwh','N49')");
    clickEntry("look3", "操作员管理");
    QTest::mouseClick(child<QPushButton>(yhsqglfm, "SB1"), Qt::LeftButton);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.shown[0].text.contains("no room")) << msgs.shown[0].text.toStdString();
    EXPECT_EQ(rights("ann", "funcename='m_xtwh'"), 0);
    EXPECT_EQ(rights("ann", "funcename='N49'"), 0);
}

// Grant all gives exactly the catalogue and touches no one else; revoke
// all leaves nothing.
TEST_F(RightsTest, GrantAllAndRevokeAll)
{
    for (int i = 0; i < 40; ++i)
        sqlExec("insert into yhqxb(loginuser,funcename,funccname) values('bob',:f,'')", {{"f", QStringLiteral("x%1").arg(i)}});
    const int admins = rights("admin");
    choose("bob");
    clickEntry("Look1", "帮助");
    clickButton(yhsqglfm, "sb2");
    EXPECT_EQ(rights("bob"), catalogue);
    EXPECT_EQ(sqlValue("select count(distinct funcename) from yhqxb where loginuser='bob'").toInt(), catalogue);
    EXPECT_EQ(rights("ann"), 1);
    EXPECT_EQ(rights("admin"), admins);
    EXPECT_EQ(list("Look2")->count(), catalogue);

    clickEntry("Look2", "退出");
    clickButton(yhsqglfm, "SB3");
    EXPECT_EQ(rights("bob"), catalogue - 1);
    EXPECT_EQ(rights("bob", "funcename='N11'"), 0);
    clickButton(yhsqglfm, "SB4");
    EXPECT_EQ(msgs.texts(), QStringList{"用户权限删除成功！"});
    EXPECT_EQ(rights("bob"), 0);
    EXPECT_EQ(list("Look2")->count(), 0);
    EXPECT_EQ(rights("ann"), 1);

    // Granting to admin works, grant all included.
    choose("admin");
    clickEntry("Look1", "帮助");
    clickButton(yhsqglfm, "sb2");
    EXPECT_EQ(rights("admin"), catalogue);
}

// admin keeps its rights in any letter case and with blanks.
TEST_F(RightsTest, AdminRightsCannotBeRevoked)
{
    yhsqglfm->close();
    processEvents();
    // The window trims the first operator's code on opening: admin goes last,
    // so that its code keeps the blanks it is stored with.
    sqlExec("update userk set rowid=(select max(rowid)+1 from userk) where userid='001'");
    for (const char* stored : {"admin", "Admin", "ADMIN", " admin", "Admin  ", " ADMIN "}) {
        sqlExec("update userk set dm=:dm where userid='001'", {{"dm", stored}});
        sqlExec("update yhqxb set loginuser=:dm where funcename in (select funcename from scd) and loginuser<>'bob' and loginuser<>'ann'",
                {{"dm", stored}});
        item("N50")->trigger();
        const int before = rights(stored);
        ASSERT_GT(before, 0);
        choose(stored);
        ASSERT_EQ(child<QComboBox>(yhsqglfm, "ComboBox1")->currentText(), stored);
        clickEntry("Look2", "退出");
        msgs.clear();
        clickButton(yhsqglfm, "SB3");
        clickEntry("Look2", "退出", true);
        clickButton(yhsqglfm, "SB4");
        EXPECT_EQ(msgs.texts(), (QStringList{"超级用户不能修改!", "超级用户不能修改!", "超级用户不能修改!"})) << stored;
        EXPECT_EQ(rights(stored), before);
        yhsqglfm->close();
        processEvents();
    }
}

// Without an operator every command refuses; with an empty catalogue the
// double-click says so.
TEST_F(RightsTest, RefusalsWithoutOperatorOrCatalogue)
{
    for (const char* b : {"SB1", "sb2", "SB3", "SB4"})
        child<QPushButton>(yhsqglfm, b)->setEnabled(true);
    clickEntry("Look1", "帮助");
    for (const char* b : {"SB1", "sb2", "SB3", "SB4"}) {
        child<QPushButton>(yhsqglfm, b)->setEnabled(true);
        msgs.clear();
        clickButton(yhsqglfm, b);
        EXPECT_EQ(msgs.texts(), QStringList{"代号不能为空！"}) << b;
    }
    const int before = sqlCount("yhqxb");

    yhsqglfm->close();
    processEvents();
    sqlExec("delete from fcd");
    item("N50")->trigger();
    choose("bob");
    msgs.clear();
    QTest::mouseDClick(list("look3")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "没有选择权限等级，操作无效!");
    EXPECT_EQ(msgs.shown[0].caption, "提示");
    EXPECT_EQ(msgs.shown[0].icon, Msg::Critical);
    EXPECT_EQ(sqlCount("yhqxb"), before);
}

// What the window grants holds from the operator's next login, at every
// level of the menu: 授 权 with a menu chosen and no function (the button
// can be pressed at once) grants the whole menu, with one function chosen
// that function, reached through the menu above it; 全部撤消 leaves nothing
// but 退出.
TEST_F(RightsTest, WhatIsGrantedHoldsFromTheNextLogin)
{
    choose("ann");  // holds 进货入库管理
    clickEntry("Look1", "查询管理");
    ASSERT_TRUE(buttonEnabled("SB1"));
    clickButton(yhsqglfm, "SB1");
    clickEntry("Look1", "基础数据管理");
    clickEntry("look3", "仓库名称设置");
    clickButton(yhsqglfm, "SB1");
    yhsqglfm->close();
    processEvents();

    ASSERT_TRUE(login("ann", "6"));
    for (QAction* a : item("m_ddcx")->menu()->findChildren<QAction*>()) {
        if (!a->objectName().isEmpty() && !a->isSeparator() && a->isVisible()) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
    }
    for (const char* name : {"m_ddcx", "s_ckhzcx", "s_khhz", "N99", "m_jcsjgl", "N24", "m_ddgl", "N1"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"s_khgl", "s_jcsz", "N26", "N3", "m_xtwh", "N50", "m_help", "N14"})
        EXPECT_FALSE(enabled(name)) << name;

    ASSERT_TRUE(login("admin", "1"));
    item("N50")->trigger();
    choose("ann");
    clickEntry("Look2", "进货入库管理");
    clickButton(yhsqglfm, "SB4");
    yhsqglfm->close();
    processEvents();
    ASSERT_TRUE(login("ann", "6"));
    for (const char* name : {"m_jcsjgl", "m_ddgl", "m_ddcx", "m_xtwh", "m_help", "N1", "N24", "s_khhz"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("N11"));
}
