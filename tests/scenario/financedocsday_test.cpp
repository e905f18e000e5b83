// The money side of a shop's day, from documents the shop saves through its
// own windows: goods come in through 进货入库管理 and go out through
// 出库单管理, and the money for them is then received and paid through the
// receivables and payables windows, the income and expense book and a loan
// slip. After each step the payment rows and the documents' paid and
// outstanding amounts are what the shop would expect.
#include "finance/cwszgl.h"
#include "finance/financetest.h"
#include "finance/incomeexpense.h"
#include "finance/jzddy.h"
#include "finance/xzjzd.h"
#include "finance/xzysk.h"
#include "finance/yfkgl.h"
#include "finance/yskgl.h"
#include "masterdata/masterdata.h"
#include "stockcontrol/stocklist.h"
#include "stockin/pdftext.h"
#include "stockin/rkgl.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockout/ckgl.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"
#include "saleswindow.h"

namespace {

class FinanceDocumentsDay : public SalesThroughTheWindow<FinanceTest> {
protected:
    void installWindows() override
    {
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallStockListWindows();
        InstallFinanceWindows();
    }
    void SetUp() override
    {
        FinanceTest::SetUp();
        Global->str_ckmc = QStringLiteral("总仓");
        Global->str_savedy = QStringLiteral("否");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,cd) values"
                "('SP001','可口可乐','500ml','瓶',2.1,3.5,24,'本地厂')");
    }

    // A stock-in of `qty` bottles at `price` from the supplier, saved through
    // the entry window of 进货入库管理; returns its number.
    QString receiveGoods(const char* qty, const char* price)
    {
        item("N1")->trigger();
        EXPECT_NE(Formrkgl, nullptr);
        QString no;
        onDialog([&](QDialog* d) {
            auto* e = qobject_cast<TFormxzrk*>(d);
            ASSERT_NE(e, nullptr);
            no = e->Edit2->text();
            typeText(e->Edit21, "G001");
            pressKey(e->Edit21, Qt::Key_Return);
            typeText(e->Edit6, "SP001");
            typeText(e->Edit7, "可口可乐");
            typeText(e->Edit12, qty);
            typeText(e->Edit13, price);
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn6");
            clickButton(e, "BitBtn9");
        });
        clickButton(Formrkgl, "spSkinButton2");
        Formrkgl->close();
        processEvents();
        return no;
    }
    // A sale of `qty` bottles at `price` to the customer K001, picked from the
    // stock in the entry window of 出库单管理; returns its number.
    QString sell(const char* qty, const char* price)
    {
        return sellThroughTheWindow(QStringLiteral("K001"), QString::fromUtf8(qty), QString::fromUtf8(price));
    }
    // One receipt or payment through the dialog for the document clicked.
    void settle(TSettlementListForm* w, const char* keyField, const QString& no, const QString& amount,
                const QString& pdf)
    {
        clickGridRow(w->dbgrid3, keyField, no, 1);
        onDialog([=](QDialog* d) {
            auto* x = qobject_cast<TFormxzysk*>(d);
            ASSERT_NE(x, nullptr);
            typeText(x->Edit9, amount);
            typeText(x->Edit8, "货款");
            press(x, "spSkinButton1");
        });
        printTo(pdf);
        press(w, "spSkinButton9");
    }
    // The paid and outstanding amounts of a header, as "paid/outstanding".
    QString money(const QVariantMap& h) const
    {
        return AmountTextOf(h["yfkje"]) + "/" + AmountTextOf(h["wfkje"]);
    }
    static QString AmountTextOf(const QVariant& v) { return QString::number(v.toDouble(), 'g', 15); }
    double paid(const QString& qkdh, const char* bz)
    {
        return sqlValue("select sum(hkje) from dd_hkb where qkdh=:n and bz=:b", {{"n", qkdh}, {"b", QString::fromUtf8(bz)}})
            .toDouble();
    }
};

} // namespace

