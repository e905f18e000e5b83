#include "platform/text/gbk.h"
#include "platform/xls/xlsreader.h"
#include "stockout/ckddgl.h"
#include "stockout/ckkhhzcx.h"
#include "stockout/ckmxcx.h"
#include "stockout/ckqkcx.h"
#include "stockout/ckqkmxcx.h"
#include "stockout/ckthmxcx.h"
#include "stockout/khsphz.h"
#include "stockout/skfstj.h"
#include "stockout/sphzcx.h"
#include "stockout/ywytj.h"
#include "stockouttest.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace {

// Stored stock-out documents of the last weeks, one of them partly and one
// wholly returned, one from long ago, and the lines of the returns.
class StockOutQueryTest : public StockOutTest {
protected:
    void SetUp() override
    {
        StockOutTest::SetUp();
        // 华联超市: two lines, 1 of the 4 P1 returned.
        store({.xsdh = "CK0001", .khbh = "C01", .drq = daysAgo(3), .lines = {{"P1", 4, 2.5, 2, "总仓", 1}, {"P2", 2, 10, 8, "东店"}},
               .ywy = "小王", .htbh = "HT-7", .bzsm = "首单", .ddzt = "已审核", .ddbh = "DD01"});
        // 联华商行: wholly returned.
        store({.xsdh = "CK0002", .khbh = "C02", .drq = daysAgo(10), .lines = {{"P1", 5, 3, 2, "东店", 5}},
               .ywy = "小李", .ddbh = "DD02", .thllje = 5});
        // 北方药店, today.
        store({.xsdh = "CK0003", .khbh = "K10", .drq = daysAgo(0), .lines = {{"P3", 1, 8.5, 6}}, .ywy = "小王"});
        // Long ago.
        store({.xsdh = "CK0000", .khbh = "C01", .drq = daysAgo(40), .lines = {{"P1", 10, 2}}});
        for (const auto& [xsdh, khbh, spbh, sl, drq] :
             {std::tuple{"CT0001", "C01", "P1", 1.0, daysAgo(2)}, std::tuple{"CT0002", "C02", "P1", 5.0, daysAgo(9)},
              std::tuple{"CT0000", "C02", "P2", 1.0, daysAgo(30)}}) {
            const Customer c = customer(khbh);
            sqlExec("insert into dd_ckmxbth(xsdh,ddbh,khbh,khmc,lxdh,spbh,spmc,dw,sl,dj,je,drq,czy,ckmc) "
                    "values(:x,'',:k,:m,:h,:s,:n,'盒',:sl,3,:je,:d,'系统管理员','总仓')",
                    {{"x", xsdh}, {"k", khbh}, {"m", c.khmc}, {"h", c.lxdh}, {"s", spbh}, {"n", goodsName(spbh)},
                     {"sl", sl}, {"je", sl * 3}, {"d", drq}});
        }
    }
};

} // namespace

// Each menu item opens its window, maximised, with its caption; 返回
// closes it and clears its variable.
TEST_F(StockOutQueryTest, EveryMenuItemOpensItsWindow)
{
    struct Case {
        const char* item;
        std::function<QWidget*()> window;
        const char* caption;
        const char* closeButton;
    } cases[] = {
        {"s_xsddgl", [] { return Formckddgl; }, "出库对帐单管理", "spSkinButton4"},
        {"N19", [] { return Formckqkcx; }, "出库情况查询", "spSkinButton4"},
        {"N29", [] { return Formckmxcx; }, "出库明细查询", "spSkinButton4"},
        {"N38", [] { return Formckqkmxcx; }, "销售出库情况明细查询", "spSkinButton4"},
        {"N41", [] { return Formckthmxcx; }, "销售出库退货明细查询", "spSkinButton4"},
        {"s_khhz", [] { return Formckkhhzcx; }, "客户汇总统计", "BitBtn3"},
        {"s_sphz", [] { return Formsphzcx; }, "商品出库汇总查询", "BitBtn3"},
        {"s_ywyhz", [] { return Formywytj; }, "业务员销售汇总", "BitBtn3"},
        {"s_khjsphz", [] { return Formkhsphz; }, "客户及商品销售汇总", "BitBtn3"},
        {"N99", [] { return Formskfstj; }, "结算方式统计", "BitBtn3"},
    };
    for (const Case& c : cases) {
        item(c.item)->trigger();
        QWidget* w = c.window();
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.item;
        EXPECT_EQ(openWindows(), QList<QWidget*>{w}) << c.item;  // the others closed first
        EXPECT_TRUE(w->parentWidget()->isMaximized()) << c.item;
        clickButton(w, c.closeButton);
        processEvents();
        EXPECT_EQ(c.window(), nullptr) << c.item;
    }
}

