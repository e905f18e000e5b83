#include "shell/coretest.h"
#include "masterdata/masterdata.h"
#include "masterdata/xzywy.h"
#include "masterdata/ywygl.h"
#include "platform/ui/dbgrid.h"
#include "support/biffreader.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

// The salespersons window opened from its menu item by admin, over three
// salespersons.
class YwyglTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        sqlExec("insert into dd_ywyb(xm,lxdh,sfzh,addr) values('张三','13800001111','110101','东街1号'),"
                "('李四','13900002222','110102','西街2号'),('王五','021-555','110103','南街3号')");
        ASSERT_TRUE(login("admin", "1"));
    }

    TFormywygl* open()
    {
        item("s_ywygl")->trigger();
        EXPECT_NE(Formywygl, nullptr);
        return Formywygl;
    }
    QLineEdit* edit(QObject* w, const char* name) { return child<QLineEdit>(w, name); }

    // The names the grid shows, top to bottom.
    QStringList listed()
    {
        auto* grid = child<DbGrid>(Formywygl, "dbgrid3");
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, 0);
        return out;
    }
    void clickRow(const QString& name)
    {
        auto* grid = child<DbGrid>(Formywygl, "dbgrid3");
        const int r = int(listed().indexOf(name));
        ASSERT_GE(r, 0) << name.toStdString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    }
    void search(const QString& text)
    {
        typeText(edit(Formywygl, "Edit1"), text);
        clickButton(Formywygl, "BitBtn1");
    }
    // Types a salesperson into the editor and clicks 保存.
    static void fillAndSave(QDialog* d, const QString& name, const QString& phone, const QString& id, const QString& addr)
    {
        typeText(d->findChild<QLineEdit*>("Edit1"), name);
        typeText(d->findChild<QLineEdit*>("Edit2"), phone);
        typeText(d->findChild<QLineEdit*>("Edit3"), id);
        typeText(d->findChild<QLineEdit*>("Edit4"), addr);
        clickButton(d, "BitBtn1");
    }
    QString row(const QString& name)
    {
        return sqlValue("select lxdh||'/'||sfzh||'/'||addr from dd_ywyb where xm=:xm", {{"xm", name}}).toString();
    }
};

