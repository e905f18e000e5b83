#include "mdtest.h"
#include "masterdata/gysgl.h"
#include "masterdata/khgl.h"
#include "platform/xls/xlsreader.h"

#include <QApplication>
#include <QLabel>

namespace {

// What tells the two windows apart, for the tests that run on both.
struct Side {
    const char* label;
    const char* menuItem;
    const char* window;
    const char* caption;
    const char* table;
    const char* code;
    const char* name;
    const char* autoCode;
    const char* tree;
    const char* editor;
    const char* noCategory;
    const char* codeEmpty;
    const char* nameEmpty;
    const char* sameCode;
    const char* firstAutoCode;
    const char* noun;
};
const Side Customers{"customers", "s_khgl", "Formkhgl", "客户管理", "dd_khmcb", "khbh", "khmc", "zdkhbh", "jf_qyb",
                     "Formxzddkh", "请先选择一个类别(到本窗体左边的树形列表中选择 )", "客户编号不能为空！",
                     "客户名称不能为空！", "存在相同的客户编号，您确定要更新原来的记录吗？", "80001", "客户"};
const Side Suppliers{"suppliers", "s_gysgl", "Formgysgl", "供应商管理", "dd_gysmcb", "gysbh", "gysmc", "zdgysbh",
                     "jf_qybgys", "Formxzddgys", "请先选择一个类别", "编号不能为空！", "名称不能为空！",
                     "存在相同的供应商编号，您确定要更新原来的记录吗？", "90001", "供应商"};

void PrintTo(const Side& s, std::ostream* os) { *os << s.label; }

class CategoryWindowTest : public MasterDataTest, public ::testing::WithParamInterface<Side> {
protected:
    const Side& side() const { return GetParam(); }
    QWidget* open()
    {
        item(side().menuItem)->trigger();
        processEvents();
        QWidget* w = nullptr;
        for (QWidget* each : openWindows())
            if (each->objectName() == side().window)
                w = each;
        EXPECT_NE(w, nullptr);
        return w;
    }
    QString stored(const QString& code, const QString& column)
    {
        return sqlValue(QStringLiteral("select %1 from %2 where %3=:c").arg(column, side().table, side().code), {{"c", code}})
            .toString();
    }
    // A row inserted directly, filed under a category by hand.
    void row(const QString& code, const QString& name, int jiid = 0, int fid = 0)
    {
        sqlExec(QStringLiteral("insert into %1(%2,%3,jiid,fid,fid2,fid3,fid4,fid5,fid6,fid7) values(:c,:n,:j,:f,0,0,0,0,0,0)")
                    .arg(side().table, side().code, side().name),
                {{"c", code}, {"n", name}, {"j", jiid}, {"f", fid}});
    }
    QStringList codes(QWidget* w) { return gridCodes(w, side().code); }
    // New rows through the editor of 新增, in the category clicked last.
    void addThroughEditor(QWidget* w, const QList<QStringList>& rows)
    {
        onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), side().editor);
            for (const QStringList& r : rows) {
                fillEditor(d, r);
                clickButton(d, "BitBtn1");
                EXPECT_EQ(msgs.last(), "新增成功！");
                // The editor empties itself for the next row of the category.
                EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), QString());
                EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), QString());
            }
            clickButton(d, "BitBtn2");
        });
        clickButton(w, "BitBtn9");
    }
};

} // namespace

