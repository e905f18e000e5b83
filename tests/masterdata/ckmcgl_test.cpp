/*
 * Tests the warehouse-name window end to end. Each test logs in as admin, opens the window through
 * its menu item, drives it by typing into its edits and combo box and clicking its buttons, then
 * checks the grid, the message boxes and the tables written. The fixture's add fills name, code
 * and main flag, then clicks BitBtn1. gridRows flattens the grid into strings so that whole lists
 * compare at once. Messages are caught in msgs, which tests clear between cases and script with
 * answer before a question appears.
 */
#include "shell/coretest.h"
#include "shell/dialogfm.h"
#include "shell/loginfm.h"
#include "shell/userfm.h"
#include "platform/ui/dbgrid.h"
#include "masterdata/ckmcgl.h"
#include "masterdata/masterdata.h"

#include <QComboBox>
#include <QLineEdit>

// The warehouse window opened from its menu item by admin.
class CkmcglTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        ASSERT_TRUE(login("admin", "1"));
        item("N24")->trigger();
        // Triggering the item must set the global form pointer; every helper below dereferences it
        // unchecked.
        ASSERT_NE(Formckmcgl, nullptr);
    }

    void add(const QString& name, const QString& code, const QString& main)
    {
        typeText(child<QLineEdit>(Formckmcgl, "Edit1"), name);
        typeText(child<QLineEdit>(Formckmcgl, "Edit2"), code);
        // The flag goes in as plain text, so a value outside the list, such as 待定, is saved as
        // typed.
        child<QComboBox>(Formckmcgl, "ComboBox1")->setCurrentText(main);
        clickButton(Formckmcgl, "BitBtn1");
    }
    // The grid's rows as "code/name/main".
    static QStringList gridRows()
    {
        auto* grid = child<DbGrid>(Formckmcgl, "DBGrid1");
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, 0) + "/" + grid->cellText(r, 1) + "/" + grid->cellText(r, 2);
        return out;
    }
    static void clickRow(int r)
    {
        auto* grid = child<DbGrid>(Formckmcgl, "DBGrid1");
        // visualRect is in viewport coordinates, so the click goes to the viewport; it lands on
        // column 1 of row r and selects that row as a user would.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 1)).center());
    }
};

TEST_F(CkmcglTest, OpensMaximizedFromItsMenuItemAndListsTheWarehousesByName)
{
    EXPECT_EQ(Formckmcgl->windowTitle(), "仓库名称设置");
    EXPECT_TRUE(openWindows().contains(Formckmcgl));
    EXPECT_TRUE(Formckmcgl->subWindow()->isMaximized());
    EXPECT_TRUE(gridRows().isEmpty());

    // The rows go straight into the table, bypassing the form, so the grid shows them only after
    // BitBtn3 reloads it.
    sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('02','B仓','否'),('01','A仓','是')");
    clickButton(Formckmcgl, "BitBtn3");
    EXPECT_EQ(gridRows(), QStringList({"01/A仓/是", "02/B仓/否"}));

    clickButton(Formckmcgl, "BitBtn5");
    processEvents();
    // The pointer clears only once the posted events have run, which is why processEvents comes
    // first.
    EXPECT_EQ(Formckmcgl, nullptr);
    // Closing the window also closes its query on the shared database object.
    EXPECT_FALSE(dbhouse->qckcx.active());
}

TEST_F(CkmcglTest, SaveRefusesEmptyFieldsInOrderWithPlainMessages)
{
    struct Case {
        const char* name;
        const char* code;
        const char* main;
        const char* message;
    } cases[] = {
        {"", "", "否", "分店编号，不能为空"},
        {"", "01", "否", "分店名称，不能为空"},
        {"总仓", "01", "", "是否主仓库，不能为空"},
    };
    // Each case leaves out what the one before had. The first case lacks both name and code and
    // gets the code message, so the code is checked before the name, and the main flag last.
    for (const Case& c : cases) {
        msgs.clear();
        add(QString::fromUtf8(c.name), QString::fromUtf8(c.code), QString::fromUtf8(c.main));
        // Exactly one box per save, so later checks are never reached once one fails.
        ASSERT_EQ(msgs.shown.size(), 1u) << c.message;
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(msgs.shown[0].icon, Msg::NoIcon);
    }
    EXPECT_EQ(sqlCount("dd_ckmcb"), 0);
}

TEST_F(CkmcglTest, OnlyOneMainWarehouseAndTheFlagIsStoredAsTyped)
{
    add("总仓", "01", "是");
    EXPECT_TRUE(msgs.shown.empty());
    // The form is emptied, the main-warehouse box included.
    EXPECT_TRUE(child<QLineEdit>(Formckmcgl, "Edit1")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(Formckmcgl, "Edit2")->text().isEmpty());
    EXPECT_TRUE(child<QComboBox>(Formckmcgl, "ComboBox1")->currentText().isEmpty());

    add("二仓", "02", "是");
    EXPECT_EQ(msgs.last(), "存在一个主仓库，不能再保存！");
    // The same name and code now save, so the refused attempt wrote nothing.
    add("二仓", "02", "否");
    add("三仓", "03", "待定");
    EXPECT_EQ(gridRows(), QStringList({"03/三仓/待定", "02/二仓/否", "01/总仓/是"}));
    EXPECT_EQ(sqlValue("select group_concat(ckbh||ckmc||sfzck, ',') from (select * from dd_ckmcb order by ckbh)").toString(),
              "01总仓是,02二仓否,03三仓待定");
}

