#include "coretest.h"
#include "shell/dialogfm.h"
#include "shell/fdts.h"
#include "shell/fwts.h"
#include "shell/loginfm.h"
#include "shell/userfm.h"
#include "shell/xgxm.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// The operator window opened from its menu item by admin, with two
// warehouses and the branch setting on the second.
class UserfmTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('总仓','是'),('一分店','否')");
        addOperator("bob", "5", "002", {"N1", "m_ddgl"});
        addOperator("ann", "6", "003", {"N1"});
        ASSERT_TRUE(login("admin", "1"));
        Global->str_ckmc = "一分店";
    }

    Tuserfm* open()
    {
        item("N49")->trigger();
        EXPECT_NE(userfm, nullptr);
        return userfm;
    }
    DbEdit* edit(const char* name) { return child<DbEdit>(userfm, name); }
    QComboBox* combo(const char* name) { return child<QComboBox>(userfm, name); }
    bool buttonEnabled(const char* name) { return child<QPushButton>(userfm, name)->isEnabled(); }

    void fill(const QString& code, const QString& name, const QString& id)
    {
        typeText(edit("DBEdit1"), code);
        typeText(edit("DBEdit2"), name);
        typeText(edit("DBEdit3"), id);
    }
    // The codes the grid shows, row by row.
    QStringList gridCodes()
    {
        auto* grid = child<DbGrid>(userfm, "DBGrid1");
        QStringList codes;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            codes << grid->cellText(r, 0);
        return codes;
    }
    // Clicks the grid row of an operator.
    void clickRow(const QString& code)
    {
        auto* grid = child<DbGrid>(userfm, "DBGrid1");
        const int r = int(gridCodes().indexOf(code));
        if (r < 0) {
            ADD_FAILURE() << "no row " << code.toStdString();
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    }
    int rights(const QString& code) { return sqlCount("yhqxb", "loginuser=:u", {{"u", code}}); }
    // Answers the password input with a password, or cancels it.
    void answerPassword(const QString& password, bool confirm = true)
    {
        onDialog([=](QDialog* d) {
            auto* input = qobject_cast<TDialogfm*>(d);
            ASSERT_NE(input, nullptr);
            typeText(input->Edit1(), password);
            clickButton(d, confirm ? "BitBtn1" : "BitBtn2");
        });
    }
    QString storedHash(const QString& code) { return sqlValue("select pd from userk where dm=:dm", {{"dm", code}}).toString(); }
};

// A new operator is stored with its password hashed and logs in with it.
TEST_F(UserfmTest, AddedOperatorLogsInWithItsPassword)
{
    open();
    EXPECT_EQ(userfm->windowTitle(), "用户管理");
    EXPECT_FALSE(userfm->subWindow()->isMaximized());
    // The window opens ready for a new operator, branch preselected.
    EXPECT_TRUE(buttonEnabled("spSkinButton5"));
    EXPECT_FALSE(buttonEnabled("spSkinButton1"));
    EXPECT_EQ(dbhouse->quserk.state(), Query::Insert);
    EXPECT_EQ(combo("ComboBox2")->currentText(), "一分店");
    EXPECT_EQ(combo("ComboBox2")->count(), 2);

    typeText(edit("DBEdit1"), "carl");
    pressKey(edit("DBEdit1"), Qt::Key_Return);
    EXPECT_EQ(userfm->focusWidget(), edit("DBEdit2"));
    typeText(edit("DBEdit2"), "Karl");
    typeText(edit("DBEdit3"), "0a04");  // the id takes number keys only
    EXPECT_EQ(edit("DBEdit3")->text(), "004");
    combo("ComboBox1")->setCurrentIndex(1);
    onDialog([&](QDialog* d) {
        auto* input = qobject_cast<TDialogfm*>(d);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->Label2()->text(), "用户代号：carl");
        typeText(input->Edit1(), "4321");
        pressKey(input->Edit1(), Qt::Key_Return);
    });
    pressKey(edit("DBEdit3"), Qt::Key_Return);  // Enter in the id saves
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();

    EXPECT_EQ(sqlCount("userk", "dm='carl' and userid='004' and loginuser='Karl' and grant1='自已输入的数据' and ckmc='一分店'"), 1);
    const QString hash = storedHash("carl");
    EXPECT_NE(hash, "4321");
    EXPECT_TRUE(Password::verify(hash, "4321"));
    EXPECT_TRUE(buttonEnabled("spSkinButton1"));
    EXPECT_FALSE(buttonEnabled("spSkinButton5"));
    EXPECT_TRUE(edit("DBEdit1")->isReadOnly());

    // The next start: carl logs in with the new password.
    Tloginfm again;
    onDialog([](QDialog* d) { tryLogin(d, "carl", "4321"); });
    Msg::exec(again);
    EXPECT_TRUE(LoginSucceeded);
    EXPECT_EQ(CurrentUserId, "004");
    EXPECT_EQ(CurrentUserScope, "自已输入的数据");
}