// From the menu: a tree of three levels, rows added into it through the
// editor, each filed with its category chain, and the tree filtering the grid.
TEST_P(CategoryWindowTest, RowsFiledInAThreeLevelTree)
{
    QWidget* w = open();
    EXPECT_EQ(w->windowTitle(), side().caption);
    EXPECT_TRUE(w->parentWidget()->isMaximized());
    // The tree opens expanded once, 300 ms after the window shows.
    EXPECT_TRUE(waitUntil([&] { return !w->findChild<QTimer*>("Timer1")->isActive(); }));

    // 新增 wants a category first.
    clickButton(w, "BitBtn9");
    EXPECT_EQ(msgs.texts(), QStringList{side().noCategory});

    addCategory(w, "所有", "华东");
    addCategory(w, "华东", "江苏");
    addCategory(w, "江苏", "苏州");
    addCategory(w, "华东", "华北", false);
    EXPECT_EQ(sqlCount(side().tree), 4);
    EXPECT_EQ(sqlValue(QStringLiteral("select PID from %1 where Caption2='苏州'").arg(side().tree)).toInt(),
              sqlValue(QStringLiteral("select ID from %1 where Caption2='江苏'").arg(side().tree)).toInt());
    EXPECT_EQ(sqlValue(QStringLiteral("select PID from %1 where Caption2='华北'").arg(side().tree)).toInt(), 0);

    clickNode(w, "苏州");
    // A generated code, then a typed one, without closing the editor.
    onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "lblNodeCaption")->text(), "苏州");
        clickButton(d, "SpeedButton1");
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), side().firstAutoCode);
        fillEditor(d, {QString(), "张家港鑫达五金", "王强", "苏州市", "0512-6666"}, "老客户");
        clickButton(d, "BitBtn1");
        fillEditor(d, {"SZ02", "苏州恒通"});
        clickButton(d, "BitBtn1");
        clickButton(d, "BitBtn2");
    });
    clickButton(w, "BitBtn9");
    clickNode(w, "华东");
    addThroughEditor(w, {{"HD01", "华东总代理"}});
    clickNode(w, "华北");
    addThroughEditor(w, {{"HB01", "北京联华"}});
    clickNode(w, "所有");
    addThroughEditor(w, {{"R01", "散客"}});

    const int east = sqlValue(QStringLiteral("select ID from %1 where Caption2='华东'").arg(side().tree)).toInt();
    const int js = sqlValue(QStringLiteral("select ID from %1 where Caption2='江苏'").arg(side().tree)).toInt();
    const int sz = sqlValue(QStringLiteral("select ID from %1 where Caption2='苏州'").arg(side().tree)).toInt();
    const QString gen = side().firstAutoCode;
    const struct {
        QString code;
        QString lb;
        QList<int> chain;  // jiid, fid, fid2, fid3
        QString autoCode;
    } expected[] = {
        {gen, "苏州", {sz, js, east, 0}, gen},
        {"SZ02", "苏州", {sz, js, east, 0}, ""},
        {"HD01", "华东", {east, 0, 0, 0}, ""},
        {"R01", "所有", {0, 0, 0, 0}, ""},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code.toStdString());
        EXPECT_EQ(stored(e.code, "lb"), e.lb);
        EXPECT_EQ((QList<int>{stored(e.code, "jiid").toInt(), stored(e.code, "fid").toInt(), stored(e.code, "fid2").toInt(),
                              stored(e.code, "fid3").toInt()}),
                  e.chain);
        EXPECT_EQ(stored(e.code, "fid7"), "0");
        EXPECT_EQ(stored(e.code, side().autoCode), e.autoCode);
    }
    EXPECT_EQ(stored(gen, "pyzjh"), "zjgxdwj");
    EXPECT_EQ(stored(gen, "lxr"), "王强");
    EXPECT_EQ(stored(gen, "bzsm"), "老客户");

    // A category lists its own rows and those below it, none of its siblings.
    clickNode(w, "华东");
    EXPECT_EQ(codes(w), (QStringList{gen, "SZ02", "HD01"}));
    clickNode(w, "江苏");
    EXPECT_EQ(codes(w), (QStringList{gen, "SZ02"}));
    clickNode(w, "华北");
    EXPECT_EQ(codes(w), QStringList{"HB01"});
    clickNode(w, "所有");
    EXPECT_EQ(codes(w), (QStringList{gen, "SZ02", "HD01", "HB01", "R01"}));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// The editor's checks, and a code that exists updates that row after a
// question, keeping its category.
// The category's name typed, Enter adds it as 确定 does.
TEST_P(CategoryWindowTest, TheCategoryNameIsConfirmedWithEnter)
{
    QWidget* w = open();
    clickNode(w, "所有");
    bool shown = false;
    onDialog([&shown](QDialog* d) {
        shown = true;
        processEvents();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QWidget* name = QApplication::focusWidget();
        ASSERT_EQ(name, child<QLineEdit>(d, "Edit1"));
        typeInto(name, QStringLiteral("华东"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible())
            d->reject();
    });
    trigger(w, "N5");
    EXPECT_TRUE(shown);
    EXPECT_EQ(sqlValue(QStringLiteral("select Caption2 from %1").arg(side().tree)).toString(), QStringLiteral("华东"));
}

TEST_P(CategoryWindowTest, EditorDecidesByTheCode)
{
    category(side().tree, 1, 0, "华东");
    category(side().tree, 2, 0, "华北");
    row("A01", "老名字", 1);
    QWidget* w = open();
    clickNode(w, "华北");
    onDialog([&](QDialog* d) {
        const struct {
            QString code, name;
            QString message;
        } refusals[] = {{"", "某某", side().codeEmpty}, {"  ", "某某", side().codeEmpty}, {"A02", "", side().nameEmpty}};
        for (const auto& r : refusals) {
            fillEditor(d, {r.code, r.name});
            msgs.clear();
            clickButton(d, "BitBtn1");
            EXPECT_EQ(msgs.texts(), QStringList{r.message});
        }
        // The existing code, answered No: nothing written, the editor stays.
        fillEditor(d, {"a01", "新名字", "赵六"});
        msgs.clear();
        msgs.answer(Msg::No);
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.shown.at(0).caption, "询问");
        EXPECT_EQ(msgs.shown.at(0).text, side().sameCode);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(stored("A01", side().name), "老名字");
        // Enter on the real question answers No: the question opens on 否.
        EXPECT_EQ(enterOnEveryBox([&] { clickButton(d, "BitBtn1"); }), QStringList{side().sameCode});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(stored("A01", side().name), "老名字");
        // Answered yes: the row is updated and the editor closes.
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "修改成功！");
        EXPECT_FALSE(d->isVisible());
    });
    clickButton(w, "BitBtn9");
    EXPECT_EQ(sqlCount(side().table), 1);
    EXPECT_EQ(stored("A01", side().name), "新名字");
    EXPECT_EQ(stored("A01", "lxr"), "赵六");
    EXPECT_EQ(stored("A01", "pyzjh"), "xmz");
    EXPECT_EQ(stored("A01", "jiid"), "1");  // not moved to 华北
}

