#include "shell/coretest.h"
#include "masterdata/dqcx.h"
#include "masterdata/fysrcx.h"
#include "masterdata/masterdata.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

// Two branches with stock near its expiry date and members with birthdays;
// the operator works in 一分店.
class RemindersTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        ASSERT_TRUE(login("admin", "1"));
        sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('总仓','是'),('一分店','否')");
        Global->str_ckmc = "一分店";

        const QDate today = QDate::currentDate();
        auto day = [&](int n) { return QVariant(today.addDays(n).toString("yyyy-MM-dd")); };
        const struct {
            const char* spbh;
            const char* ckmc;
            double kcsl;
            QVariant yxrq;
        } stock[] = {
            {"A-expired", "一分店", 5, day(-3)},
            {"B-today", "一分店", 1, day(0)},
            {"C-in10", "一分店", 2, day(10)},
            {"D-in30", "一分店", 3, day(30)},
            {"E-in31", "一分店", 4, day(31)},
            {"F-none", "一分店", 6, QVariant()},
            {"H-nostock", "一分店", 0, day(1)},
            {"I-negative", "一分店", -2, day(1)},
            {"J-main", "总仓", 7, day(2)},
        };
        for (const auto& s : stock)
            sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl,yxrq) values(:spbh,'药品',:ckmc,:kcsl,:yxrq)",
                    {{"spbh", s.spbh}, {"ckmc", s.ckmc}, {"kcsl", s.kcsl}, {"yxrq", s.yxrq}});

        const QString md = today.toString("MM-dd");
        const struct {
            const char* khbh;
            const char* khmc;
            const char* lxdh;
            QString fysr;
            const char* ckmc;
        } members[] = {
            {"K3", "王芳", "13700000003", md, "一分店"},
            {"K1", "李明", "13500000001", md, "一分店"},
            {"K2", "张伟", "13600000002", "02-29", "一分店"},
            {"K4", "刘洋", "13800000004", md, "总仓"},
            {"K5", "陈静", "13900000005", "09-01", "总仓"},
        };
        for (const auto& m : members)
            sqlExec("insert into dd_fyb(khbh,khmc,lxdh,klx,dz,fysr,drq,ckmc) values(:khbh,:khmc,:lxdh,'金卡','',:fysr,'2020-01-01',:ckmc)",
                    {{"khbh", m.khbh}, {"khmc", m.khmc}, {"lxdh", m.lxdh}, {"fysr", m.fysr}, {"ckmc", m.ckmc}});
    }

    // The first column of every grid row, top to bottom.
    static QStringList listed(QWidget* w, const char* grid)
    {
        auto* g = child<DbGrid>(w, grid);
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->cellText(r, g->columnByField(g->column(0).fieldName));
        return out;
    }
    static void chooseBranch(QWidget* w, const QString& branch)
    {
        auto* box = child<QComboBox>(w, "ComboBox2");
        box->setCurrentIndex(box->findText(branch));
    }
};