// The save's checks, in their order; nothing is stored by a refused save.
TEST_F(UserfmTest, SaveRefusals)
{
    open();
    const int before = sqlCount("userk");
    const struct {
        const char *code, *name, *id;
        int scope;
        bool branch;
        const char* message;
    } cases[] = {
        {"dan", "Dan", "005", -1, true, "数据管理范围不能为空!"},
        {"dan", "Dan", "005", 0, false, "分店名称不能为空!"},
        {"  ", "Dan", "005", 0, true, "请输入用户代号!"},
        {"dan", "", "005", 0, true, "请输入用户姓名!"},
        {"dan", "Dan", "", 0, true, "请输入用户ID号!"},
        {"dan", "Dan", "05", 0, true, "输入用户ID号长度应为3位!"},
        {"dan", "Dan", "002", 0, true, "用户ID不能重复！"},
    };
    for (const auto& c : cases) {
        fill(c.code, c.name, c.id);
        combo("ComboBox1")->setCurrentIndex(c.scope);
        combo("ComboBox2")->setCurrentIndex(c.branch ? 0 : -1);
        msgs.clear();
        clickButton(userfm, "spSkinButton5");
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(dbhouse->quserk.state(), Query::Insert);
    }
    // A code that exists in another letter case or with blanks: the
    // database refuses it after the password.
    for (const char* code : {"BOB", " admin "}) {
        clickButton(userfm, "spSkinButton1");  // 新增 is disabled while adding
        fill(code, "x", "006");
        combo("ComboBox1")->setCurrentIndex(0);
        answerPassword("1");
        msgs.clear();
        clickButton(userfm, "spSkinButton5");
        EXPECT_EQ(msgs.texts(), QStringList{"用户重复，请重新输入!"}) << code;
        clickButton(userfm, "spSkinButton4");
        clickButton(userfm, "spSkinButton1");
    }
    EXPECT_EQ(sqlCount("userk"), before);
}

// Cancelling the password input keeps the password; a new operator is not
// stored without one.
TEST_F(UserfmTest, CancelledPasswordInputKeepsThePassword)
{
    open();
    fill("dan", "Dan", "005");
    // A typed row is not left through the grid (that would store it unchecked).
    clickRow("ann");
    EXPECT_EQ(dbhouse->quserk.state(), Query::Insert);
    EXPECT_EQ(edit("DBEdit1")->text(), "dan");
    combo("ComboBox1")->setCurrentIndex(0);
    answerPassword("99", false);
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(sqlCount("userk", "dm='dan'"), 0);
    EXPECT_EQ(dbhouse->quserk.state(), Query::Insert);

    clickButton(userfm, "spSkinButton4");  // 取消
    EXPECT_EQ(dbhouse->quserk.state(), Query::Browse);
    clickRow("bob");
    EXPECT_EQ(edit("DBEdit1")->text(), "bob");
    clickButton(userfm, "spSkinButton2");  // 修改
    typeText(edit("DBEdit2"), "Robert");
    EXPECT_EQ(combo("ComboBox2")->currentIndex(), -1);  // bob has no branch yet
    combo("ComboBox2")->setCurrentText("总仓");
    answerPassword("99", false);
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(sqlValue("select loginuser from userk where dm='bob'").toString(), "Robert");
    EXPECT_TRUE(Password::verify(storedHash("bob"), "5"));

    // Confirmed, the password is set anew.
    clickRow("bob");
    clickButton(userfm, "spSkinButton2");
    combo("ComboBox1")->setCurrentIndex(1);  // chosen only: the shown row takes it
    combo("ComboBox2")->setCurrentText("总仓");
    answerPassword("77");
    clickButton(userfm, "spSkinButton5");
    EXPECT_TRUE(Password::verify(storedHash("bob"), "77"));
    EXPECT_EQ(sqlValue("select grant1 from userk where dm='bob'").toString(), "自已输入的数据");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
}