TEST_F(FinanceDocumentsDay, SavedDocumentsArePaidThroughTheFinanceWindows)
{
    // Morning: 48 bottles come in at 2.1, a second delivery of 10 at 2, and
    // two sales go out: 10 bottles at 3.5 and 6 at 3.5.
    const QString inNo = receiveGoods("48", "2.1");
    const QString inNo2 = receiveGoods("10", "2");
    const QString saleNo = sell("10", "3.5");
    const QString saleNo2 = sell("6", "3.5");
    ASSERT_FALSE(inNo.isEmpty());
    ASSERT_FALSE(saleNo2.isEmpty());
    EXPECT_EQ(stock("SP001"), 42);
    EXPECT_EQ(money(stockIn(inNo)), "0/100.8");
    EXPECT_EQ(money(stockIn(inNo2)), "0/20");
    EXPECT_EQ(money(stockOut(saleNo)), "0/35");
    EXPECT_EQ(money(stockOut(saleNo2)), "0/21");
    EXPECT_EQ(sqlCount("dd_hkb"), 0);  // saving a document records no money
    msgs.clear();

    // The customer pays 20 of the first sale.
    ASSERT_TRUE(OpenRegisteredWindow("s_yskgl"));
    settle(Formyskgl, "xsdh", saleNo, "20", programDir() + "r1.pdf");
    EXPECT_EQ(money(stockOut(saleNo)), "20/15");
    EXPECT_EQ(paid(saleNo, "应收款"), 20);
    EXPECT_TRUE(pdfText(programDir() + "r1.pdf").contains("贰拾元整"));

    // At closing the customer settles whatever is outstanding: both sales
    // ticked and settled in one batch.
    clickGridRow(Formyskgl->dbgrid3, "xsdh", saleNo, 0);
    clickGridRow(Formyskgl->dbgrid3, "xsdh", saleNo2, 0);
    msgs.answer(Msg::Yes);
    press(Formyskgl, "spb1");
    EXPECT_EQ(boxes().last(), "批量还款成功！");
    EXPECT_EQ(money(stockOut(saleNo)), "35/0");
    EXPECT_EQ(money(stockOut(saleNo2)), "21/0");
    EXPECT_EQ(sqlCount("dd_hkb", "zy='批量还款' and bz='应收款'"), 2);
    EXPECT_EQ(paid(saleNo, "应收款"), 35);
    EXPECT_EQ(paid(saleNo2, "应收款"), 21);
    Formyskgl->close();
    processEvents();

    // The supplier is paid 50 for the first delivery, then the payment is
    // found to be entered against the wrong delivery and deleted.
    ASSERT_TRUE(OpenRegisteredWindow("s_yfkgl"));
    settle(Formyfkgl, "ddbh", inNo, "50", programDir() + "p1.pdf");
    EXPECT_EQ(money(stockIn(inNo)), "50/50.8");
    EXPECT_TRUE(pdfText(programDir() + "p1.pdf").contains("伍拾元整"));
    clickGridRow(Formyfkgl->dbgrid3, "ddbh", inNo, 1);
    clickGridRow(Formyfkgl->DBGridEh1, "hkje", "50");
    msgs.answer(Msg::Yes);
    press(Formyfkgl, "spSkinButton10");
    EXPECT_EQ(money(stockIn(inNo)), "0/100.8");
    EXPECT_EQ(sqlCount("dd_hkb", "bz='应付款'"), 0);
    // The delivery of 10 is paid in full.
    settle(Formyfkgl, "ddbh", inNo2, "20", programDir() + "p2.pdf");
    EXPECT_EQ(money(stockIn(inNo2)), "20/0");
    Formyfkgl->close();
    processEvents();

    // Two more bottles of the paid delivery are found in the van: the
    // stock-in is corrected, and what was paid on it stays paid.
    item("N1")->trigger();
    ASSERT_NE(Formrkgl, nullptr);
    clickGridRow(Formrkgl->dbgrid3, "ddbh", inNo2);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrk*>(d);
        ASSERT_NE(e, nullptr);
        clickGridRow(e->DBGrid1, "spbh", "SP001");
        onDialog([](QDialog* edit) {
            typeText(edit->findChild<QLineEdit*>("Edit12"), "12");
            clickButton(edit, "BitBtn1");
        });
        clickButton(e, "BitBtn3");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton6");
    Formrkgl->close();
    processEvents();
    EXPECT_EQ(stock("SP001"), 44);
    EXPECT_EQ(money(stockIn(inNo2)), "20/4");
    EXPECT_EQ(paid(inNo2, "应付款"), 20);

    // The book: a tip from the customer as income, the delivery man's fee as
    // an expense; neither touches a document.
    item("N55")->trigger();
    TFormcwszgl* book = Formcwszgl;
    ASSERT_NE(book, nullptr);
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
        ASSERT_NE(x, nullptr);
        typeText(x->Edit1, "小费");
        typeText(x->Edit2, "5");
        typeText(x->Edit4, "K001");
        press(x, "BitBtn5");
        EXPECT_EQ(x->Edit5->text(), "城东便利店");
        press(x, "BitBtn1");
        press(x, "BitBtn2");
    });
    clickButton(book, "BitBtn2");
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
        ASSERT_NE(x, nullptr);
        typeText(x->Edit1, "运费");
        typeText(x->Edit2, "8.5");
        typeText(x->Edit4, "G001");
        press(x, "BitBtn5");
        EXPECT_EQ(x->Edit5->text(), "华联供货商");
        press(x, "BitBtn1");
        press(x, "BitBtn2");
    });
    clickButton(book, "BitBtn12");
    EXPECT_EQ(sqlCount("dd_hkb", "qkdh='' and bz='应收款' and hkje=5"), 1);
    EXPECT_EQ(sqlCount("dd_hkb", "qkdh='' and bz='应付款' and hkje=8.5"), 1);
    // The day's income: 35 + 21 from the sales and the tip of 5.
    clickButton(book, "BitBtn1");
    EXPECT_EQ(book->panelText(1), "61.00");
    EXPECT_EQ(money(stockOut(saleNo)), "35/0");
    EXPECT_EQ(money(stockIn(inNo2)), "20/4");
    book->close();
    processEvents();

    // The delivery man borrows 100 on a loan slip.
    // The loan-slip list has no visible entry of its own.
    ASSERT_TRUE(OpenRegisteredWindow("spSkinButton1"));
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TFormxzjzd*>(d);
        ASSERT_NE(x, nullptr);
        typeText(x->Edit1, "华联供货商");
        typeText(x->Edit2, "100");
        EXPECT_EQ(x->Edit3->text(), "壹佰元整");
        typeText(x->Edit4, "王经理");
        typeText(x->Edit5, "张师傅");
        press(x, "BitBtn1");
        press(x, "BitBtn2");
    });
    press(Formjzddy, "BitBtn2");
    press(Formjzddy, "BitBtn1");
    EXPECT_EQ(Formjzddy->panelText(1), "总金额：100.00");
    EXPECT_EQ(sqlCount("x_jzd", "jkr='张师傅' and je=100"), 1);
    // The money of the day in the payments table: only the finance windows
    // wrote it.
    EXPECT_EQ(sqlCount("dd_hkb"), 6);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
}