// 出库情况查询: the documents of the last fortnight net of their returns,
// with net totals, and the lines of the document clicked.
TEST_F(StockOutQueryTest, DocumentsNetOfReturns)
{
    item("N19")->trigger();
    TFormckqkcx* w = Formckqkcx;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Edit2->text(), daysAgo(15));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    EXPECT_EQ(w->ComboBox1->itemText(1), "已审核");
    EXPECT_EQ(w->ComboBox3->count(), 3);
    EXPECT_EQ(w->cbck->currentText(), "所有");
    DbGrid* heads = w->dbgrid3;
    EXPECT_EQ(columnText(heads, "xsdh"), (QStringList{"CK0001", "CK0002", "CK0003"}));
    EXPECT_EQ(columnText(heads, "sl"), (QStringList{"6", "5", "1"}));
    EXPECT_EQ(columnText(heads, "thsl"), (QStringList{"1", "5", "0"}));
    EXPECT_EQ(columnText(heads, "scsl"), (QStringList{"5", "0", "1"}));
    EXPECT_EQ(columnText(heads, "scje"), (QStringList{"27.50", "0.00", "8.50"}));
    EXPECT_EQ(w->panelText(1), "6");     // 5 + 0 + 1
    EXPECT_EQ(w->panelText(3), "36.00");    // 27.5 + 0 + 8.5
    EXPECT_EQ(columnText(w->DBGrid2, "spbh"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(columnText(w->DBGrid2, "scsl"), (QStringList{"3", "2"}));
    EXPECT_EQ(columnText(w->DBGrid2, "scje"), (QStringList{"7.50", "20.00"}));
    // The number of the document a stock-out was made from, under its own title.
    EXPECT_EQ(heads->model()->headerData(heads->columnByField("ddbh"), Qt::Horizontal).toString(), "来源订单编号");
    EXPECT_EQ(columnText(heads, "ddbh"), (QStringList{"DD01", "DD02", ""}));

    SelectedDocNo = "keep";
    auto* grid = heads;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(columnText(w->DBGrid2, "scsl"), QStringList{"0"});
    EXPECT_EQ(SelectedDocNo, "keep");  // nothing is remembered

    struct Case {
        const char* control;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Edit4", "C0", {"CK0001", "CK0002"}},
        {"Edit4", "联华", {"CK0002"}},
        {"Edit4", "hl", {"CK0001"}},  // initials from their start
        {"Edit4", "cs", {}},          // not inside them
        {"Edit5", "首", {"CK0001"}},
        {"Edit6", "T-7", {"CK0001"}},
        {"Edit1", "D02", {"CK0002"}},
        {"ComboBox1", "已审核", {"CK0001"}},
        {"ComboBox3", "小王", {"CK0001", "CK0003"}},
        {"ComboBox3", "小", {}},  // the salesperson box compares whole names
        {"cbck", "东店", {"CK0002"}},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.control);
        if (auto* e = qobject_cast<QLineEdit*>(control))
            typeText(e, QString::fromUtf8(c.text));
        else
            static_cast<QComboBox*>(control)->setEditText(QString::fromUtf8(c.text));
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(columnText(heads, "xsdh"), c.found) << c.control << " " << c.text;
        if (auto* e = qobject_cast<QLineEdit*>(control))
            e->clear();
        else
            static_cast<QComboBox*>(control)->setEditText("所有");
    }

    // The whole history; nothing found gives empty grids and zero totals.
    w->Edit2->clear();
    w->Edit3->clear();
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(columnText(heads, "xsdh"), (QStringList{"CK0000", "CK0001", "CK0002", "CK0003"}));
    EXPECT_EQ(w->panelText(1), "16");
    typeText(w->Edit1, "无此单");
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(heads->model()->rowCount(), 0);
    EXPECT_EQ(w->DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(w->panelText(1), "0");
    EXPECT_EQ(w->panelText(3), "0.00");
    msgs.clear();
    clickButton(w, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());

    // The header grid exported as .xls.
    w->Edit1->clear();
    clickButton(w, "spSkinButton5");
    const QString file = programDir() + "出库情况.xls";
    msgs.answerText(file);
    clickButton(w, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file);
    XlsReader x;
    x.open(file);
    EXPECT_EQ(x.text(0, 0), "出库单号");
    EXPECT_EQ(x.text(0, 8), "实出库数量");
    EXPECT_EQ(x.lastUsedRow(), 4);
}

// The three line windows: their rows, their footer sums against the
// stored lines, and their own filters.
TEST_F(StockOutQueryTest, LineWindowsAndTheirFooters)
{
    item("N29")->trigger();
    TFormckmxcx* mx = Formckmxcx;
    ASSERT_NE(mx, nullptr);
    DbGrid* g = mx->dbgrid3;
    EXPECT_EQ(g->objectName(), "DBGrid2");
    EXPECT_EQ(columnText(g, "xsdh"), (QStringList{"CK0001", "CK0001", "CK0002", "CK0003"}));
    EXPECT_EQ(footer(g, "xsdh"), "合计：");
    EXPECT_EQ(footer(g, "sl"), "12");    // gross: 4 + 2 + 5 + 1
    EXPECT_EQ(footer(g, "je"), "53.50");  // 10 + 20 + 15 + 8.5
    EXPECT_EQ(g->columnByField("ddbh"), -1);  // the source number is 出库情况查询's
    struct Case {
        const char* control;
        const char* text;
        QStringList found;
        const char* qty;
    } cases[] = {
        {"Edit4", "5550", {"CK0003"}, "1"},  // the phone on the line
        {"Edit5", "李", {"CK0002"}, "5"},    // salesperson within the name
        {"Edit1", "0003", {"CK0003"}, "1"},
        {"Edit6", "冒", {"CK0001"}, "2"},    // goods name within
        {"Edit6", "00g", {"CK0001", "CK0001", "CK0002", "CK0003"}, "12"},  // within the model
        {"cbck", "东店", {"CK0001", "CK0002"}, "7"},
    };
    for (const Case& c : cases) {
        QWidget* control = mx->findChild<QWidget*>(c.control);
        if (auto* e = qobject_cast<QLineEdit*>(control))
            typeText(e, QString::fromUtf8(c.text));
        else
            static_cast<QComboBox*>(control)->setEditText(QString::fromUtf8(c.text));
        clickButton(mx, "spSkinButton5");
        EXPECT_EQ(columnText(g, "xsdh"), c.found) << c.control << " " << c.text;
        EXPECT_EQ(footer(g, "sl"), QString::fromUtf8(c.qty)) << c.control << " " << c.text;
        if (auto* e = qobject_cast<QLineEdit*>(control))
            e->clear();
        else
            static_cast<QComboBox*>(control)->setEditText("所有");
    }

    item("N38")->trigger();
    TFormckqkmxcx* net = Formckqkmxcx;
    ASSERT_NE(net, nullptr);
    g = net->dbgrid3;
    EXPECT_EQ(columnText(g, "scsl"), (QStringList{"3", "2", "0", "1"}));
    EXPECT_EQ(footer(g, "sl"), "12");
    EXPECT_EQ(footer(g, "thsl"), "6");
    EXPECT_EQ(footer(g, "scsl"), "6");
    EXPECT_EQ(footer(g, "scje"), "36.00");  // a wholly returned line adds nothing
    typeText(net->Edit5, "王");
    clickButton(net, "spSkinButton5");
    EXPECT_EQ(columnText(g, "xsdh"), (QStringList{"CK0001", "CK0001", "CK0003"}));
    EXPECT_EQ(footer(g, "scje"), "36.00");

    item("N41")->trigger();
    TFormckthmxcx* th = Formckthmxcx;
    ASSERT_NE(th, nullptr);
    g = th->dbgrid3;
    EXPECT_EQ(columnText(g, "xsdh"), (QStringList{"CT0001", "CT0002"}));  // CT0000 lies before the fortnight
    EXPECT_EQ(footer(g, "sl"), "6");
    EXPECT_EQ(footer(g, "je"), "18.00");
    th->Edit2->clear();
    typeText(th->Edit4, "联华");
    clickButton(th, "spSkinButton5");
    EXPECT_EQ(columnText(g, "xsdh"), (QStringList{"CT0000", "CT0002"}));
    EXPECT_EQ(footer(g, "sl"), "6");

    // Nothing found: zero footers; export says nothing.
    typeText(th->Edit4, "无此客户");
    clickButton(th, "spSkinButton5");
    EXPECT_EQ(footer(g, "sl"), "0");
    msgs.clear();
    clickButton(th, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    // A date that is no date: the error, and the list left closed.
    th->Edit3->setText("昨天");
    press(th, "spSkinButton5");
    EXPECT_EQ(msgs.last(), "“昨天”不是有效的日期");
    EXPECT_FALSE(dbhouse->qckmxcx.active());
}

// The line windows export through the five-type export dialog.
TEST_F(StockOutQueryTest, LineWindowExportOffersTheFileTypes)
{
    item("N29")->trigger();
    const QString file = programDir() + "出库明细.csv";
    Msg::Answer a;
    a.text = file;
    a.accepted = true;
    a.filter = "逗号分隔文件 (*.csv)";
    msgs.answers.push_back(a);
    clickButton(Formckmxcx, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出成功！\n" + file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList csv = Gbk::toUnicode(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 6) << csv.join('\n').toStdString();  // the titles, four lines and the footer
    EXPECT_TRUE(csv[0].startsWith("出库单号,客户编号,客户名称")) << csv[0].toStdString();
    EXPECT_TRUE(csv[4].startsWith("CK0003,K10,北方药店,P3")) << csv[4].toStdString();
    EXPECT_EQ(csv[5], "合计：,,,,,,,,12,,53.50,,,,");
}

// The customer ">>>" of the query windows writes the name: all prefix in
// 出库明细查询, the name and initials within in the return query.
TEST_F(StockOutQueryTest, CustomerSearchWritesTheName)
{
    item("N29")->trigger();
    typeText(Formckmxcx->Edit4, "lh");
    clickButton(Formckmxcx, "BitBtn4");
    EXPECT_EQ(Formckmxcx->Edit4->text(), "联华商行");
    typeText(Formckmxcx->Edit4, "sh");  // not from the start: nothing found, the text stays
    clickButton(Formckmxcx, "BitBtn4");
    EXPECT_EQ(Formckmxcx->Edit4->text(), "sh");

    item("N41")->trigger();
    typeText(Formckthmxcx->Edit4, "sh");
    clickButton(Formckthmxcx, "BitBtn4");
    EXPECT_EQ(Formckthmxcx->Edit4->text(), "联华商行");
}