// admin cannot be changed or deleted, in any letter case and with blanks.
TEST_F(UserfmTest, AdminIsProtected)
{
    for (const char* stored : {"admin", "ADMIN", " Admin "}) {
        sqlExec("update userk set dm=:dm where userid='001'", {{"dm", stored}});
        sqlExec("update yhqxb set loginuser=:dm where loginuser='admin' or loginuser=' Admin '", {{"dm", stored}});
        open();
        clickButton(userfm, "spSkinButton4");
        clickRow(stored);
        EXPECT_TRUE(edit("DBEdit1")->isReadOnly());
        msgs.clear();
        clickButton(userfm, "spSkinButton2");
        EXPECT_EQ(msgs.texts(), QStringList{"超级用户不能修改！"}) << stored;
        msgs.clear();
        clickButton(userfm, "spSkinButton3");
        EXPECT_EQ(msgs.texts(), (QStringList{"您确定要删除该记录吗？!", "超级用户，不能删除!"})) << stored;
        EXPECT_EQ(sqlCount("userk", "userid='001'"), 1);
        userfm->close();
        processEvents();
    }
    // Typed into the code edit of another operator, admin is refused too.
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    clickButton(userfm, "spSkinButton2");
    typeText(edit("DBEdit1"), " Admin");
    EXPECT_TRUE(edit("DBEdit1")->isReadOnly());
    msgs.clear();
    clickButton(userfm, "spSkinButton2");
    EXPECT_EQ(msgs.texts(), QStringList{"超级用户不能修改！"});
}

// Deleting an operator deletes its rights; the last operator stays.
TEST_F(UserfmTest, DeleteTakesTheRightsAlong)
{
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    msgs.answer(Msg::No);
    clickButton(userfm, "spSkinButton3");
    EXPECT_EQ(sqlCount("userk", "dm='bob'"), 1);
    EXPECT_EQ(enterOnEveryBox([] { clickButton(userfm, "spSkinButton3"); }), QStringList{"您确定要删除该记录吗？!"});
    EXPECT_EQ(sqlCount("userk", "dm='bob'"), 1);
    clickButton(userfm, "spSkinButton3");
    EXPECT_EQ(msgs.texts(), (QStringList{"您确定要删除该记录吗？!", "您确定要删除该记录吗？!"}));
    EXPECT_EQ(sqlCount("userk", "dm='bob'"), 0);
    EXPECT_EQ(sqlCount("yhqxb", "loginuser='bob'"), 0);
    EXPECT_EQ(sqlCount("yhqxb", "loginuser='ann'"), 1);
    // A later operator with the same code starts without rights.
    addOperator("bob", "5", "007");
    EXPECT_EQ(sqlCount("yhqxb", "loginuser='bob'"), 0);

    sqlExec("delete from userk where dm<>'ann'");
    userfm->close();
    processEvents();
    open();
    clickButton(userfm, "spSkinButton4");
    msgs.clear();
    clickButton(userfm, "spSkinButton3");
    EXPECT_EQ(msgs.texts(), QStringList{"系统至少要有一条用户登录记录!"});
    EXPECT_EQ(sqlCount("userk"), 1);
}

// Checking the old password and making the new one's hash take their time
// (seconds on a slow computer): a box says so while each runs, and what the
// clerk clicks meanwhile (删除, 密码修改 again) does nothing afterwards.
TEST_F(UserfmTest, PasswordChangeSaysItIsBusyAndHoldsTheInput)
{
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    // What the boxes that show meanwhile say.
    struct BusyBoxes : QObject {
        QStringList said;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == "LongWork")
                said << child<QLabel>(o, "Label1")->text();
            return false;
        }
    } busy;
    qApp->installEventFilter(&busy);
    const auto meanwhile = [&] {
        postClick(child<QPushButton>(userfm, "spSkinButton3"));  // 删除
        postClick(child<QPushButton>(userfm, "spSkinButton6"));  // 密码修改
    };
    onDialog([&](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit1"), "5");
        typeText(child<QLineEdit>(d, "Edit2"), "88");
        typeText(child<QLineEdit>(d, "Edit3"), "88");
        meanwhile();  // while the old password is checked
        clickButton(d, "BitBtn1");
        meanwhile();  // while the new one is made
    });
    msgs.clear();
    clickButton(userfm, "spSkinButton6");
    processEvents();
    qApp->removeEventFilter(&busy);
    EXPECT_EQ(busy.said, (QStringList{"正在核对原密码，请稍候...", "正在更改密码，请稍候..."}));
    EXPECT_EQ(msgs.texts(), QStringList{"密码成功更改！"});
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
    EXPECT_TRUE(Password::verify(storedHash("bob"), "88"));
    EXPECT_EQ(gridCodes().size(), 3);
}

