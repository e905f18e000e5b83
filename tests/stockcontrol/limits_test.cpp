#include "stocklisttest.h"
#include "stockcontrol/kjts.h"
#include "stockcontrol/kjxx.h"

#include <QApplication>
#include <QCheckBox>

namespace {

class LimitsDialog : public StockListTest {
protected:
    void TearDown() override
    {
        dialog.reset();
        StockListTest::TearDown();
    }

    // The dialog as the stock list shows it; its first search has run.
    TFormkjxx& open()
    {
        dialog = std::make_unique<TFormkjxx>();
        dialog->show();
        return *dialog;
    }
    void search(const char* text)
    {
        dialog->Edit1->setText(QString::fromUtf8(text));
        press(dialog.get(), "BitBtn1");
    }
    int rowOf(const char* spbh, const char* ckmc = "总仓") const
    {
        Query& q = dbhouse->qkcr;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.text(r, q.fieldIndex("spbh")) == QString::fromUtf8(spbh)
                && q.text(r, q.fieldIndex("ckmc")) == QString::fromUtf8(ckmc))
                return r;
        ADD_FAILURE() << "no row " << spbh << "/" << ckmc;
        return -1;
    }
    // A click in a cell of the row: column 0 is the tick.
    void click(const char* spbh, int column = 1, const char* ckmc = "总仓")
    {
        DbGrid* grid = dialog->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(rowOf(spbh, ckmc), column)).center());
    }
    void tick(const char* spbh, const char* ckmc = "总仓") { click(spbh, 0, ckmc); }
    // Answers the limits prompt with the two texts; `shown` receives what it
    // opened with.
    void answerLimits(const char* upper, const char* lower, QStringList* shown = nullptr, bool ok = true)
    {
        onDialog([=, this](QDialog* d) {
            auto* prompt = qobject_cast<TFormkjts*>(d);
            ASSERT_NE(prompt, nullptr);
            if (shown)
                *shown = {prompt->Edit1->text(), prompt->Edit2->text()};
            typeText(prompt->Edit1, QString::fromUtf8(upper));
            typeText(prompt->Edit2, QString::fromUtf8(lower));
            press(prompt, ok ? "BitBtn1" : "BitBtn2");
        });
    }
    QString limitsOf(const char* spbh, const char* ckmc = "总仓")
    {
        const QVariantMap r = rowText("select sx,xx,kczt from dd_kcb where spbh= :b and ckmc= :c",
                                      {{"b", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}});
        return r["sx"].toString() + "/" + r["xx"].toString() + "/" + r["kczt"].toString();
    }

    std::unique_ptr<TFormkjxx> dialog;
};

} // namespace

// The single setting stores both limits on the ticked current row with the
// state its quantity has against them, and the grid shows it in colour.
TEST_F(LimitsDialog, TheSingleSettingStoresTheLimitsAndTheState)
{
    stockRow("A01", "总仓", 100);
    stockRow("A02", "总仓", 101);
    stockRow("B01", "总仓", 10);
    open();
    struct Case {
        const char* spbh;
        const char* stored;
        QColor colour;
    };
    const Case cases[] = {
        {"A01", "100/10/正常", QColor()},
        {"A02", "100/10/过量", QColor(0, 128, 0)},
        {"B01", "100/10/不足", QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spbh);
        tick(c.spbh);
        QStringList shown;
        answerLimits("100", "10", &shown);
        press(dialog.get(), "BitBtn2");
        EXPECT_EQ(shown, QStringList({"0", "0"}));
        EXPECT_EQ(limitsOf(c.spbh), QString::fromUtf8(c.stored));
        EXPECT_EQ(dialog->DBGrid1->model()->index(rowOf(c.spbh), 2).data(Qt::ForegroundRole).value<QColor>(), c.colour);
    }
    // The state is that of the moment the limits were set.
    sqlExec("update dd_kcb set kcsl=5 where spbh='A01'");
    EXPECT_EQ(limitsOf("A01"), "100/10/正常");
}