// 修改 edits the grid's current row with the code locked, and the grid
// returns to the row last clicked.
TEST_P(CategoryWindowTest, ModifyTheCurrentRow)
{
    clickButton(open(), "BitBtn1");  // an empty grid: nothing happens
    for (QWidget* each : openWindows())
        each->close();
    processEvents();
    row("A01", "甲");
    row("B02", "乙");
    row("C03", "丙");
    QWidget* w = open();
    clickRow(w, side().code, "B02");
    EXPECT_EQ(SelectedCode, "B02");
    onDialog([&](QDialog* d) {
        EXPECT_TRUE(child<QLineEdit>(d, "Edit1")->isReadOnly());
        EXPECT_FALSE(child<QPushButton>(d, "SpeedButton1")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "lblNodeCaption")->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "B02");
        EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), "乙");
        typeText(child<QLineEdit>(d, "Edit2"), "乙改");
        typeText(child<QLineEdit>(d, "Edit9"), "913200");
        clickButton(d, "BitBtn1");  // the question is answered yes
    });
    clickButton(w, "BitBtn1");
    EXPECT_EQ(stored("B02", side().name), "乙改");
    EXPECT_EQ(stored("B02", "gssh"), "913200");
    auto* grid = child<DbGrid>(w, "dbgrid3");
    EXPECT_EQ(grid->query()->field(side().code).asString(), "B02");
}