// 密码修改 checks the old password against the stored hash.
TEST_F(UserfmTest, PasswordChange)
{
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    auto change = [&](const char* oldPw, const char* newPw) {
        onDialog([=](QDialog* d) {
            typeText(child<QLineEdit>(d, "Edit1"), oldPw);
            typeText(child<QLineEdit>(d, "Edit2"), newPw);
            typeText(child<QLineEdit>(d, "Edit3"), newPw);
            clickButton(d, "BitBtn1");
        });
        msgs.clear();
        clickButton(userfm, "spSkinButton6");
    };
    // A wrong old password is told with the box still open and what was
    // typed kept; the right one typed over it then changes the password.
    onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "Label3")->text(), "请输入你的新密码:");
        EXPECT_EQ(child<QLabel>(d, "Label2")->text(), "请确认你的新密码:");
        auto* oldPw = child<QLineEdit>(d, "Edit1");
        typeText(oldPw, "6");
        typeText(child<QLineEdit>(d, "Edit2"), "88");
        typeText(child<QLineEdit>(d, "Edit3"), "88");
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.texts(), QStringList{"原密码输入不对！"});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), oldPw);
        EXPECT_EQ(oldPw->selectedText(), "6");
        EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), "88");
        EXPECT_EQ(child<QLineEdit>(d, "Edit3")->text(), "88");
        EXPECT_TRUE(Password::verify(storedHash("bob"), "5"));
        QTest::keyClicks(oldPw, "7");
        pressKey(oldPw, Qt::Key_Return);
        pressKey(child<QLineEdit>(d, "Edit2"), Qt::Key_Return);
        pressKey(child<QLineEdit>(d, "Edit3"), Qt::Key_Return);
        EXPECT_EQ(msgs.texts(), (QStringList{"原密码输入不对！", "原密码输入不对！"}));
        EXPECT_TRUE(d->isVisible());
        oldPw->selectAll();
        QTest::keyClicks(oldPw, "5");
        clickButton(d, "BitBtn1");
    });
    msgs.clear();
    clickButton(userfm, "spSkinButton6");
    EXPECT_EQ(msgs.texts(), (QStringList{"原密码输入不对！", "原密码输入不对！", "密码成功更改！"}));
    EXPECT_TRUE(Password::verify(storedHash("bob"), "88"));
    // Esc on a wrong old password leaves the stored one.
    onDialog([](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit1"), "6");
        typeText(child<QLineEdit>(d, "Edit2"), "1");
        typeText(child<QLineEdit>(d, "Edit3"), "1");
        clickButton(d, "BitBtn1");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    msgs.clear();
    clickButton(userfm, "spSkinButton6");
    EXPECT_EQ(msgs.texts(), QStringList{"原密码输入不对！"});
    EXPECT_TRUE(Password::verify(storedHash("bob"), "88"));
    sqlExec("update userk set pd=:p where dm='bob'", {{"p", Password::hash("5")}});
    change("5", "88");
    EXPECT_EQ(msgs.texts(), QStringList{"密码成功更改！"});
    EXPECT_TRUE(Password::verify(storedHash("bob"), "88"));
    // Esc changes nothing, even after a change in the same window.
    onDialog([](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit1"), "88");
        typeText(child<QLineEdit>(d, "Edit2"), "1");
        typeText(child<QLineEdit>(d, "Edit3"), "1");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    msgs.clear();
    clickButton(userfm, "spSkinButton6");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(Password::verify(storedHash("bob"), "88"));
}

// Scope, branch and name of the shown row, each through its dialog.
TEST_F(UserfmTest, ScopeBranchAndNameDialogs)
{
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    onDialog([](QDialog* d) {
        auto* f = qobject_cast<TFormfwts*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ComboBox1()->currentText(), "所有");
        f->ComboBox1()->setCurrentIndex(1);
        clickButton(d, "BitBtn1");
    });
    clickButton(userfm, "spSkinButton8");
    EXPECT_EQ(sqlValue("select grant1 from userk where dm='bob'").toString(), "自已输入的数据");

    clickRow("bob");
    onDialog([](QDialog* d) {
        auto* f = qobject_cast<TFormfdts*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ComboBox1()->count(), 2);
        EXPECT_EQ(f->ComboBox1()->currentIndex(), -1);  // bob's branch is empty
        f->ComboBox1()->setCurrentText("总仓");
        clickButton(d, "BitBtn1");
    });
    clickButton(userfm, "spSkinButton9");
    EXPECT_EQ(sqlValue("select ckmc from userk where dm='bob'").toString(), "总仓");

    clickRow("bob");
    onDialog([](QDialog* d) {
        auto* f = qobject_cast<TFormxgxm*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Edit1()->text(), "bob");
        EXPECT_TRUE(f->Edit1()->isReadOnly());
        typeText(f->Edit2(), "Bobby");
        clickButton(d, "BitBtn2");  // 取消: nothing changes
    });
    clickButton(userfm, "spSkinButton11");
    EXPECT_EQ(sqlValue("select loginuser from userk where dm='bob'").toString(), "bob名");
    EXPECT_TRUE(msgs.shown.empty());
}