// The expiry notice opens the list on the rows it loaded; 查询 lists stock
// of the chosen branch whose expiry date is within the days typed.
TEST_F(RemindersTest, ExpiryList)
{
    Global->strts = "10";
    MainMenuHandlers::instance()->MSNPopUpClick();
    ASSERT_NE(Formdqcx, nullptr);
    EXPECT_EQ(Formdqcx->windowTitle(), "到期查询");
    EXPECT_EQ(listed(Formdqcx, "dbgrid1"), (QStringList{"A-expired", "B-today", "C-in10"}));
    EXPECT_EQ(child<QLineEdit>(Formdqcx, "Edit41")->text(), "");
    auto* box = child<QComboBox>(Formdqcx, "ComboBox2");
    EXPECT_EQ(box->itemText(0), "所有");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), "一分店");

    // A stock row whose expiry date was stored empty never expires.
    sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl,yxrq) values('G-empty','药品','一分店',6,'')");
    const struct {
        const char* days;
        const char* branch;
        const char* message;  // "" when none
        const char* daysAfter;
        const char* strts;
        QStringList rows;
    } cases[] = {
        {"", "一分店", "", "30", "30", {"A-expired", "B-today", "C-in10", "D-in30"}},
        {"31", "一分店", "", "31", "31", {"A-expired", "B-today", "C-in10", "D-in30", "E-in31"}},
        {"0", "所有", "", "0", "0", {"A-expired", "B-today"}},
        {"2", "所有", "", "2", "2", {"A-expired", "B-today", "J-main"}},
        {"-1", "一分店", "", "-1", "-1", {"A-expired"}},
        {"2", "总仓", "", "2", "2", {"J-main"}},
        // Days that are no whole number change neither the setting nor the list.
        {"1-2", "一分店", "到期提前天数必须是整数！", "1-2", "2", {"J-main"}},
        {"1.5", "一分店", "到期提前天数必须是整数！", "1.5", "2", {"J-main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        msgs.clear();
        typeText(child<QLineEdit>(Formdqcx, "Edit41"), c.days);
        chooseBranch(Formdqcx, c.branch);
        clickButton(Formdqcx, "BitBtn38");
        EXPECT_EQ(msgs.last(), c.message);
        EXPECT_EQ(child<QLineEdit>(Formdqcx, "Edit41")->text(), c.daysAfter);
        EXPECT_EQ(Global->strts, c.strts);
        QStringList rows = listed(Formdqcx, "dbgrid1");
        rows.sort();
        EXPECT_EQ(rows, c.rows);
    }

    clickButton(Formdqcx, "BitBtn2");
    processEvents();
    EXPECT_EQ(Formdqcx, nullptr);
    EXPECT_FALSE(dbhouse->qkcr.active());
}

// The birthday notice lists today's birthdays in the operator's branch;
// 查询 finds members by code, name or phone, branch and birthday.
TEST_F(RemindersTest, BirthdayList)
{
    MainMenuHandlers::instance()->MSNPopUp2Click();
    ASSERT_NE(Formfysrcx, nullptr);
    EXPECT_EQ(Formfysrcx->windowTitle(), "生日查询");
    const bool leapDay = QDate::currentDate().toString("MM-dd") == "02-29";
    EXPECT_EQ(listed(Formfysrcx, "DBGrid1"), leapDay ? (QStringList{"K1", "K2", "K3"}) : (QStringList{"K1", "K3"}));
    EXPECT_EQ(child<QComboBox>(Formfysrcx, "ComboBox2")->currentText(), "一分店");

    const struct {
        const char* member;
        const char* branch;
        const char* birthday;
        const char* message;  // "" when none
        QStringList rows;
    } cases[] = {
        {"", "所有", "", "", {"K1", "K2", "K3", "K4", "K5"}},
        {"", "一分店", "", "", {"K1", "K2", "K3"}},
        {"K4", "所有", "", "", {"K4"}},
        {"张", "所有", "", "", {"K2"}},
        {"139", "所有", "", "", {"K5"}},
        {"伟", "所有", "", "", {}},  // the middle of a name
        // (Each birthday with a member, as today's members could share it.)
        {"K5", "所有", "9-1", "", {"K5"}},
        {"K5", "所有", "09-01", "", {"K5"}},
        {"K5", "所有", "09-02", "", {}},
        // February 29 is a birthday whatever the current year.
        {"K2", "所有", "02-29", "", {"K2"}},
        {"K2", "所有", "2-29", "", {"K2"}},
        // No month and day: the list is left as it was.
        {"", "所有", "02-30", "生日格式不对，格式如：09-01", {"K2"}},
        {"", "所有", "13-01", "生日格式不对，格式如：09-01", {"K2"}},
        {"", "所有", "0901", "生日格式不对，格式如：09-01", {"K2"}},
        {"", "所有", "2024-09-01", "生日格式不对，格式如：09-01", {"K2"}},
        {"K2", "总仓", "02-29", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + "|" + c.branch + "|" + c.birthday);
        msgs.clear();
        typeText(child<QLineEdit>(Formfysrcx, "Edit41"), c.member);
        chooseBranch(Formfysrcx, c.branch);
        typeText(child<QLineEdit>(Formfysrcx, "Edit1"), c.birthday);
        clickButton(Formfysrcx, "BitBtn38");
        EXPECT_EQ(msgs.last(), c.message);
        EXPECT_EQ(listed(Formfysrcx, "DBGrid1"), c.rows);
    }

    clickButton(Formfysrcx, "BitBtn2");
    processEvents();
    EXPECT_EQ(Formfysrcx, nullptr);
    EXPECT_FALSE(dbhouse->qfycx.active());
}

// An operator branch that is no warehouse leaves the branch box empty: a
// query finds nothing until a branch or "所有" is chosen. Export of an
// empty list does nothing.
TEST_F(RemindersTest, BranchNotAmongWarehouses)
{
    Global->str_ckmc = "三分店";
    MainMenuHandlers::instance()->MSNPopUpClick();
    ASSERT_NE(Formdqcx, nullptr);
    auto* box = child<QComboBox>(Formdqcx, "ComboBox2");
    EXPECT_EQ(box->currentText(), "");
    clickButton(Formdqcx, "BitBtn38");
    EXPECT_TRUE(listed(Formdqcx, "dbgrid1").isEmpty());
    msgs.clear();
    clickButton(Formdqcx, "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty());
    chooseBranch(Formdqcx, "所有");
    clickButton(Formdqcx, "BitBtn38");
    EXPECT_EQ(listed(Formdqcx, "dbgrid1").size(), 5);

    MainMenuHandlers::instance()->MSNPopUp2Click();
    EXPECT_EQ(Formdqcx, nullptr);  // the notice closes the other windows
    ASSERT_NE(Formfysrcx, nullptr);
    EXPECT_EQ(child<QComboBox>(Formfysrcx, "ComboBox2")->currentText(), "");
    clickButton(Formfysrcx, "BitBtn38");
    EXPECT_TRUE(listed(Formfysrcx, "DBGrid1").isEmpty());
    clickButton(Formfysrcx, "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty());
    chooseBranch(Formfysrcx, "所有");
    clickButton(Formfysrcx, "BitBtn38");
    EXPECT_EQ(listed(Formfysrcx, "DBGrid1").size(), 5);
}
