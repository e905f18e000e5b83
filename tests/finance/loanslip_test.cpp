// Loan slips: added one after another, changed in place, printed with their
// own number, and deleted only by operators who may.
#include "finance/financetest.h"
#include "finance/jzddy.h"
#include "finance/xzjzd.h"
#include "finance/loanslips.h"

namespace {

class LoanSlipTest : public FinanceTest {
protected:
    TFormjzddy* openList()
    {
        EXPECT_TRUE(OpenRegisteredWindow("spSkinButton1"));
        return Formjzddy;
    }
    static void fill(TFormxzjzd* d, const char* unit, const char* amount, const char* handler, const char* borrower)
    {
        typeText(d->Edit1, QString::fromUtf8(unit));
        typeText(d->Edit2, QString::fromUtf8(amount));
        d->Edit4->setText(QString::fromUtf8(handler));
        typeText(d->Edit5, QString::fromUtf8(borrower));
    }
    QString stem() const { return "JZ" + QDate::currentDate().toString("yyMMdd"); }
};

} // namespace

TEST_F(LoanSlipTest, AddChangePrintAndDelete)
{
    EXPECT_FALSE(Formmain->findChild<QPushButton*>("spSkinButton1")->isVisible());
    TFormjzddy* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->panelText(0), "总记录数：0");

    // Two slips while the dialog stays open.
    onDialog([this](QDialog* d) {
        auto* x = qobject_cast<TFormxzjzd*>(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->Edit6->text(), stem() + "001");
        fill(x, "城东便利店", "1200.5", "王会计", "陈老板");
        EXPECT_EQ(x->Edit3->text(), "壹仟贰佰元伍角");
        press(x, "BitBtn1");
        EXPECT_TRUE(x->Edit1->text().isEmpty());
        EXPECT_EQ(x->Edit6->text(), stem() + "002");
        fill(x, "城西超市", "300", "王会计", "李四");
        x->Edit2->clear();
        EXPECT_EQ(x->Edit3->text(), "叁佰元整");  // emptying the amount keeps the capitals
        press(x, "BitBtn1");
        EXPECT_EQ(msgs.last(), "金额不能为空！");
        // Nor does an amount that comes to 0.00 at the cent lend anything.
        activate(x);
        const std::pair<const char*, const char*> vanishing[] = {
            {"0", "金额不能为空！"},
            {"0.004", "金额“0.004”记到分是0.00，金额至少是0.01！"},
            {"1e-7", "金额“0.0000001”记到分是0.00，金额至少是0.01！"},
            {"１ｅ－７", "金额“0.0000001”记到分是0.00，金额至少是0.01！"},
        };
        for (const auto& [typed, said] : vanishing) {
            SCOPED_TRACE(typed);
            typeText(x->Edit2, QString::fromUtf8(typed));
            press(x, "BitBtn1");
            EXPECT_EQ(msgs.last(), QString::fromUtf8(said));
            EXPECT_EQ(focused(), "Edit2");
            EXPECT_EQ(x->Edit5->text(), "李四");
        }
        // Nor one that comes to the bound of the books in cents.
        typeText(x->Edit2, "999999999999.995");
        press(x, "BitBtn1");
        EXPECT_EQ(msgs.last(), "金额“1000000000000”超出了账上能记的最大数字（须小于1万亿）");
        EXPECT_EQ(focused(), "Edit2");
        EXPECT_EQ(x->Edit2->text(), "999999999999.995");
        typeText(x->Edit2, "300");
        press(x, "BitBtn1");
        press(x, "BitBtn2");
    });
    press(list, "BitBtn2");
    EXPECT_EQ(boxes().count("添加成功！"), 2);
    EXPECT_EQ(column("select djh||':'||jkr||':'||je from x_jzd order by djh"),
              QStringList({stem() + "001:陈老板:1200.5", stem() + "002:李四:300.0"}));
    press(list, "BitBtn1");
    EXPECT_EQ(list->panelText(0), "总记录数：2");
    EXPECT_EQ(list->panelText(1), "总金额：1500.50");

    // A slip of last week changed: number and date stay; a bad amount first.
    sqlExec("update x_jzd set drq=:d where djh=:n", {{"d", daysAgo(7)}, {"n", stem() + "001"}});
    press(list, "BitBtn1");
    clickGridRow(list->DBGrid1, "jkr", "陈老板");
    onDialog([this](QDialog* d) {
        auto* x = qobject_cast<TFormxzjzd*>(d);
        EXPECT_EQ(x->Edit2->text(), "1200.5");
        EXPECT_EQ(x->Edit6->text(), stem() + "001");
        x->Edit2->setText("12a");
        press(x, "BitBtn1");
        EXPECT_EQ(msgs.last(), "金额“12a”不是有效的数字");
        x->Edit2->setText("1000");
        // The print carries the slip's own number, date and amount.
        closePreview();
        press(x, "BitBtn3");
        press(x, "BitBtn1");
    });
    press(list, "BitBtn6");
    EXPECT_EQ(msgs.last(), "修改成功！");
    const QVariantMap slip = rowText("select * from x_jzd where jkr='陈老板'");
    EXPECT_EQ(slip["djh"], stem() + "001");
    EXPECT_EQ(slip["drq"], daysAgo(7));
    EXPECT_EQ(slip["je"], "1000");
    const QVariantMap printed = rowText("select * from x_jzddy");
    EXPECT_EQ(printed["djh"], stem() + "001");
    EXPECT_EQ(printed["drq"], daysAgo(7));
    EXPECT_EQ(printed["jedx"], "壹仟元整");
    EXPECT_EQ(sqlCount("x_jzd"), 2);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();

    // The borrower filter: from the start of the name, every date when the
    // dates are empty.
    typeText(list->Edit1, "陈");
    list->Edit2->clear();
    list->Edit3->clear();
    press(list, "BitBtn1");
    EXPECT_EQ(fieldOf(list->DBGrid1, "jkr"), QStringList({"陈老板"}));
    typeText(list->Edit1, "老板");
    press(list, "BitBtn1");
    EXPECT_TRUE(fieldOf(list->DBGrid1, "jkr").isEmpty());

    // admin may delete.
    list->Edit1->clear();
    press(list, "BitBtn1");
    clickGridRow(list->DBGrid1, "jkr", "李四");
    EXPECT_EQ(enterOnEveryBox([&] { press(list, "BitBtn3"); }), QStringList{"您确定要删除此条记录吗？"});
    EXPECT_EQ(sqlCount("x_jzd"), 2);
    msgs.answer(Msg::Yes);
    press(list, "BitBtn3");
    EXPECT_EQ(column("select jkr from x_jzd"), QStringList({"陈老板"}));
}