// While an operator is added the grid shows every stored operator and,
// below them, the new one as it is typed.
TEST_F(UserfmTest, GridShowsTheStoredOperatorsAndTheNewOne)
{
    open();
    EXPECT_EQ(gridCodes(), (QStringList{"admin", "bob", "ann", ""}));
    typeText(edit("DBEdit1"), "carl");
    EXPECT_EQ(gridCodes(), (QStringList{"admin", "bob", "ann", "carl"}));
    clickButton(userfm, "spSkinButton4");  // 取消
    EXPECT_EQ(gridCodes(), (QStringList{"admin", "bob", "ann"}));
    clickButton(userfm, "spSkinButton1");  // 新增
    EXPECT_EQ(gridCodes(), (QStringList{"admin", "bob", "ann", ""}));
    fill("carl", "Karl", "004");
    combo("ComboBox1")->setCurrentIndex(0);
    answerPassword("4");
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(gridCodes(), (QStringList{"admin", "bob", "ann", "carl"}));
}

// A changed code takes the operator's rights along, in the same step as the
// row: a later operator with the old code starts without them.
TEST_F(UserfmTest, ChangedCodeTakesTheRightsAlong)
{
    open();
    clickButton(userfm, "spSkinButton4");
    clickRow("bob");
    clickButton(userfm, "spSkinButton2");  // 修改
    typeText(edit("DBEdit1"), "rob");
    combo("ComboBox2")->setCurrentText("总仓");
    answerPassword("5");
    clickButton(userfm, "spSkinButton5");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
    EXPECT_EQ(sqlCount("userk", "dm='rob' and userid='002'"), 1);
    EXPECT_EQ(rights("rob"), 2);
    EXPECT_EQ(rights("bob"), 0);
    addOperator("bob", "5", "007");
    EXPECT_EQ(rights("bob"), 0);

    // A change the database refuses (the code is taken) moves nothing.
    clickRow("rob");
    clickButton(userfm, "spSkinButton2");
    typeText(edit("DBEdit1"), "ANN");
    combo("ComboBox2")->setCurrentText("总仓");
    answerPassword("5");
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(msgs.texts(), QStringList{"用户重复，请重新输入!"});
    EXPECT_EQ(rights("rob"), 2);
    EXPECT_EQ(rights("ann"), 1);
    EXPECT_EQ(sqlCount("userk", "dm='rob'"), 1);
}

