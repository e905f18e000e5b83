#include "platform/xls/xlsreader.h"
#include "stockout/ckkhhzcx.h"
#include "stockout/khsphz.h"
#include "stockout/skfstj.h"
#include "stockout/sphzcx.h"
#include "stockout/ywytj.h"
#include "stockouttest.h"

#include <QFile>

namespace {

// Stock-out documents of the last month: one partly returned, one wholly
// returned, one under a customer's changed name; one from long ago.
class SummaryTest : public StockOutTest {
protected:
    void SetUp() override
    {
        StockOutTest::SetUp();
        // Stored profit 7 (the lines give 6); 1 P1 returned with its profit 0.5.
        store({.xsdh = "CK0001", .khbh = "C01", .drq = daysAgo(3), .lines = {{"P1", 4, 2.5, 2, "总仓", 1}, {"P2", 2, 10, 8}},
               .ywy = "小王", .skfs = "现金", .thllje = 0.5, .llje = 7});
        store({.xsdh = "CK0002", .khbh = "C02", .drq = daysAgo(10), .lines = {{"P1", 5, 3, 2, "总仓", 5}},
               .ywy = "小李", .skfs = "转账", .thllje = 5});
        store({.xsdh = "CK0003", .khbh = "K10", .drq = daysAgo(0), .lines = {{"P3", 1, 8.5, 6}}, .ywy = "小王"});
        store({.xsdh = "CK0004", .khbh = "C01", .drq = daysAgo(20), .lines = {{"P1", 2, 2.5, 2}}, .ywy = "小王",
               .skfs = "月结", .khmc = "华联超市(新)"});
        store({.xsdh = "CK0000", .khbh = "C01", .drq = daysAgo(40), .lines = {{"P1", 10, 2}}, .ywy = "小王"});
    }

    // The result rows, their columns joined with '|' as the grid shows them.
    static QStringList rows(DbGrid* g)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCountDefined(); ++c)
                cells << g->cellText(r, c);
            out << cells.join('|');
        }
        return out;
    }
    static QStringList footers(DbGrid* g)
    {
        QStringList out;
        for (int c = 0; c < g->columnCountDefined(); ++c)
            out << g->footerValue(c);
        return out;
    }
};

} // namespace

// 客户汇总统计 runs on opening over the last 30 days: per customer code and
// name, net of returns, the profit as the headers stored it.
TEST_F(SummaryTest, ByCustomer)
{
    item("s_khhz")->trigger();
    TFormckkhhzcx* w = Formckkhhzcx;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    EXPECT_EQ(rows(w->dbgrid3), (QStringList{"C01|华联超市|5|27.50", "C01|华联超市(新)|2|5.00",
                                             "C02|联华商行|0|0.00", "K10|北方药店|1|8.50"}));
    EXPECT_EQ(footers(w->dbgrid3), (QStringList{"合计：", "", "8", "41.00"}));
    Query& q = dbhouse->qtjcx;
    q.first();
    EXPECT_DOUBLE_EQ(q.field("expr1003").asFloat(), 6.5);  // 7 stored, 0.5 returned

    typeText(w->Edit1, "联华");
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), QStringList{"C02|联华商行|0|0.00"});
    typeText(w->Edit1, "华");  // from the start of the name only
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), (QStringList{"C01|华联超市|5|27.50", "C01|华联超市(新)|2|5.00"}));

    // Reopened, it starts again from the last 30 days.
    w->Edit2->clear();
    item("s_khhz")->trigger();
    EXPECT_EQ(Formckkhhzcx->Edit2->text(), daysAgo(30));
    EXPECT_TRUE(Formckkhhzcx->Edit1->text().isEmpty());
}

