// The money side of a shop's day through the real windows: goods received
// and sold through the document windows, then the customer pays in two
// parts, the supplier is paid, petty income and expense go into the book.
#include "finance/cwszgl.h"
#include "finance/finance.h"
#include "finance/financetest.h"
#include "finance/xzysk.h"
#include "finance/yfkgl.h"
#include "finance/yskgl.h"
#include "stockin/pdftext.h"
#include "stockin/rkgl.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockout/ckgl.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"

namespace {

class FinanceDay : public FinanceTest {
protected:
    void installWindows() override
    {
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallFinanceWindows();
    }
    void SetUp() override
    {
        FinanceTest::SetUp();
        Global->str_savedy = QStringLiteral("否");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs) values('SP003','矿泉水','550ml','瓶',1.0,2.0,0)");
    }
    // One receipt or payment through the dialog for the document clicked.
    void settle(TSettlementListForm* w, const char* keyField, const QString& no, const QString& amount, bool settleAll,
                const QString& pdf)
    {
        clickGridRow(w->dbgrid3, keyField, no, 1);
        onDialog([=](QDialog* d) {
            auto* x = qobject_cast<TFormxzysk*>(d);
            ASSERT_NE(x, nullptr);
            if (settleAll)
                press(x, "BitBtn2");
            else
                typeText(x->Edit9, amount);
            press(x, "spSkinButton1");
        });
        printTo(pdf);
        press(w, "spSkinButton9");
    }
};

} // namespace

TEST_F(FinanceDay, ReceiveForASalePayForAStockInKeepTheBook)
{
    // Goods arrive: 100 bottles at 1.0 from the supplier.
    item("N1")->trigger();
    ASSERT_NE(Formrkgl, nullptr);
    QString stockInNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrk*>(d);
        ASSERT_NE(e, nullptr);
        stockInNo = e->Edit2->text();
        typeText(e->Edit21, "G001");
        pressKey(e->Edit21, Qt::Key_Return);
        typeText(e->Edit6, "SP003");
        typeText(e->Edit7, "矿泉水");
        typeText(e->Edit12, "100");
        typeText(e->Edit13, "1");
        clickButton(e, "BitBtn1");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton2");
    ASSERT_FALSE(stockInNo.isEmpty());
    EXPECT_DOUBLE_EQ(stockIn(stockInNo)["wfkje"].toDouble(), 100);
    Formrkgl->close();
    processEvents();

    // A customer takes 40 bottles at 2.5.
    item("s_ckdgl")->trigger();
    ASSERT_NE(Formckgl, nullptr);
    QString saleNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        saleNo = e->Edit2->text();
        typeText(e->Edit21, "K001");
        pressKey(e->Edit21, Qt::Key_Return);
        onDialog([](QDialog* picker) {
            clickGridRow(child<DbGrid>(picker, "dbgrid1"), "spbh", "SP003", 1);
            clickButton(picker, "BitBtn1");
        });
        typeText(e->Edit6, "SP003");
        pressKey(e->Edit6, Qt::Key_Return);
        typeText(e->Edit12, "40");
        typeText(e->Edit13, "2.5");
        clickButton(e, "BitBtn1");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formckgl, "spSkinButton2");
    ASSERT_FALSE(saleNo.isEmpty());
    EXPECT_DOUBLE_EQ(stockOut(saleNo)["wfkje"].toDouble(), 100);
    Formckgl->close();
    processEvents();

    // The customer pays 60 now and the rest later.
    ASSERT_TRUE(OpenRegisteredWindow("s_yskgl"));
    settle(Formyskgl, "xsdh", saleNo, "60", false, programDir() + "r1.pdf");
    QVariantMap sale = stockOut(saleNo);
    EXPECT_DOUBLE_EQ(sale["yfkje"].toDouble(), 60);
    EXPECT_DOUBLE_EQ(sale["wfkje"].toDouble(), 40);
    settle(Formyskgl, "xsdh", saleNo, QString(), true, programDir() + "r2.pdf");
    sale = stockOut(saleNo);
    EXPECT_DOUBLE_EQ(sale["yfkje"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(sale["wfkje"].toDouble(), 0);
    const QString voucher = pdfText(programDir() + "r2.pdf");
    EXPECT_TRUE(voucher.contains("肆拾元整")) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains("城东便利店"));
    Formyskgl->close();
    processEvents();

    // The supplier is paid in full.
    ASSERT_TRUE(OpenRegisteredWindow("s_yfkgl"));
    settle(Formyfkgl, "ddbh", stockInNo, QString(), true, programDir() + "p1.pdf");
    EXPECT_DOUBLE_EQ(stockIn(stockInNo)["yfkje"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(stockIn(stockInNo)["wfkje"].toDouble(), 0);
    EXPECT_TRUE(pdfText(programDir() + "p1.pdf").contains("壹佰元整"));
    Formyfkgl->close();
    processEvents();

    // The book shows the day's money; a wrong receipt deleted there goes
    // back onto the sale.
    item("N55")->trigger();
    TFormcwszgl* book = Formcwszgl;
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->panelText(1), "100");
    EXPECT_EQ(book->panelText(3), "100");
    EXPECT_EQ(book->panelText(5), "0");
    const QString first = sqlValue("select zddh from dd_hkb where qkdh=:n and hkje=60", {{"n", saleNo}}).toString();
    clickGridRow(book->income.grid, "zddh", first);
    msgs.answer(Msg::Yes);
    press(book, "BitBtn4");
    sale = stockOut(saleNo);
    EXPECT_DOUBLE_EQ(sale["yfkje"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(sale["wfkje"].toDouble(), 60);
    EXPECT_EQ(book->panelText(5), "-60");
    EXPECT_EQ(stock("SP003"), 60);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
}