TEST_F(LoanSlipTest, OnlyOperatorsWhoSeeEverythingMayDelete)
{
    sqlExec("insert into x_jzd(djh,dwmc,jbr,jkr,drq,je) values('JZ1','甲','乙','丙',:d,5)", {{"d", daysAgo(0)}});
    struct Case {
        const char *code, *scope;
        bool may;
    } cases[] = {{"admin", "自已输入的数据", true}, {" ADMIN ", "", true}, {"lw", "所有", true},
                 {"lw", "自已输入的数据", false}, {"lw", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RightsOfOperator(QString::fromUtf8(c.code), QString::fromUtf8(c.scope)).contains("新增修改"), c.may)
            << c.code << "/" << c.scope;

    // Logged in as an operator limited to his own data: refused.
    sqlExec("update userk set pd=(select pd from userk where dm='admin'),grant1='自已输入的数据' where dm='lw'");
    sqlExec("insert into yhqxb(loginuser,funcename) values('lw','N55')");  // the list takes 财务收支管理's right
    ASSERT_TRUE(login("lw", "1"));
    TFormjzddy* list = openList();
    msgs.clear();
    press(list, "BitBtn3");
    EXPECT_EQ(boxes(), QStringList({"您没有此操作权限,请和管理员联系！"}));
    EXPECT_EQ(sqlCount("x_jzd"), 1);
}

// A slip typed with keys only: Tab passes the capitals, which follow the
// amount; Enter on 保存 stores it and the dialog waits on 单位名称 again.
TEST_F(LoanSlipTest, ASlipIsTypedWithTheKeyboardOnly)
{
    TFormjzddy* list = openList();
    onDialog([&](QDialog* d) {
        CloseOnExit close{d};
        activate(d);
        d->findChild<QWidget*>("Edit1")->setFocus();
        EXPECT_EQ(tabWalk(d), QStringList({"Edit1", "Edit2", "Edit4", "Edit5", "BitBtn1", "BitBtn3", "BitBtn4", "BitBtn2"}));
        ASSERT_EQ(focused(), "Edit1");
        typeKeys("shop");
        key(Qt::Key_Tab);
        typeKeys("88.8");
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), "Edit4");
        typeKeys("wang");
        key(Qt::Key_Tab);
        typeKeys("li");
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), "BitBtn1");
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), "Edit1");
        press(d, "BitBtn2");
    });
    press(list, "BitBtn2");
    EXPECT_EQ(column("select dwmc||':'||je||':'||jbr||':'||jkr from x_jzd"), QStringList({"shop:88.8:wang:li"}));
}

TEST_F(LoanSlipTest, ASlipDeletedElsewhereLeavesTheListAtOnce)
{
    AddLoanSlip({QString(), "城东便利店", "王会计", "陈老板", 10});
    AddLoanSlip({QString(), "城西超市", "王会计", "李四", 20});
    TFormjzddy* list = openList();
    ASSERT_NE(list, nullptr);
    press(list, "BitBtn1");
    ASSERT_EQ(list->DBGrid1->model()->rowCount(), 2);
    DeleteLoanSlip(sqlValue("select iid from x_jzd where jkr='陈老板'").toLongLong());
    EXPECT_EQ(column("select jkr from x_jzd"), QStringList({"李四"}));
    EXPECT_EQ(list->DBGrid1->model()->rowCount(), 1);
}
