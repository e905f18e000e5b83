#include "core/global.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockoutsave.h"
#include "platform/xls/xlsreader.h"
#include "stockout/ckkhhzcx.h"
#include "stockout/khsphz.h"
#include "stockout/skfstj.h"
#include "stockout/sphzcx.h"
#include "stockout/ywytj.h"
#include "stockouttest.h"
#include "support/dbreads.h"

#include <QFile>

namespace {

// The result rows, their columns joined with '|' as the grid shows them.
QStringList gridRows(DbGrid* g)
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

QStringList gridFooters(DbGrid* g)
{
    QStringList out;
    for (int c = 0; c < g->columnCountDefined(); ++c)
        out << g->footerValue(c);
    return out;
}

// Stock-out documents of the last month: one partly returned, one wholly
// returned, one under a customer's changed name; one from long ago.
class SummaryTest : public StockOutTest {
protected:
    void SetUp() override
    {
        StockOutTest::SetUp();
        // Stored profit 7 by an earlier version (the lines give 6); 1 P1
        // returned with its profit 0.5.
        store({.xsdh = "CK0001", .khbh = "C01", .drq = daysAgo(3), .lines = {{"P1", 4, 2.5, 2, "总仓", 1}, {"P2", 2, 10, 8}},
               .ywy = "小王", .skfs = "现金", .thllje = 0.5, .llje = 7});
        store({.xsdh = "CK0002", .khbh = "C02", .drq = daysAgo(10), .lines = {{"P1", 5, 3, 2, "总仓", 5}},
               .ywy = "小李", .skfs = "转账", .thllje = 5});
        store({.xsdh = "CK0003", .khbh = "K10", .drq = daysAgo(0), .lines = {{"P3", 1, 8.5, 6}}, .ywy = "小王"});
        store({.xsdh = "CK0004", .khbh = "C01", .drq = daysAgo(20), .lines = {{"P1", 2, 2.5, 2}}, .ywy = "小王",
               .skfs = "月结", .khmc = "华联超市(新)"});
        store({.xsdh = "CK0000", .khbh = "C01", .drq = daysAgo(40), .lines = {{"P1", 10, 2}}, .ywy = "小王"});
    }

    static QStringList rows(DbGrid* g) { return gridRows(g); }
    static QStringList footers(DbGrid* g) { return gridFooters(g); }
};

} // namespace

// 客户汇总统计 runs on opening over the last 30 days: per customer code and
// name, net of returns, the profit its documents' lines give.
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
    // Not the 7 stored less 0.5 returned: 3 of P1 kept, 7.5 − 6, and P2, 20 − 16.
    EXPECT_DOUBLE_EQ(q.field("expr1003").asFloat(), 5.5);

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
    EXPECT_EQ(rows(Formywytj->dbgrid3).first(), "小李|500|800.00|800.00");  // the box returned gives back its 150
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

// 业务员销售汇总: per salesperson, a wholly returned document still listed;
// the profit its documents' lines give, as the goods summary's.
TEST_F(SummaryTest, BySalesperson)
{
    item("s_ywyhz")->trigger();
    TFormywytj* w = Formywytj;
    ASSERT_NE(w, nullptr);
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), (QStringList{"小李|0|0.00|0.00", "小王|8|41.00|9.00"}));
    EXPECT_EQ(footers(w->dbgrid3), (QStringList{"合计：", "8", "41.00", "9.00"}));
    typeText(w->Edit1, "小王");
    clickButton(w, "BitBtn1");
    EXPECT_EQ(rows(w->dbgrid3), QStringList{"小王|8|41.00|9.00"});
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