// 删除: a question, then the row goes in one transaction; the grid shows the
// rest. A row that a stored document or payment of its side names stays.
TEST_P(CategoryWindowTest, DeleteOneRow)
{
    row("A01", "甲");
    row("B02", "乙");
    row("C03", "丙");
    const bool customers = QString(side().table) == "dd_khmcb";
    // Documents of the side name A01; a payment of the other side names B02.
    if (customers) {
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc) values('CK1','A01','甲')");
        sqlExec("insert into dd_hkb(zddh,khbh,bz,hkje) values('CW1','B02','应付款',5)");
    } else {
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc) values('RK1','A01','甲')");
        sqlExec("insert into dd_hkb(zddh,khbh,bz,hkje) values('CW1','B02','应收款',5)");
    }
    QWidget* w = open();
    clickRow(w, side().code, "A01");
    clickButton(w, "BitBtn2");
    EXPECT_EQ(msgs.texts(), QStringList{QString("%1“A01”已有%2，不能删除！").arg(side().noun, customers ? "出库单" : "入库单")});
    EXPECT_EQ(sqlCount(side().table), 3);

    clickRow(w, side().code, "B02");
    msgs.clear();
    msgs.answer(Msg::No);
    trigger(w, "N3");  // the grid's menu item
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(msgs.shown[0].caption, "询问");
    EXPECT_EQ(sqlCount(side().table), 3);
    // Enter on the real question keeps the row.
    EXPECT_EQ(enterOnEveryBox([&] { trigger(w, "N3"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount(side().table), 3);
    clickButton(w, "BitBtn2");  // answered yes
    EXPECT_EQ(sqlCount(side().table, QString("%1='B02'").arg(side().code)), 0);
    EXPECT_EQ(codes(w), (QStringList{"A01", "C03"}));

    // Every table of the side that keeps the counterparty's code refuses.
    const QStringList tables = customers
        ? QStringList{"dd_ckmxb", "dd_ckhzbth", "dd_ckmxbth", "dd_hzb", "dd_mxb", "x_cwhzb_bak"}
        : QStringList{"dd_rkmxb", "dd_rkhzbth", "dd_rkmxbth", "dd_cghzb", "dd_cgmxb", "x_cwhzb_bak"};
    for (const QString& t : tables) {
        sqlExec(QString("insert into %1(khbh) values('C03')").arg(t));
        clickRow(w, side().code, "C03");
        msgs.clear();
        clickButton(w, "BitBtn2");
        EXPECT_EQ(msgs.shown.size(), 1u) << t.toStdString();
        EXPECT_TRUE(msgs.last().endsWith("，不能删除！")) << t.toStdString();
        sqlExec(QString("delete from %1").arg(t));
    }
    sqlExec(QString("insert into dd_hkb(zddh,khbh,bz) values('CW2','C03',:bz)"), {{"bz", customers ? "应收款" : "应付款"}});
    clickButton(w, "BitBtn2");
    EXPECT_EQ(sqlCount(side().table, QString("%1='C03'").arg(side().code)), 1);
}

// A row moves to another category by deleting it and adding it again there
// (the category columns are written only when a row is added).
TEST_P(CategoryWindowTest, MoveARowToAnotherCategory)
{
    category(side().tree, 1, 0, "华东");
    category(side().tree, 2, 0, "华北");
    row("A01", "甲", 1);
    QWidget* w = open();
    clickNode(w, "华东");
    EXPECT_EQ(codes(w), QStringList{"A01"});
    clickRow(w, side().code, "A01");
    clickButton(w, "BitBtn2");
    clickNode(w, "华北");
    addThroughEditor(w, {{"A01", "甲"}});
    EXPECT_EQ(codes(w), QStringList{"A01"});
    clickNode(w, "华东");
    EXPECT_TRUE(codes(w).isEmpty());
    EXPECT_EQ(stored("A01", "lb"), "华北");
}

// Deleting a category: refused while rows are filed under it (the grid
// shows them), else asked and removed with its whole subtree. The root
// cannot be deleted.
TEST_P(CategoryWindowTest, DeleteCategory)
{
    category(side().tree, 1, 0, "华东");
    category(side().tree, 2, 1, "江苏");
    category(side().tree, 3, 2, "苏州");
    category(side().tree, 4, 0, "华北");
    category(side().tree, 5, 4, "北京");
    row("S01", "苏州客", 3, 2);
    sqlExec(QString("update %1 set fid2=1").arg(side().table));
    QWidget* w = open();

    clickNode(w, "华东");
    clickNode(w, "所有");
    clickNode(w, "江苏");
    msgs.clear();
    trigger(w, "N2");
    EXPECT_EQ(msgs.texts(), QStringList{"此类别下面还有记录，不能删除！"});
    EXPECT_EQ(codes(w), QStringList{"S01"});
    EXPECT_EQ(sqlCount(side().tree), 5);

    clickNode(w, "华北");
    msgs.clear();
    msgs.answer(Msg::No);
    trigger(w, "N2");
    EXPECT_EQ(msgs.texts(), QStringList{"你确认要删除\"华北\"吗?"});
    EXPECT_EQ(msgs.shown[0].caption, "提示");
    EXPECT_EQ(sqlCount(side().tree), 5);
    EXPECT_EQ(enterOnEveryBox([&] { trigger(w, "N2"); }), QStringList{"你确认要删除\"华北\"吗?"});
    EXPECT_EQ(sqlCount(side().tree), 5);
    trigger(w, "N2");
    EXPECT_EQ(sqlCount(side().tree), 3);
    EXPECT_EQ(node(w, "北京"), nullptr);

    clickNode(w, "所有");
    sqlExec(QString("delete from %1").arg(side().table));
    msgs.clear();
    trigger(w, "N2");
    EXPECT_EQ(msgs.last(), "禁止删除根节点！");
    EXPECT_EQ(sqlCount(side().tree), 3);
}

// Renaming changes the category's caption, not the rows filed under it; with
// no category or the root chosen it does nothing; an empty name is refused.
TEST_P(CategoryWindowTest, RenameCategory)
{
    category(side().tree, 1, 0, "华东");
    sqlExec(QString("insert into %1(%2,%3,lb,jiid) values('A01','甲','华东',1)").arg(side().table, side().code, side().name));
    QWidget* w = open();
    trigger(w, "N7");  // nothing chosen: no dialog
    clickNode(w, "所有");
    trigger(w, "N7");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    clickNode(w, "华东");
    onDialog([](QDialog* d) {
        // The rename box, not the new category's: 修改, 输入修改内容, the name as it is.
        EXPECT_EQ(d->windowTitle(), "修改");
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "输入修改内容");
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "华东");
        typeText(child<QLineEdit>(d, "Edit1"), " ");
        clickButton(d, "BitBtn1");
    });
    trigger(w, "N7");
    EXPECT_EQ(msgs.last(), "类别名称不能为空！");
    onDialog([](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit1"), "华东地区");
        clickButton(d, "BitBtn1");
    });
    trigger(w, "N7");
    EXPECT_EQ(sqlValue(QString("select Caption2 from %1 where ID=1").arg(side().tree)).toString(), "华东地区");
    EXPECT_NE(node(w, "华东地区"), nullptr);
    EXPECT_EQ(child<QLabel>(w, "lblNodeCaption")->text(), "华东地区");
    EXPECT_EQ(stored("A01", "lb"), "华东");
}

