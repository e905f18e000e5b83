// The money side of a shop's day through the real windows: the customer
// pays for a sale in two parts, the supplier is paid for a stock-in, and
// the book shows the day's money.
#include "finance/cwszgl.h"
#include "finance/finance.h"
#include "finance/financetest.h"
#include "finance/xzysk.h"
#include "finance/yfkgl.h"
#include "finance/yskgl.h"
#include "stockin/pdftext.h"

namespace {

class FinanceDay : public FinanceTest {
protected:
    void installWindows() override
    {
        InstallFinanceWindows();
    }
    void SetUp() override
    {
        FinanceTest::SetUp();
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
    // The day's documents: goods received for 100 and a sale of 100 (their
    // windows have their own part of the day).
    const QString stockInNo = "RK2601010001", saleNo = "CK2601010001";
    addStockIn(stockInNo, 100);
    addStockOut(saleNo, 100);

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
    EXPECT_EQ(book->panelText(1), "100.00");
    EXPECT_EQ(book->panelText(3), "100.00");
    EXPECT_EQ(book->panelText(5), "0.00");
    const QString first = sqlValue("select zddh from dd_hkb where qkdh=:n and hkje=60", {{"n", saleNo}}).toString();
    clickGridRow(book->income.grid, "zddh", first);
    msgs.answer(Msg::Yes);
    press(book, "BitBtn4");
    sale = stockOut(saleNo);
    EXPECT_DOUBLE_EQ(sale["yfkje"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(sale["wfkje"].toDouble(), 60);
    EXPECT_EQ(book->panelText(5), "-60.00");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
}