namespace {

// A month of sales whose costs end in fractions of a cent: tea at 4.59375
// and 3.8125 a kilogram, gift boxes at 12.345 a piece or 74.0625 a box of
// six, all saved through the stock-out save, one box line among them and
// one piece of a sale returned through the return save. A hand check
// reckons each line's cost to the cent and its profit as its amount less
// that cost (net of what came back):
//   CK1 小王 华联超市  T1 4 × 6.28 = 25.12, cost 18.375 → 18.38: 6.74
//                      T3 2 × 20 = 40, one back (20): 20 − 12.345 → 12.34: 7.66
//   CK2 小李 联华商行  T2 1.5 × 4.586667 = 6.88, cost 5.71875 → 5.72: 1.16
//                      T1 1 × 7.5, cost 4.59375 → 4.59: 2.91
//   CK3 小李 华联超市  T3 1 box × 150, cost 74.0625 → 74.06: 75.94
//                      T2 2.5 × 5 = 12.5, cost 9.53125 → 9.53: 2.97
// 97.38 in all, sales of 222.00 less costs of 124.62. Reckoned from the
// unrounded costs, rounded per row or per header, the same month gives
// 97.37.
class MonthProfitTest : public StockOutTest, protected DbReads {
protected:
    void SetUp() override
    {
        StockOutTest::SetUp();
        Global->s_kc = QStringLiteral("否");
        Global->strdcjg = QStringLiteral("否");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,zxs) values('T1','龙井','散装','千克',4.59375,0,0),"
                "('T2','普洱','散装','千克',3.8125,0,0),('T3','礼盒','6盒装','盒',12.345,74.0625,6)");
        sale("CK2601010010001", "C01", "小王", 6, {{"T1", 4, 6.28, 25.12}, {"T3", 2, 20, 40}});
        sale("CK2601010010002", "C02", "小李", 4, {{"T2", 1.5, 4.586667, 6.88}, {"T1", 1, 7.5, 7.5}});
        sale("CK2601010010003", "C01", "小李", 2, {{"T3", 1, 150, 150, true}, {"T2", 2.5, 5, 12.5}});
        // One gift box of the first sale comes back.
        sqlExec("insert into dd_ckmxblsth(spbh,spmc,xhgg,dw,sl,dj,je) values('T3','礼盒','6盒装','盒',1,20,20)");
        DocumentHeader back = header("CT2601010010001", "C01", "小王", 1);
        back.source = QStringLiteral("CK2601010010001");
        SaveStockOutReturn(back, QString());
    }

    struct SaleLine {
        const char* spbh;
        double sl, dj, je;
        bool box = false;
    };
    DocumentHeader header(const QString& number, const QString& khbh, const QString& ywy, int days)
    {
        DocumentHeader h;
        h.number = number;
        h.khbh = khbh;
        h.khmc = customer(khbh).khmc;
        h.ywy = ywy;
        h.ckmc = QStringLiteral("总仓");
        h.skfs = QStringLiteral("现金");
        h.drq = QDate::currentDate().addDays(-days);
        return h;
    }
    void sale(const QString& number, const QString& khbh, const QString& ywy, int days, std::vector<SaleLine> lines)
    {
        sqlExec("delete from dd_ckmxbls");
        for (const SaleLine& l : lines)
            // As the window enters it: the goods' purchase price of a piece
            // or of a box.
            sqlExec("insert into dd_ckmxbls(spbh,spmc,xhgg,dw,sl,dj,je,sfzx,jhdj,ckmc) "
                    "select spbh,spmc,xhgg,dw,:sl,:dj,:je,:z,case when :z then zxjhdj else jhdj end,'总仓' "
                    "from dd_spmcb where spbh= :b",
                    {{"b", QString::fromLatin1(l.spbh)}, {"sl", l.sl}, {"dj", l.dj}, {"je", l.je}, {"z", l.box}});
        SaveStockOut(header(number, khbh, ywy, days), QString());
    }

    // 统计 over the last thirty days: the rows and the footer.
    template <class Window>
    std::pair<QStringList, QStringList> summary(Window*& w, const char* item)
    {
        this->item(item)->trigger();
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        clickButton(w, "BitBtn1");
        QStringList shown = gridRows(w->dbgrid3);
        shown.sort();
        return {shown, gridFooters(w->dbgrid3)};
    }
};

} // namespace

// The three summaries that show a profit, and the documents' own profit,
// give the month's hand check: each row the sum of its lines, each footer
// the sum of its rows.
TEST_F(MonthProfitTest, TheThreeProfitSummariesAndTheDocumentsGiveTheHandCheck)
{
    const auto byGoods = summary(Formsphzcx, "s_sphz");
    EXPECT_EQ(byGoods.first, (QStringList{"T1|龙井|散装|5|32.62|9.65", "T2|普洱|散装|4|19.38|4.13",
                                          "T3|礼盒|6盒装|7|170.00|83.60"}));
    EXPECT_EQ(byGoods.second, (QStringList{"合计：", "", "", "16", "222.00", "97.38"}));

    const auto byCustomerAndGoods = summary(Formkhsphz, "s_khjsphz");
    EXPECT_EQ(byCustomerAndGoods.first,
              (QStringList{"C01|华联超市|T1|龙井|散装|4|25.12|6.74", "C01|华联超市|T2|普洱|散装|2.5|12.50|2.97",
                           "C01|华联超市|T3|礼盒|6盒装|7|170.00|83.60", "C02|联华商行|T1|龙井|散装|1|7.50|2.91",
                           "C02|联华商行|T2|普洱|散装|1.5|6.88|1.16"}));
    EXPECT_EQ(byCustomerAndGoods.second.mid(5), (QStringList{"16", "222.00", "97.38"}));

    const auto bySalesperson = summary(Formywytj, "s_ywyhz");
    EXPECT_EQ(bySalesperson.first, (QStringList{"小李|11|176.88|82.98", "小王|5|45.12|14.40"}));
    EXPECT_EQ(bySalesperson.second, (QStringList{"合计：", "16", "222.00", "97.38"}));

    // The documents' profit less what the return took back: the same.
    EXPECT_EQ(rows("select xsdh,llje,thllje from dd_ckhzb order by xsdh"),
              (QStringList{"CK2601010010001/22.05/7.65", "CK2601010010002/4.07/0", "CK2601010010003/78.91/0"}));
    EXPECT_DOUBLE_EQ(sqlValue("select sum(llje-thllje) from dd_ckhzb").toDouble(), 97.38);
    // Each line is stored with the cost price its cost was reckoned at.
    EXPECT_EQ(rows("select spbh,jhdj from dd_ckmxb where xsdh='CK2601010010003' order by iid"),
              (QStringList{"T3/74.0625", "T2/3.8125"}));
}