// Documents saved when a header added a whole-box line's boxes as they
// were: once the older database is brought up to date, 客户汇总统计 and
// 业务员销售汇总 count them in pieces, returns too. P9 comes 100 to a box;
// 小李's customer C02 took 5 boxes and gave one back, and 100 pieces.
TEST_F(SummaryTest, OlderWholeBoxDocumentsCountInPiecesAfterTheUpgrade)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,zxs) values('P9','维生素P9',100)");
    store({.xsdh = "CK0009", .khbh = "C02", .drq = daysAgo(2), .lines = {{"P9", 5, 150, 0, "总仓", 1}}, .ywy = "小李"});
    store({.xsdh = "CK0010", .khbh = "C02", .drq = daysAgo(1), .lines = {{"P9", 100, 2}}, .ywy = "小李"});
    sqlExec("update dd_ckmxb set sfzx=1 where xsdh='CK0009'");
    // The return that gave the box back.
    sqlExec("insert into dd_ckhzbth(xsdh,ddbh,khbh,drq,sl) values('CT0009','CK0009','C02',:d,1)", {{"d", daysAgo(1)}});
    sqlExec("insert into dd_ckmxbth(xsdh,ddbh,khbh,drq,spbh,sl,sfzx) values('CT0009','CK0009','C02',:d,'P9',1,1)",
            {{"d", daysAgo(1)}});
    sqlExec("PRAGMA user_version=0");
    dbhouse->bringSchemaUpToDate();

    item("s_khhz")->trigger();
    ASSERT_NE(Formckkhhzcx, nullptr);
    EXPECT_EQ(rows(Formckkhhzcx->dbgrid3)[2], "C02|联华商行|500|800.00");
    item("s_ywyhz")->trigger();
    clickButton(Formywytj, "BitBtn1");
    EXPECT_EQ(rows(Formywytj->dbgrid3).first(), "小李|500|800.00|950.00");  // the profit as stored
}

// 商品出库汇总查询 waits for 统计; the profit comes from the lines' prices.
TEST_F(SummaryTest, ByGoods)
{
    item("s_sphz")->trigger();
    TFormsphzcx* w = Formsphzcx;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(dbhouse->qtjcx.active());
    EXPECT_EQ(w->dbgrid3->model()->rowCount(), 0);
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), (QStringList{"P1|板蓝根|500g|5|12.50|2.50", "P2|感冒灵|500g|2|20.00|4.00",
                                             "P3|维生素P3|500g|1|8.50|2.50"}));
    EXPECT_EQ(footers(w->dbgrid3), (QStringList{"合计：", "", "", "8", "41.00", "9.00"}));

    struct Case {
        const char* text;
        QStringList goods;
    } cases[] = {{"板", {"P1"}}, {"蓝", {}}, {"P", {"P1", "P2", "P3"}}, {"500", {"P1", "P2", "P3"}}, {"感冒灵", {"P2"}}};
    for (const Case& c : cases) {
        typeText(w->Edit1, QString::fromUtf8(c.text));
        clickButton(w, "BitBtn1");
        EXPECT_EQ(columnText(w->dbgrid3, "spbh"), c.goods) << c.text;
    }

    // The whole history.
    w->Edit1->clear();
    w->Edit2->clear();
    w->Edit3->clear();
    clickButton(w, "BitBtn1");
    EXPECT_EQ(footers(w->dbgrid3)[3], "18");
    EXPECT_EQ(footers(w->dbgrid3)[5], "29.00");  // CK0000 bought at 0: 10 x 2
}

// 业务员销售汇总: per salesperson, a wholly returned document still listed.
TEST_F(SummaryTest, BySalesperson)
{
    item("s_ywyhz")->trigger();
    TFormywytj* w = Formywytj;
    ASSERT_NE(w, nullptr);
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), (QStringList{"小李|0|0.00|0.00", "小王|8|41.00|10.00"}));
    EXPECT_EQ(footers(w->dbgrid3), (QStringList{"合计：", "8", "41.00", "10.00"}));
    typeText(w->Edit1, "小王");
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), QStringList{"小王|8|41.00|10.00"});
}

// 客户及商品销售汇总: per customer and goods; its customer ">>>" writes the
// code and leaves the figures until 统计.
TEST_F(SummaryTest, ByCustomerAndGoods)
{
    item("s_khjsphz")->trigger();
    TFormkhsphz* w = Formkhsphz;
    ASSERT_NE(w, nullptr);
    clickButton(w, "BitBtn1");
    QStringList all = rows(w->dbgrid3);
    all.sort();
    EXPECT_EQ(all, (QStringList{"C01|华联超市(新)|P1|板蓝根|500g|2|5.00|1.00", "C01|华联超市|P1|板蓝根|500g|3|7.50|1.50",
                                "C01|华联超市|P2|感冒灵|500g|2|20.00|4.00", "C02|联华商行|P1|板蓝根|500g|0|0.00|0.00",
                                "K10|北方药店|P3|维生素P3|500g|1|8.50|2.50"}));
    EXPECT_EQ(footers(w->dbgrid3).mid(5), (QStringList{"8", "41.00", "9.00"}));

    EXPECT_TRUE(w->BitBtn6->isVisible());
    typeText(w->Edit4, "bf");
    clickButton(w, "BitBtn6");
    EXPECT_EQ(w->Edit4->text(), "K10");
    EXPECT_EQ(w->dbgrid3->model()->rowCount(), 5);  // not run again
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), QStringList{"K10|北方药店|P3|维生素P3|500g|1|8.50|2.50"});

    typeText(w->Edit4, "华联");
    typeText(w->Edit1, "板");
    clickButton(w, "BitBtn1");
    all = rows(w->dbgrid3);
    all.sort();
    EXPECT_EQ(all, (QStringList{"C01|华联超市(新)|P1|板蓝根|500g|2|5.00|1.00", "C01|华联超市|P1|板蓝根|500g|3|7.50|1.50"}));

    typeText(w->Edit4, "X");  // nothing found: the text stays, nothing said
    clickButton(w, "BitBtn6");
    EXPECT_EQ(w->Edit4->text(), "X");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_FALSE(dbhouse->qkhcx.active());
}