// The grid to an .xls file: the visible columns and every row.
TEST_P(CategoryWindowTest, ExportTheGrid)
{
    row("A01", "上海华联");
    row("B02", "北京京东方");
    QWidget* w = open();
    const QString file = programDir() + "导出.xls";
    msgs.answerText(file);
    clickButton(w, "BitBtn3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file);
    XlsReader x;
    x.open(file);
    EXPECT_EQ(x.text(0, 1), "名称");
    EXPECT_EQ(x.text(1, 0), "A01");
    EXPECT_EQ(x.text(2, 1), "北京京东方");
    EXPECT_EQ(x.lastUsedRow(), 2);
    EXPECT_EQ(x.columnCount(), 11);  // the customers' points column is hidden
}

// The wheel over the grid moves one row per notch.
TEST_P(CategoryWindowTest, WheelMovesTheGridOneRow)
{
    for (int i = 1; i <= 5; ++i)
        row(QString("R%1").arg(i), "行");
    QWidget* w = open();
    auto* grid = child<DbGrid>(w, "dbgrid3");
    clickRow(w, side().code, "R2");
    wheel(grid->viewport(), -1);
    EXPECT_EQ(grid->query()->field(side().code).asString(), "R3");
    wheel(grid->viewport(), 1);
    wheel(grid->viewport(), 1);
    EXPECT_EQ(grid->query()->field(side().code).asString(), "R1");
}

INSTANTIATE_TEST_SUITE_P(Both, CategoryWindowTest, ::testing::Values(Customers, Suppliers),
                         [](const auto& info) { return std::string(info.param.label); });

// The customers window's search by code (from its start), name or pinyin
// initials (anywhere); the tree keeps its selection.
TEST_F(MasterDataTest, CustomerSearch)
{
    sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K100','上海华联','shhl'),('K200','北京华联','bjhl'),"
            "('X100','广州白云','gzby'),('ZK1','其它','qt')");
    item("s_khgl")->trigger();
    const struct {
        QString text;
        QStringList codes;
    } cases[] = {
        {"K1", {"K100"}},               // code from its start only
        {"华联", {"K100", "K200"}},     // name anywhere
        {"hl", {"K100", "K200"}},       // initials anywhere
        {"by", {"X100"}},
        {"", {"K100", "K200", "X100", "ZK1"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "Formspcxts");
            EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "输入客户编号或名称或助记符");
            typeText(child<QLineEdit>(d, "Edit1"), c.text);
            clickButton(d, "BitBtn1");
        });
        clickButton(Formkhgl, "BitBtn6");
        EXPECT_EQ(gridCodes(Formkhgl, "khbh"), c.codes) << c.text.toStdString();
    }
    // 取消 leaves the grid as it was.
    onDialog([](QDialog* d) { clickButton(d, "BitBtn2"); });
    clickButton(Formkhgl, "BitBtn6");
    EXPECT_TRUE(gridCodes(Formkhgl, "khbh").isEmpty());
}

// Choosing another window from the menu closes this one and frees it.
TEST_F(MasterDataTest, MenuSwitchesBetweenTheWindows)
{
    item("s_khgl")->trigger();
    ASSERT_NE(Formkhgl, nullptr);
    item("s_gysgl")->trigger();
    processEvents();
    EXPECT_EQ(Formkhgl, nullptr);
    ASSERT_NE(Formgysgl, nullptr);
    EXPECT_EQ(openWindows().size(), 1);
    EXPECT_FALSE(dbhouse->qkhcx.active());
    EXPECT_EQ(child<QPushButton>(Formgysgl, "BitBtn5")->text(), "导入供货商");
    EXPECT_EQ(Formgysgl->findChild<QPushButton*>("BitBtn7"), nullptr);  // no search in the suppliers window
}