TEST_F(CkmcglTest, DeleteAsksAndLeavesStockAndDocumentsUnderTheName)
{
    add("总仓", "01", "是");
    add("一分店", "02", "否");
    // Stock and documents refer to the warehouse only by its name, not by its code or id.
    sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values('A1','螺丝','总仓',5)");
    sqlExec("insert into dd_rkhzb(ddbh,ckmc) values('RK2612120010001','总仓')");
    ASSERT_EQ(gridRows(), QStringList({"02/一分店/否", "01/总仓/是"}));

    // Row 1 is 01/总仓, the main warehouse, per the assertion above.
    clickRow(1);
    // The answer is scripted before the click, since the question is asked during it.
    msgs.answer(Msg::No);
    clickButton(Formckmcgl, "BitBtn4");
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.shown.back().text, "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(msgs.shown.back().caption, "询问");
    EXPECT_EQ(msgs.shown.back().icon, Msg::Question);
    EXPECT_EQ(sqlCount("dd_ckmcb"), 2);
    // Enter on the real question keeps the warehouse.
    clickRow(1);
    // Only the one question may appear; any other box would show up in the returned list.
    EXPECT_EQ(enterOnEveryBox([] { clickButton(Formckmcgl, "BitBtn4"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_ckmcb"), 2);

    clickRow(1);
    msgs.answer(Msg::Yes);
    clickButton(Formckmcgl, "BitBtn4");
    EXPECT_EQ(gridRows(), QStringList({"02/一分店/否"}));
    // Deleting the warehouse leaves rows that name it untouched; nothing cascades.
    EXPECT_EQ(sqlCount("dd_kcb", "ckmc='总仓' and kcsl=5"), 1);
    EXPECT_EQ(sqlCount("dd_rkhzb", "ckmc='总仓'"), 1);

    // With the main warehouse gone another may be main; the old name comes back.
    add("总仓", "09", "是");
    EXPECT_EQ(sqlCount("dd_ckmcb", "sfzck='是'"), 1);
    // Re-added under a new code, the old name matches the surviving stock row again.
    EXPECT_EQ(sqlValue("select count(*) from dd_kcb k join dd_ckmcb c on c.ckmc=k.ckmc").toInt(), 1);
}

TEST_F(CkmcglTest, DeleteOnAnEmptyListDoesNothing)
{
    // With no row selected, no question is asked and nothing is deleted.
    clickButton(Formckmcgl, "BitBtn4");
    EXPECT_TRUE(msgs.shown.empty());
}

// A new shop's first steps on a fresh database: a warehouse, then an
// operator in that branch, who then logs in.
TEST_F(CkmcglTest, ANewShopAddsAWarehouseThenAnOperatorInItWhoLogsIn)
{
    add("总店", "01", "是");
    Formckmcgl->close();
    processEvents();

    item("N49")->trigger();
    ASSERT_NE(userfm, nullptr);
    auto* branch = child<QComboBox>(userfm, "ComboBox2");
    // The only warehouse is the operator window's only branch, at index 0.
    ASSERT_EQ(branch->findText("总店"), 0);
    branch->setCurrentIndex(0);
    child<QComboBox>(userfm, "ComboBox1")->setCurrentIndex(0);
    typeText(child<QLineEdit>(userfm, "DBEdit1"), "lily");
    typeText(child<QLineEdit>(userfm, "DBEdit2"), "莉莉");
    typeText(child<QLineEdit>(userfm, "DBEdit3"), "002");
    // The dialog that saving opens takes the new operator's password; the login below uses the
    // same one.
    onDialog([](QDialog* d) {
        typeText(qobject_cast<TDialogfm*>(d)->Edit1(), "2468");
        clickButton(d, "BitBtn1");
    });
    clickButton(userfm, "spSkinButton5");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(',').toStdString();
    ASSERT_EQ(sqlCount("userk", "dm='lily' and ckmc='总店'"), 1);

    Tloginfm login;
    onDialog([](QDialog* d) { tryLogin(d, "lily", "2468"); });
    Msg::exec(login);
    EXPECT_TRUE(LoginSucceeded);
    EXPECT_EQ(CurrentUserId, "002");
    EXPECT_EQ(Global->str_ckmc, "总店");
    // The login sets the operator's branch and the main warehouse from the one saved row.
    EXPECT_EQ(MainWarehouse, "总店");
}

// A second warehouse of a name or number kept is refused naming it, and what
// the clerk typed stays for a change.
TEST_F(CkmcglTest, ASecondWarehouseOfANameOrNumberKeptIsRefused)
{
    add("总仓", "01", "是");
    add("城东店", "02", "否");
    const struct {
        const char* name;
        const char* code;
        const char* message;
    } cases[] = {
        {"城东店", "03", "仓库名称“城东店”已经有了，不能再保存！"},
        {"总仓", "04", "仓库名称“总仓”已经有了，不能再保存！"},
        {"城西店", "02", "仓库编号“02”已经是仓库“城东店”的编号，不能再保存！"},
        {"   ", "05", "分店名称，不能为空"},
        {"城西店", "  ", "分店编号，不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        msgs.clear();
        // Every case is saved with 否, so the single-main rule never triggers here. Blanks-only
        // fields count as empty.
        add(QString::fromUtf8(c.name), QString::fromUtf8(c.code), "否");
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(child<QLineEdit>(Formckmcgl, "Edit1")->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(child<QLineEdit>(Formckmcgl, "Edit2")->text(), QString::fromUtf8(c.code));
    }
    // Every refusal left the list as it was.
    EXPECT_EQ(gridRows(), QStringList({"02/城东店/否", "01/总仓/是"}));
}