// The prompt opens in the upper limit with the row's limit selected: the
// clerk types both limits over the ones shown, Tab by Tab, and Enter on
// 确定 stores them.
TEST_F(LimitsDialog, TheLimitsAreTypedOverTheOnesShown)
{
    stockRow("A01", "总仓", 60, {{"sx", 50}, {"xx", 5}});
    open();
    tick("A01");
    onDialog([](QDialog* d) {
        DialogCloser closer{d};
        auto* prompt = qobject_cast<TFormkjts*>(d);
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(activated(d));
        ASSERT_EQ(QApplication::focusWidget(), prompt->Edit1);
        QTest::keyClicks(prompt->Edit1, "80");
        QTest::keyClick(prompt->Edit1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), prompt->Edit2);
        QTest::keyClicks(prompt->Edit2, "8");
        QTest::keyClick(prompt->Edit2, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    press(dialog.get(), "BitBtn2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(limitsOf("A01"), "80/8/正常");
}

// The batch setting starts from the current row's limits, ticked or not,
// and sets every ticked row; unticked rows and rows outside the search keep
// theirs, and the ticks stay until the next search.
TEST_F(LimitsDialog, TheBatchSettingSetsEveryTickedRow)
{
    stockRow("A01", "总仓", 5);
    stockRow("A01", "东店", 50);
    stockRow("A02", "总仓", 500);
    stockRow("B01", "总仓", 7, {{"sx", 3}, {"xx", 1}, {"kczt", "过量"}});
    stockRow("C01", "总仓", 1, {{"sx", 2}, {"xx", 1}, {"kczt", "正常"}});
    open();
    search("笔");
    EXPECT_EQ(dbhouse->qkcr.recordCount(), 4);  // 圆珠笔, 铅笔 and 笔记本, not 橡皮
    tick("A01");
    tick("A01", "东店");
    tick("A02");
    click("B01");
    QStringList shown;
    answerLimits("100", "10", &shown);
    press(dialog.get(), "BitBtn3");
    EXPECT_EQ(shown, QStringList({"3", "1"}));
    EXPECT_EQ(limitsOf("A01"), "100/10/不足");
    EXPECT_EQ(limitsOf("A01", "东店"), "100/10/正常");
    EXPECT_EQ(limitsOf("A02"), "100/10/过量");
    EXPECT_EQ(limitsOf("B01"), "3/1/过量");
    EXPECT_EQ(limitsOf("C01"), "2/1/正常");
    EXPECT_EQ(sqlCount("dd_kcb", "sfxz=1"), 3);
    search("");
    EXPECT_EQ(sqlCount("dd_kcb", "sfxz=1"), 0);
}

// What the two settings refuse, and a prompt that is cancelled or holds no
// number: nothing is written.
TEST_F(LimitsDialog, RefusalsWriteNothing)
{
    stockRow("A01", "总仓", 5);
    stockRow("A02", "总仓", 6);
    open();
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;  // empty: none
    };
    const Case cases[] = {
        {"single on an unticked row while another is ticked",
         [&] {
             tick("A01");
             click("A02");
             press(dialog.get(), "BitBtn2");
         },
         "请先钩选一条记录！"},
        {"batch without a tick", [&] { press(dialog.get(), "BitBtn3"); }, "至少要钩选一条记录！"},
        {"an upper limit that is no number",
         [&] {
             tick("A01");
             answerLimits("1-00", "10");
             press(dialog.get(), "BitBtn2");
         },
         "库存上限“1-00”不是有效的数字"},
        {"an empty lower limit",
         [&] {
             tick("A01");
             tick("A02");
             answerLimits("100", "");
             press(dialog.get(), "BitBtn3");
         },
         "库存下限不能为空！"},
        {"a lower limit above the upper one",
         [&] {
             tick("A01");
             answerLimits("10", "100");
             press(dialog.get(), "BitBtn2");
         },
         "库存下限不能大于库存上限！"},
        {"a negative lower limit",
         [&] {
             tick("A01");
             tick("A02");
             answerLimits("100", "-1");
             press(dialog.get(), "BitBtn3");
         },
         "库存上下限不能为负数！"},
        {"cancelled",
         [&] {
             tick("A01");
             answerLimits("100", "10", nullptr, false);
             press(dialog.get(), "BitBtn2");
         },
         ""},
        {"an empty list",
         [&] {
             search("无此货");
             press(dialog.get(), "BitBtn2");
             press(dialog.get(), "BitBtn3");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search("");
        msgs.clear();
        c.act();
        EXPECT_EQ(msgs.texts(), c.message[0] ? QStringList({QString::fromUtf8(c.message)}) : QStringList());
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
        EXPECT_EQ(sqlCount("dd_kcb", "sx<>0 or xx<>0 or kczt is not null"), 0);
    }
}

// 全选 ticks or clears the loaded rows only; a new search clears every tick
// of the table, and runs even when 全选 was left ticked over an empty list.
TEST_F(LimitsDialog, SelectAllAndTheSearch)
{
    stockRow("A01", "总仓", 5);
    stockRow("A02", "总仓", 6);
    stockRow("C01", "总仓", 7);
    open();
    search("A");
    dialog->CheckBox1->click();
    EXPECT_EQ(column("select spbh from dd_kcb where sfxz=1 order by spbh"), QStringList({"A01", "A02"}));
    EXPECT_EQ(dbhouse->qkcr.field("spbh").asString(), "A01");
    dialog->CheckBox1->click();
    EXPECT_EQ(sqlCount("dd_kcb", "sfxz=1"), 0);

    sqlExec("update dd_kcb set sfxz=1 where spbh='C01'");
    search("无此货");
    EXPECT_EQ(sqlCount("dd_kcb", "sfxz=1"), 0);
    dialog->CheckBox1->click();  // over no rows
    search("");
    EXPECT_FALSE(dialog->CheckBox1->isChecked());
    EXPECT_EQ(dbhouse->qkcr.recordCount(), 3);
}

// A batch setting is one unit of work: a row that cannot be written leaves
// every row as it was.
TEST_F(LimitsDialog, ABatchSettingThatFailsPartWayChangesNothing)
{
    stockRow("A01", "总仓", 5);
    stockRow("A02", "总仓", 6);
    sqlExec("create trigger no_limits before update of sx on dd_kcb when new.spbh='A02' "
            "begin select raise(abort, 'A02 is locked'); end");
    open();
    tick("A01");
    tick("A02");
    answerLimits("100", "10");
    press(dialog.get(), "BitBtn3");
    EXPECT_TRUE(msgs.last().contains("A02 is locked")) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_kcb", "sx<>0 or xx<>0 or kczt is not null"), 0);
}