// Adding two salespersons in one editor, renaming one, deleting another:
// the list and the table follow each step.
TEST_F(YwyglTest, AddRenameAndDelete)
{
    open();
    EXPECT_EQ(Formywygl->windowTitle(), "业务员管理");
    EXPECT_EQ(listed(), (QStringList{"张三", "李四", "王五"}));  // every salesperson, ordered by name

    // 新增: the editor stays open for the next salesperson after each save.
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "编辑业务员");
        fillAndSave(d, "赵六", "137", "110104", "北街4号");
        EXPECT_EQ(msgs.last(), "新增保存成功！");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit1")->text(), "");
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit4")->text(), "");
        fillAndSave(d, "Amy", "", "", "");
        clickButton(d, "BitBtn2");
    });
    clickButton(Formywygl, "BitBtn2");
    EXPECT_EQ(row("赵六"), "137/110104/北街4号");
    EXPECT_EQ(sqlCount("dd_ywyb"), 5);
    EXPECT_TRUE(listed().contains("赵六"));
    EXPECT_TRUE(listed().contains("Amy"));

    // 修改 with a new name renames the row: no second salesperson.
    const qint64 iid = sqlValue("select iid from dd_ywyb where xm='李四'").toLongLong();
    clickRow("李四");
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit1")->text(), "李四");
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit2")->text(), "13900002222");
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit3")->text(), "110102");
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit4")->text(), "西街2号");
        typeText(d->findChild<QLineEdit*>("Edit1"), "李思");
        typeText(d->findChild<QLineEdit*>("Edit2"), "13900003333");
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "修改成功！");
        EXPECT_FALSE(d->isVisible());
    });
    clickButton(Formywygl, "BitBtn3");
    EXPECT_EQ(sqlCount("dd_ywyb"), 5);
    EXPECT_EQ(sqlCount("dd_ywyb", "xm='李四'"), 0);
    EXPECT_EQ(sqlValue("select xm||'/'||lxdh||'/'||addr from dd_ywyb where iid=:iid", {{"iid", iid}}).toString(),
              "李思/13900003333/西街2号");
    EXPECT_TRUE(listed().contains("李思"));
    EXPECT_EQ(dbhouse->qywycx.field("xm").asString(), "李思");  // the list stays on the saved row

    // 删除 asks first; No keeps the row, Yes deletes it and searches again
    // with the text still in the box.
    search("王");
    ASSERT_EQ(listed(), QStringList{"王五"});
    msgs.clear();
    msgs.answer(Msg::No);
    clickButton(Formywygl, "BitBtn4");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(msgs.shown[0].caption, "询问");
    EXPECT_EQ(msgs.shown[0].icon, Msg::Question);
    EXPECT_EQ(msgs.shown[0].buttons, Msg::Yes | Msg::No | Msg::Destructive);
    EXPECT_EQ(sqlCount("dd_ywyb", "xm='王五'"), 1);
    // Enter on the real question answers No: it opens on 否.
    EXPECT_EQ(enterOnEveryBox([] { clickButton(Formywygl, "BitBtn4"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_ywyb", "xm='王五'"), 1);
    clickButton(Formywygl, "BitBtn4");
    EXPECT_EQ(sqlCount("dd_ywyb", "xm='王五'"), 0);
    EXPECT_EQ(sqlCount("dd_ywyb"), 4);
    EXPECT_EQ(edit(Formywygl, "Edit1")->text(), "王");
    EXPECT_TRUE(listed().isEmpty());

    // 修改 and 删除 on the empty list do nothing.
    msgs.clear();
    clickButton(Formywygl, "BitBtn3");
    clickButton(Formywygl, "BitBtn4");
    clickButton(Formywygl, "BitBtn5");
    EXPECT_TRUE(msgs.shown.empty());

    // 返回 closes the window and its list.
    clickButton(Formywygl, "BitBtn6");
    processEvents();
    EXPECT_EQ(Formywygl, nullptr);
    EXPECT_FALSE(dbhouse->qywycx.active());
}

// What the editor's 保存 does with a name: refused, asked about, or renamed.
TEST_F(YwyglTest, SaveChecksTheName)
{
    open();
    struct Case {
        const char* what;
        const char* opener;    // BitBtn2 新增, BitBtn3 修改 on 张三
        const char* name;
        int answer;            // to a question, when one is asked
        const char* message;   // the last message shown
        bool editorOpen;       // the editor still open after 保存
        const char* zhangsan;  // 张三's row afterwards ("" when gone)
        int rows;
    } cases[] = {
        {"empty name", "BitBtn2", "", 0, "姓名不能为空！", true, "13800001111/110101/东街1号", 3},
        {"blank name", "BitBtn2", "   ", 0, "姓名不能为空！", true, "13800001111/110101/东街1号", 3},
        {"new, name taken, No", "BitBtn2", "张三", Msg::No, "存在相同的业务员姓名，您确定要更新原来的记录吗？", true,
         "13800001111/110101/东街1号", 3},
        {"new, name taken, Yes", "BitBtn2", "张三", Msg::Yes, "修改成功！", false, "555/999/新地址", 3},
        {"new, blanks round a taken name", "BitBtn2", " 张三 ", Msg::Yes, "修改成功！", false, "555/999/新地址", 3},
        {"modify, own name kept", "BitBtn3", "张三", 0, "修改成功！", false, "555/999/新地址", 3},
        {"modify, another's name", "BitBtn3", "李四", 0, "该业务员姓名已经存在，请重新输入！", true,
         "13800001111/110101/东街1号", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_ywyb where xm not in ('李四','王五')");
        sqlExec("insert into dd_ywyb(xm,lxdh,sfzh,addr) values('张三','13800001111','110101','东街1号')");
        search("");
        clickRow("张三");
        msgs.clear();
        if (c.answer)
            msgs.answer(c.answer);
        bool open = false;
        onDialog([&](QDialog* d) {
            fillAndSave(d, c.name, "555", "999", "新地址");
            open = d->isVisible();
            if (open)
                clickButton(d, "BitBtn2");
        });
        clickButton(Formywygl, c.opener);
        EXPECT_EQ(msgs.last(), c.message);
        EXPECT_EQ(open, c.editorOpen);
        EXPECT_EQ(row("张三"), c.zhangsan);
        EXPECT_EQ(row("李四"), "13900002222/110102/西街2号");
        EXPECT_EQ(sqlCount("dd_ywyb"), c.rows);
    }

    // Enter on the real question about a taken name answers No: the row
    // under the name is not overwritten.
    sqlExec("delete from dd_ywyb where xm not in ('李四','王五')");
    sqlExec("insert into dd_ywyb(xm,lxdh,sfzh,addr) values('张三','13800001111','110101','东街1号')");
    search("");
    QStringList asked;
    onDialog([&](QDialog* d) {
        asked = enterOnEveryBox([&] { fillAndSave(d, "张三", "555", "999", "新地址"); });
        clickButton(d, "BitBtn2");
    });
    clickButton(Formywygl, "BitBtn2");
    EXPECT_EQ(asked, QStringList{"存在相同的业务员姓名，您确定要更新原来的记录吗？"});
    EXPECT_EQ(row("张三"), "13800001111/110101/东街1号");
}

// The search matches the start of a name or of a phone.
TEST_F(YwyglTest, SearchByStartOfNameOrPhone)
{
    open();
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"", {"张三", "李四", "王五"}},
        {"张", {"张三"}},
        {"139", {"李四"}},
        {"021", {"王五"}},
        {"三", {}},     // the middle of a name
        {"0000", {}},   // the middle of a phone
        {"%", {"张三", "李四", "王五"}},
    };
    for (const auto& c : cases) {
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(listed(), c.names) << c.text;
    }
}

// 导出Excel writes the listed salespersons under the grid's titles.
TEST_F(YwyglTest, ExportWritesTheList)
{
    open();
    search("1");
    const QString path = programDir() + "ywy.xls";
    msgs.answerText(path);
    clickButton(Formywygl, "BitBtn5");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + path);
    const BiffSheet s = BiffSheet::read(path);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.at(0, 0).text, "姓名");
    EXPECT_EQ(s.at(0, 3).text, "住址");
    EXPECT_EQ(s.maxRow(), 2);
    EXPECT_EQ(s.at(1, 0).text, "张三");
    EXPECT_EQ(s.at(2, 2).text, "110102");
}