// An empty password would lock the operator out (the login refuses it):
// the save refuses it instead, for a new operator and a changed one.
TEST_F(UserfmTest, EmptyPasswordIsRefused)
{
    open();
    fill("dan", "Dan", "005");
    combo("ComboBox1")->setCurrentIndex(0);
    answerPassword("");
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(msgs.texts(), QStringList{"密码不能为空!"});
    EXPECT_EQ(sqlCount("userk", "dm='dan'"), 0);
    EXPECT_EQ(dbhouse->quserk.state(), Query::Insert);
    answerPassword("12");  // the same row, now with a password
    clickButton(userfm, "spSkinButton5");
    EXPECT_TRUE(Password::verify(storedHash("dan"), "12"));

    clickRow("bob");
    clickButton(userfm, "spSkinButton2");
    combo("ComboBox2")->setCurrentText("总仓");
    msgs.clear();
    answerPassword("");
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(msgs.texts(), QStringList{"密码不能为空!"});
    EXPECT_TRUE(Password::verify(storedHash("bob"), "5"));
    EXPECT_EQ(sqlValue("select ckmc from userk where dm='bob'").toString(), "");
}

// 保存 saves only what 新增 or 修改 opened: not the stored row that the
// edits show after a dropped or refused change (admin's, say).
TEST_F(UserfmTest, SaveWithoutNewOrChangeChangesNothing)
{
    sqlExec("update userk set ckmc='总仓' where dm='admin'");
    const QString adminHash = storedHash("admin");
    open();
    clickRow("admin");  // the untouched new row is dropped
    EXPECT_EQ(edit("DBEdit1")->text(), "admin");
    clickButton(userfm, "spSkinButton5");

    // A new operator whose code is taken: refused, and a second 保存 saves
    // nothing either.
    clickButton(userfm, "spSkinButton4");
    clickButton(userfm, "spSkinButton1");
    fill("BOB", "x", "006");
    combo("ComboBox1")->setCurrentIndex(0);
    answerPassword("1");
    clickButton(userfm, "spSkinButton5");
    EXPECT_EQ(msgs.texts(), QStringList{"用户重复，请重新输入!"});
    msgs.clear();
    clickButton(userfm, "spSkinButton5");

    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
    EXPECT_EQ(storedHash("admin"), adminHash);
    EXPECT_EQ(sqlCount("userk"), 3);
    EXPECT_EQ(sqlCount("userk", "dm='admin' and grant1='所有' and ckmc='总仓'"), 1);
}

// The scope and branch boxes show the operator the list has selected,
// however the row was reached (the save's reopened list, the arrow keys, a
// click), and a new operator's start: a save of another row reads them, and
// takes no scope or branch of the operator shown before.
TEST_F(UserfmTest, TheChoicesShowTheSelectedOperator)
{
    sqlExec("update userk set grant1='自已输入的数据', ckmc='一分店' where dm='ann'");
    open();
    fill("xm", "小明", "004");
    combo("ComboBox1")->setCurrentText("所有");
    combo("ComboBox2")->setCurrentText("总仓");
    answerPassword("4");
    clickButton(userfm, "spSkinButton5");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
    auto* grid = child<DbGrid>(userfm, "DBGrid1");
    auto shownRow = [&] {
        return QStringList{edit("DBEdit1")->text(), combo("ComboBox1")->currentText(), combo("ComboBox2")->currentText()}
            .join('/');
    };
    EXPECT_EQ(shownRow(), "admin/所有/");  // the list selects admin, which has no branch
    pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(shownRow(), "bob/所有/");
    pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(shownRow(), "ann/自已输入的数据/一分店");
    clickRow("xm");
    EXPECT_EQ(shownRow(), "xm/所有/总仓");
    pressKey(grid, Qt::Key_Up);
    EXPECT_EQ(shownRow(), "ann/自已输入的数据/一分店");

    // ann changed as shown keeps her scope and branch; nobody else changes.
    clickButton(userfm, "spSkinButton2");  // 修改
    answerPassword("6");
    clickButton(userfm, "spSkinButton5");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
    const auto stored = [this] {
        QStringList rows;
        Query q("operators", &dbhouse->adoconn);
        q.reopen("select dm, grant1, ifnull(ckmc,'') from userk order by dm");
        for (q.first(); !q.eof(); q.next())
            rows << q.field(0).asString() + "/" + q.field(1).asString() + "/" + q.field(2).asString();
        return rows;
    };
    EXPECT_EQ(stored(), QStringList({"admin/所有/", "ann/自已输入的数据/一分店", "bob/所有/", "xm/所有/总仓"}));

    // 新增 starts a new operator with no scope and the branch of the settings.
    clickRow("ann");
    clickButton(userfm, "spSkinButton1");
    EXPECT_EQ(shownRow(), "//一分店");
}
