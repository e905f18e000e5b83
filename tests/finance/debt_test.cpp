// Debt statistics and payment histories agree with the headers and rows.
#include "finance/financetest.h"
#include "finance/gyshkcx.h"
#include "finance/khhkmx.h"
#include "finance/khysktj.h"
#include "finance/qgysje.h"

TEST_F(FinanceTest, DebtStatisticsSumWhatIsOutstanding)
{
    // Outstanding amounts come from each header's wfkje: CK2 is set to 0 and CK3 to -20, so K001's
    // 50 + 0 - 20 gives the 30.0 expected below, which shows a negative balance is summed in
    // rather than dropped.
    addStockOut("CK1", 50);
    addStockOut("CK2", 70);
    addStockOut("CK3", 10);
    // K002 appears under two names, and the statistic lists one row for each code and name pair,
    // not one per code.
    addStockOut("CK4", 99, "K002", "城西超市");
    addStockOut("CK5", 30, "K002", "城西超市(新)");
    sqlExec("update dd_ckhzb set wfkje=0 where xsdh='CK2'");
    sqlExec("update dd_ckhzb set wfkje=-20 where xsdh='CK3'");
    addStockIn("RK1", 400);
    addStockIn("RK2", 100);
    sqlExec("update dd_rkhzb set wfkje=60 where ddbh='RK2'");

    // Gives K002's headers initials with no "DBL" in them, so the "DBL" case can match K001 alone.
    sqlExec("update dd_ckhzb set pyzjh='CXCS' where khbh='K002'");
    ASSERT_TRUE(OpenRegisteredWindow("s_khqktj"));
    TFormkhysktj* w = Formkhysktj;
    EXPECT_EQ(w->windowTitle(), "客户欠款统计");
    EXPECT_FALSE(dbhouse->qkhystj.active());  // empty until 统计
    EXPECT_EQ(w->totalText(), "");
    struct Case {
        const char* filter;
        QStringList rows;
        const char* total;
    } cases[] = {
        {"", {"K001:城东便利店:30.0", "K002:城西超市:99.0", "K002:城西超市(新):30.0"}, "159.00"},
        {"K002", {"K002:城西超市:99.0", "K002:城西超市(新):30.0"}, "129.00"},
        {"城东", {"K001:城东便利店:30.0"}, "30.00"},
        {"DBL", {"K001:城东便利店:30.0"}, "30.00"},  // initials anywhere
        {"001", {}, "0.00"},                       // codes from their start only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        typeText(w->Edit1, QString::fromUtf8(c.filter));
        press(w, "BitBtn1");
        QStringList rows;
        Query& q = dbhouse->qkhystj;
        // The summed column is read by the name the query gives it, expr1001.
        for (q.first(); !q.eof(); q.next())
            rows << q.field("khbh").asString() + ":" + q.field("khmc").asString() + ":" +
                        QString::number(q.field("expr1001").asFloat(), 'f', 1);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(w->totalText(), c.total);
    }

    ASSERT_TRUE(OpenRegisteredWindow("s_qgystj"));
    press(Formqgysje, "BitBtn1");
    // RK1's 400 plus RK2's 60 is 460, and it lands in one row because both stock-ins are from the
    // one supplier.
    EXPECT_EQ(Formqgysje->totalText(), "460.00");
    EXPECT_EQ(dbhouse->qqgystj.recordCount(), 1);
}

TEST_F(FinanceTest, PaymentHistoryListsTheRecordsOfItsKind)
{
    sqlExec("insert into dd_hkb(zddh,qkdh,khbh,khmc,hkje,bz,djrq) values"
            "('CW1','CK1','K001','城东便利店',300,'应收款',:d0),"
            "('CW2','','K001','城东便利店',25.5,'应收款',:d1),"
            "('CW3','','K0015','某供货商',70,'应付款',:d0),"
            "('CW4','CK9','K002','城西超市',10,'应收款',:old),"
            "('CW5','RK1','G001','华联供货商',400,'应付款',:d0)",
            {{"d0", daysAgo(0)}, {"d1", daysAgo(1)}, {"old", daysAgo(45)}});
    ASSERT_TRUE(OpenRegisteredWindow("s_khqkcx"));
    TFormkhhkmx* w = Formkhhkmx;
    // The period opens 30 days back, so CW4, dated 45 days ago, stays out until both dates are
    // cleared.
    EXPECT_EQ(w->Edit60->text(), daysAgo(30));
    EXPECT_EQ(fieldOf(w->DBGridEh1, "zddh"), QStringList({"CW1", "CW2"}));
    EXPECT_EQ(w->totalText(), "325.50");
    w->Edit60->clear();
    w->Edit61->clear();
    press(w, "BitBtn61");
    EXPECT_EQ(fieldOf(w->DBGridEh1, "zddh"), QStringList({"CW1", "CW2", "CW4"}));
    EXPECT_EQ(w->totalText(), "335.50");
    // The code filter drops CW4 (K002). CW3 is already absent because it is 应付款, even though its
    // code starts with K001.
    typeText(w->Edit59, "K001");
    press(w, "BitBtn61");
    EXPECT_EQ(fieldOf(w->DBGridEh1, "zddh"), QStringList({"CW1", "CW2"}));
    w->Edit61->setText("2024-02-30");
    msgs.clear();
    press(w, "BitBtn61");
    EXPECT_EQ(msgs.last(), "结束日期“2024-02-30”不是有效的日期");

    ASSERT_TRUE(OpenRegisteredWindow("s_qgyscx"));
    // Only 应付款 rows are listed here, so CW3's code has no bearing on the match, and 400 + 70 gives
    // 470.
    EXPECT_EQ(fieldOf(Formgyshkcx->DBGridEh1, "zddh"), QStringList({"CW5", "CW3"}));
    EXPECT_EQ(Formgyshkcx->totalText(), "470.00");
}