// 结算方式统计: per payment method; with "所有" the dates given make the
// where clause, either of them alone.
TEST_F(SummaryTest, ByPaymentMethod)
{
    item("N99")->trigger();
    TFormskfstj* w = Formskfstj;
    ASSERT_NE(w, nullptr);
    QStringList methods;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
        methods << w->ComboBox1->itemText(i);
    EXPECT_EQ(methods, (QStringList{"所有", "月结", "现金", "转账"}));
    EXPECT_EQ(w->ComboBox1->currentText(), "所有");

    struct Case {
        const char* method;
        QString from, to;
        QStringList rows;
    } cases[] = {
        {"所有", daysAgo(30), daysAgo(0), {"月结|5.00", "现金|36.00", "转账|0.00"}},
        {"现金", daysAgo(30), daysAgo(0), {"现金|36.00"}},
        {"所有", "", daysAgo(5), {"月结|5.00", "现金|20.00", "转账|0.00"}},
        {"所有", daysAgo(5), "", {"现金|36.00"}},
        {"所有", "", "", {"月结|5.00", "现金|56.00", "转账|0.00"}},
        {"转账", "", "", {"转账|0.00"}},
    };
    for (const Case& c : cases) {
        w->ComboBox1->setEditText(QString::fromUtf8(c.method));
        w->Edit2->setText(c.from);
        w->Edit3->setText(c.to);
        clickButton(w, "BitBtn1");
        EXPECT_EQ(rows(w->dbgrid3), c.rows) << c.method << " " << c.from.toStdString() << " " << c.to.toStdString();
    }
}

// A date that is no date stops the statistics with an empty grid; export
// writes the result through the export dialog, and nothing without one.
TEST_F(SummaryTest, BadDateAndExport)
{
    item("s_sphz")->trigger();
    TFormsphzcx* w = Formsphzcx;
    ASSERT_NE(w, nullptr);
    msgs.clear();
    clickButton(w, "BitBtn2");  // nothing counted yet
    EXPECT_TRUE(msgs.shown.empty());

    clickButton(w, "BitBtn1");
    const QString file = programDir() + "商品汇总.xls";
    msgs.answerText(file);
    clickButton(w, "BitBtn2");
    EXPECT_EQ(msgs.last(), "数据导出成功！\n" + file);
    XlsReader x;
    x.open(file);
    EXPECT_EQ(x.text(0, 4), "销售金额");
    EXPECT_EQ(x.text(1, 1), "板蓝根");
    EXPECT_EQ(x.lastUsedRow(), 3);

    w->Edit2->setText("2024-02-30");
    press(w, "BitBtn1");
    EXPECT_EQ(msgs.last(), "“2024-02-30”不是有效的日期");
    EXPECT_FALSE(dbhouse->qtjcx.active());
    EXPECT_EQ(w->dbgrid3->model()->rowCount(), 0);

    // The date ">>>" shows with its edit; the start date moves on to the end.
    w->Edit2->setFocus();
    processEvents();
    EXPECT_TRUE(w->BitBtn4->isVisible());
    onDialog([](QDialog* d) { clickButton(d, "OKBtn"); });
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit2->text(), daysAgo(0));
    EXPECT_FALSE(w->BitBtn4->isVisible());
    EXPECT_EQ(w->window()->focusWidget(), w->Edit3);

    clickButton(w, "BitBtn3");
    processEvents();
    EXPECT_EQ(Formsphzcx, nullptr);
    EXPECT_FALSE(dbhouse->qtjcx.active());
}
